#!/usr/bin/env bash
# monkey.sh SECONDS [SEED]: plays random input into the real editor under its own X server for
# SECONDS seconds (see tests/shell/monkey_test.sh). Without a seed a random one is chosen and
# printed, so that a failing run can be played again with it. Builds what the run needs in
# $TESSALOON_BUILD (default: build/release, as the test command uses).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:?usage: monkey.sh SECONDS [SEED]}
seed=${2:-$RANDOM}
build=${TESSALOON_BUILD:-build/release}

source scripts/packages.sh
scripts/install-packages.sh "${test_packages[@]}"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --target tessaloon-tile-editor shell_end_to_end_helper tessaloon-tiles
# The run answers the file dialogs with names in its work folder: they must not depend on the
# folder a dialog starts in.
work=$(realpath -m "$build/monkey-$seed")
echo "monkey: the run's log and files go to $work"
exec tests/shell/monkey_test.sh "$build/src/shell/tessaloon-tile-editor" \
  "$build/tests/shell/shell_end_to_end_helper" "$build/src/cli/tessaloon-tiles" \
  "$work" "$seconds" "$seed"
