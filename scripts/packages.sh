# The Debian packages each command needs; sourced by the scripts beside it.
build_packages=(cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev libxkbcommon-dev)
test_packages=("${build_packages[@]}" googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev xvfb xauth xdotool x11-apps)
build_packages+=(libspng-dev nlohmann-json3-dev)
test_packages+=(libspng-dev nlohmann-json3-dev)
build_packages+=(zlib1g-dev)
test_packages+=(zlib1g-dev)
corpus_packages=(python3 imagemagick)
build_packages+=(librsvg2-bin)
test_packages+=(librsvg2-bin desktop-file-utils appstream)
