#!/usr/bin/env bash
# Validates the desktop entry and the metainfo, installs the build into a temporary prefix and
# runs the installed editor's --version.
#
#   desktop_integration.sh <build folder> <desktop source folder> <configured metainfo> <prefix> <version>
set -euo pipefail

build=$1
sources=$2
metainfo=$3
version=$5
id=org.tessaloon.TileEditor

session_name=desktop_integration
source "$(dirname "${BASH_SOURCE[0]}")/../support/x_session.sh"
# The prefix is the work folder: the installed editor keeps its settings there too.
start_session "$4"
prefix=$session_work

desktop-file-validate "$sources/$id.desktop" || fail "the desktop entry does not validate"
appstreamcli validate --no-net "$metainfo" || fail "the metainfo does not validate"

cmake --install "$build" --prefix "$prefix" >/dev/null || fail "the install failed"

expected=(
  bin/tessaloon-tile-editor
  bin/tessaloon-tiles
  "share/applications/$id.desktop"
  "share/metainfo/$id.metainfo.xml"
  "share/icons/hicolor/scalable/apps/$id.svg"
)
for size in 16 22 24 32 48 64 128 256; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/$id.png")
done
for file in "${expected[@]}"; do
  [ -s "$prefix/$file" ] || fail "the install lacks $file"
done
for size in 16 256; do
  header=$(head -c 24 "$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png" | od -An -tx1 | tr -d ' \n')
  # The PNG signature, then the width and height in the IHDR chunk.
  printf -v dimensions '%08x%08x' "$size" "$size"
  [ "${header:0:16}" = 89504e470d0a1a0a ] || fail "the ${size} px icon is no PNG"
  [ "${header:32:16}" = "$dimensions" ] || fail "the ${size} px icon is not ${size} × ${size}"
done

grep -qx "Exec=tessaloon-tile-editor %f" "$prefix/share/applications/$id.desktop" || fail "the entry does not open files"
grep -qx "MimeType=application/vnd.nintendo.snes.rom;" "$prefix/share/applications/$id.desktop" ||
  fail "the entry names no ROM image type"

shown=$("$prefix/bin/tessaloon-tile-editor" --version) || fail "--version failed"
[ "$shown" = "tessaloon-tile-editor $version" ] || fail "--version says '$shown'"
grep -q "<release version=\"$version\"" "$prefix/share/metainfo/$id.metainfo.xml" || fail "the metainfo names another release"
echo "desktop_integration: passed"
