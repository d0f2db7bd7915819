#!/usr/bin/env bash
# Builds the editor and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
scripts/install-packages.sh "${build_packages[@]}"

cmake -S . -B build/editor -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSALOON_BENCH=OFF
cmake --build build/editor --target tessaloon-tile-editor tessaloon-tiles
if [ -x build/editor/src/shell/tessaloon-tile-editor ]; then
  exec build/editor/src/shell/tessaloon-tile-editor "$@"
fi
exec build/editor/src/cli/tessaloon-tiles --help
