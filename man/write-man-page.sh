#!/usr/bin/env bash
# Writes the gzipped manual page of a program from its own --help, with help2man, adding the
# sections of the include file and, for a program with commands, each command's --help.
#
#   write-man-page.sh PROGRAM VERSION SUMMARY INCLUDE OUT.gz [--with-commands]
set -euo pipefail
program=$1 version=$2 summary=$3 include=$4 out=$5 with_commands=${6:-}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$include" "$work/include.h2m"

# Help text as roff, kept as it is laid out: backslashes and the minus signs of options
# escaped, and no line taken for a request.
as_roff() { sed -e 's/\\/\\e/g' -e 's/-/\\-/g' -e "s/^[.']/\\\\\\&&/"; }

# The commands are the words that start the indented lines under the help's "Commands:".
commands() {
  "$program" --help | awk '/^[A-Za-z ]*[Cc]ommands:$/ { listed = 1; next }
                           listed && /^  [a-z]/ { print $1; next }
                           listed && !/^  / { listed = 0 }'
}

if [ "$with_commands" = --with-commands ]; then
  name=$(basename "$program")
  {
    echo "[COMMANDS]"
    for command in $(commands); do
      echo ".SS $command"
      echo ".nf"
      "$program" "$command" --help | as_roff
      echo ".fi"
    done
  } >> "$work/include.h2m"
  [ "$(grep -c '^\.SS' "$work/include.h2m")" -gt 0 ] || { echo "$name --help lists no commands" >&2; exit 1; }
fi

# Run by its name from its own folder, so that the usage lines name the program alone.
PATH="$(cd "$(dirname "$program")" && pwd):$PATH" \
  help2man --no-info --section=1 --version-string="$version" --name="$summary" \
    --include="$work/include.h2m" --output="$work/page.1" "$(basename "$program")"
gzip -9n < "$work/page.1" > "$out"
