#!/usr/bin/env bash
# The editor's command line as a script meets it: --help and --version answer and exit 0 with no
# display at all, anything it does not know prints the usage and exits 2, and none of them opens
# a window.
#
#   command_line.sh <tessaloon-tile-editor> <work folder>
set -euo pipefail

editor=$1
work=$2
rm -rf "$work"
mkdir -p "$work/runtime"
chmod 700 "$work/runtime"
export XDG_CONFIG_HOME="$work/config" XDG_STATE_HOME="$work/state" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=offscreen

fail() {
  echo "command_line: $*" >&2
  exit 1
}

# Each run must end by itself: a window would wait for the user.
run() { timeout 20 "$editor" "$@" >"$work/out" 2>"$work/err"; }

# As over SSH or in a script: no display of any kind, and no platform chosen.
run_without_display() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 20 "$editor" "$@" >"$work/out" 2>"$work/err"; }

run_without_display --help || fail "--help failed without a display: $(cat "$work/err")"
grep -q "Usage: .*tessaloon-tile-editor \[options\] \[IMAGE\]" "$work/out" || fail "--help shows no usage"
grep -q -- "--version" "$work/out" || fail "--help does not list --version"

run_without_display --version || fail "--version failed without a display: $(cat "$work/err")"
grep -qx "tessaloon-tile-editor [0-9]*\.[0-9]*\.[0-9]*" "$work/out" || fail "--version says '$(cat "$work/out")'"

# The toolkit's own options are no wrong usage.
run -platform offscreen --version || fail "-platform offscreen --version failed"
grep -qx "tessaloon-tile-editor [0-9]*\.[0-9]*\.[0-9]*" "$work/out" || fail "-platform offscreen --version says '$(cat "$work/out")'"

for wrong in --frobnicate "-q" "one.smc two.smc"; do
  status=0
  # shellcheck disable=SC2086 # the two images are meant as two words
  run $wrong || status=$?
  [ "$status" = 2 ] || fail "'$wrong' ended with $status, not 2"
  grep -q "Usage:" "$work/err" || fail "'$wrong' printed no usage"
  [ ! -s "$work/out" ] || fail "'$wrong' wrote to standard output"
done
echo "command_line: passed"
