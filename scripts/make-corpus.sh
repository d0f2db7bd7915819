#!/usr/bin/env bash
# make-corpus.sh OUT: builds a corpus of realistic tileset data for measuring compression.
#
# Fetches freely licensed pixel-art tile sheets from a Debian package (downloaded, never
# installed), cuts them into 8x8 tiles, reduces each 32x32 block to at most 16 colours, keeps
# each tile once (a flipped copy counts as the same tile) and writes 20 tilesets: 896 tiles in
# the game's 4bpp planar layout (28,672 bytes) and the arrangements built from the same blocks
# (16-bit entries, 32 bytes per arrangement). OUT/README.md says where each tileset came from.
# Installs python3 and ImageMagick when they are missing.
set -euo pipefail
if [[ $# -ne 1 ]]; then
  echo "usage: $0 OUT" >&2
  exit 2
fi
out=$1
here=$(cd "$(dirname "$0")" && pwd)
package=crawl-tiles-data
source "$here/packages.sh"
"$here/install-packages.sh" "${corpus_packages[@]}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Downloaded as the calling user into a private folder; apt's own sandbox user cannot write there.
(cd "$work" && apt-get download -o APT::Sandbox::User=root "$package" >/dev/null)
deb=$(ls "$work"/*.deb)
dpkg-deb -x "$deb" "$work/root"
version=$(dpkg-deb -f "$deb" Version)

mkdir -p "$out"
python3 "$here/make_corpus.py" --sheets "$work/root/usr/share/crawl/dat/tiles" \
  --package "$package" --version "$version" --out "$out"
