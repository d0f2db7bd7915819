#!/usr/bin/env bash
# run-briefly.sh FUZZER SECONDS SEED_DIR WORK_DIR [OPTION...]: runs FUZZER for SECONDS on a
# copy of the seed corpus, with any further libFuzzer options; any crash, leak or failed
# check fails the run.
set -euo pipefail
fuzzer=$1 seconds=$2 seeds=$3 work=$4
shift 4
mkdir -p "$work"
exec "$fuzzer" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$work/" "$@" "$work" "$seeds"
