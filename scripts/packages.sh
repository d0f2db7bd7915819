# The Debian packages each command needs; sourced by the scripts beside it.
build_packages=(cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev libxkbcommon-dev
  libspng-dev nlohmann-json3-dev zlib1g-dev librsvg2-bin help2man)
# dpkg-shlibdeps and file find the libraries the Debian package depends on.
package_packages=(dpkg-dev file)
test_packages=("${build_packages[@]}" "${package_packages[@]}" googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev xvfb xauth xdotool x11-apps desktop-file-utils appstream
  man-db lintian)
corpus_packages=(python3 imagemagick)
