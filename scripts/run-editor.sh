#!/usr/bin/env bash
# Builds the editor and starts it on IMAGE, or on the demo image, which it writes into build/
# the first time.
#
#   bash scripts/run-editor.sh [IMAGE]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/packages.sh"
"$root/scripts/install-packages.sh" "${build_packages[@]}"

cmake -S "$root" -B "$root/build/editor" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSALOON_BENCH=OFF
cmake --build "$root/build/editor" --target tessaloon-tile-editor tessaloon-tiles

if [ $# -eq 0 ]; then
  demo="$root/build/demo.smc"
  [ -f "$demo" ] || "$root/build/editor/src/cli/tessaloon-tiles" demo "$demo"
  set -- "$demo"
fi
if [ -x "$root/build/editor/src/shell/tessaloon-tile-editor" ]; then
  exec "$root/build/editor/src/shell/tessaloon-tile-editor" "$@"
fi
exec "$root/build/editor/src/cli/tessaloon-tiles" --help
