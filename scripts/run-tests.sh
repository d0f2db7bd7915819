#!/usr/bin/env bash
# Builds and runs every test, with warnings as errors, in stages that each print their time:
#   release   GCC at -O3 with line tables: every test and benchmark built, every test run
#   package   the Debian package from that build, checked without installing it
#   sanitize  Clang with AddressSanitizer and UndefinedBehaviorSanitizer: every test but those
#             that drive the real window under Xvfb
#   threads   Clang with ThreadSanitizer: the suites of the folders below, whose saves run
#             the encoding threads
#   fuzz      each fuzz target for a few seconds on its seed corpus
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
scripts/install-packages.sh "${test_packages[@]}"

thread_suites=(io rom workspace demo)

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
configure=(-G Ninja -DTESSALOON_WERROR=ON)
if command -v ccache > /dev/null; then
  configure+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  # Paths below the checkout do not count, nor does the folder a build runs in, so a clone in
  # another place reuses what an earlier one compiled; files built on precompiled headers are kept.
  export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=true
  export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
fi

# Runs the function named by the first argument and prints how long it took.
stage() {
  local started=$SECONDS
  "$1"
  echo "== stage $1 passed in $((SECONDS - started)) s"
}

release() {
  cmake -S . -B build/release "${configure[@]}" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS_RELEASE="-O3 -g1 -DNDEBUG"
  cmake --build build/release -j "$jobs"
  ctest --test-dir build/release --output-on-failure -j "$jobs"
}

package() {
  rm -f build/release/tessaloon-tile-editor_*.deb
  cmake --build build/release -j "$jobs" --target package
  bash scripts/check-package.sh build/release/tessaloon-tile-editor_*.deb
}

sanitize() {
  CC=clang CXX=clang++ cmake -S . -B build/sanitize "${configure[@]}" -DCMAKE_BUILD_TYPE=Debug \
    -DTESSALOON_SANITIZE=ON -DTESSALOON_BENCH=OFF -DTESSALOON_MAN_PAGES=OFF
  cmake --build build/sanitize -j "$jobs"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build/sanitize --output-on-failure -j "$jobs" -LE end_to_end
}

threads() {
  CC=clang CXX=clang++ cmake -S . -B build/threads "${configure[@]}" -DCMAKE_BUILD_TYPE=Debug \
    -DTESSALOON_THREAD_SANITIZE=ON -DTESSALOON_SHELL=OFF -DTESSALOON_BENCH=OFF -DTESSALOON_MAN_PAGES=OFF
  local suite targets=() labels
  for suite in "${thread_suites[@]}"; do
    targets+=("tessaloon_${suite}_tests")
  done
  labels=$(IFS='|'; echo "^(${thread_suites[*]})\$")
  cmake --build build/threads -j "$jobs" --target "${targets[@]}"
  TSAN_OPTIONS=halt_on_error=1 ctest --test-dir build/threads --output-on-failure -j "$jobs" -L "$labels"
}

fuzz() {
  CC=clang CXX=clang++ cmake -S . -B build/fuzz "${configure[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTESSALOON_FUZZ=ON -DTESSALOON_SANITIZE=ON -DTESSALOON_SHELL=OFF -DTESSALOON_MAN_PAGES=OFF
  cmake --build build/fuzz -j "$jobs" --target fuzz_targets
  ctest --test-dir build/fuzz --output-on-failure -j "$jobs"
}

started=$SECONDS
stage release
stage package
stage sanitize
stage threads
stage fuzz
echo "== every stage passed in $((SECONDS - started)) s"
