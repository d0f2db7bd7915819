#!/usr/bin/env bash
# Builds the Debian package of both programs, build/package/tessaloon-tile-editor_*.deb,
# installing the Debian packages the build needs when they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
scripts/install-packages.sh "${build_packages[@]}" "${package_packages[@]}"

rm -f build/package/tessaloon-tile-editor_*.deb
cmake -S . -B build/package -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSALOON_TESTS=OFF
cmake --build build/package --target package
ls build/package/tessaloon-tile-editor_*.deb
