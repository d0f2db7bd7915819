#!/usr/bin/env bash
# Checks the Debian package without installing it: its fields and files, both programs run
# from the unpacked files alone, the manual pages format cleanly, and lintian's verdict.
#
#   bash scripts/check-package.sh PACKAGE.deb
set -euo pipefail
package=$1

# Every file the package must hold, under /usr. Add new installed files here.
expected_files=(
  bin/tessaloon-tile-editor
  bin/tessaloon-tiles
  share/applications/org.tessaloon.TileEditor.desktop
  share/metainfo/org.tessaloon.TileEditor.metainfo.xml
  share/icons/hicolor/scalable/apps/org.tessaloon.TileEditor.svg
  share/icons/hicolor/{16x16,22x22,24x24,32x32,48x48,64x64,128x128,256x256}/apps/org.tessaloon.TileEditor.png
  share/man/man1/tessaloon-tile-editor.1.gz
  share/man/man1/tessaloon-tiles.1.gz
  share/bash-completion/completions/tessaloon-tiles
  share/doc/tessaloon-tile-editor/copyright
  share/doc/tessaloon-tile-editor/changelog.gz
)
# What each program prints for --version, run from the unpacked package.
expected_versions=(
  "tessaloon-tile-editor --version"
  "tessaloon-tiles --version"
)
expected_fields=(Package Version Architecture Maintainer Section Depends Description)

fail() { echo "check-package: $*" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

dpkg-deb --info "$package" > "$work/info"
cat "$work/info"
for field in "${expected_fields[@]}"; do
  grep -q "^ $field: ." "$work/info" || fail "the package has no $field field"
done
grep -q '^ Package: tessaloon-tile-editor$' "$work/info" || fail "the package is not named tessaloon-tile-editor"
grep -q '^ Depends: .*libqt6widgets6' "$work/info" || fail "the dependencies do not name Qt's widgets library"

dpkg-deb --contents "$package" > "$work/contents"
cat "$work/contents"
for file in "${expected_files[@]}"; do
  grep -q " \./usr/$file$" "$work/contents" || fail "the package does not hold /usr/$file"
done

dpkg-deb -x "$package" "$work/root"
for command in "${expected_versions[@]}"; do
  read -r program arguments <<< "$command"
  # No library from the build tree or the environment, only what the system resolves, and
  # no display.
  printed=$(env -u LD_LIBRARY_PATH -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
            "$work/root/usr/bin/$program" $arguments) || fail "$command failed when run from the package"
  echo "$printed"
  [[ "$printed" == *"$(dpkg-deb --field "$package" Version)"* ]] || fail "$command does not print the package's version"
done

for page in "$work"/root/usr/share/man/man1/*.1.gz; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 > /dev/null)
  [ -z "$warnings" ] || fail "$(basename "$page") formats with warnings:"$'\n'"$warnings"
done

if command -v lintian > /dev/null; then
  # Errors fail the check; warnings and notes are printed for whoever packages a release.
  lintian --tag-display-limit 0 --display-info "$package" | tee "$work/lintian" || true
  ! grep -q '^E: ' "$work/lintian" || fail "lintian reports errors"
fi
echo "check-package: $(basename "$package") is complete ($(du -k "$package" | cut -f1) KiB)"
