#!/usr/bin/env bash
# Kills the real editor (SIGKILL, so nothing of it runs after) under its own X server once it has
# kept an edit for recovery, starts it again and checks that it offers the edit back and that the
# recovered image, saved, is what a save before the kill would have written. Run in Emulator
# keeps the edit at once (rather than after half a minute), and the file it hands the emulator
# is that save.
#
#   recovery_after_kill.sh <tessaloon-tile-editor> <shell_end_to_end_helper> <work folder>
set -euo pipefail

editor=$1
helper=$2

session_name=recovery_after_kill
source "$(dirname "${BASH_SOURCE[0]}")/../support/x_session.sh"
start_session "$3"
work=$session_work
start_x_server 1600x1200x24

# `true` stands in for the emulator: it takes the file and ends without a word.
mkdir -p "$XDG_CONFIG_HOME/tessaloon"
printf '[view]\nshow_selection=false\nzoom=1\n[run]\nemulator=true %%f\n' >"$XDG_CONFIG_HOME/tessaloon/tile-editor.ini"
"$helper" fixture "$work/cave.smc" || fail "could not write the fixture image"
cp "$work/cave.smc" "$work/original.smc"

"$editor" --report-view-geometry "$work/cave.smc" >"$work/geometry" 2>"$work/editor.log" &
first=$!
session_started "$first"
wait_for 20 grep -qx ready "$work/geometry" || fail "the editor did not report its views"
main=$(wait_window "cave\.smc — Tessaloon Tile Editor")
xdotool windowsize --sync "$main" 100% 100%
read -r _ x y _ < <(grep '^edit1 ' "$work/geometry")

# One click in Layer 1 paints a pixel with the current colour; a second colour makes sure it
# differs from what the pixel holds.
read -r _ px py _ < <(grep '^pal ' "$work/geometry")
xdotool mousemove --sync $((px + 20)) $((py + 4)) click 1
xdotool mousemove --sync $((x + 4)) $((y + 4)) click 1
wait_for 10 window_shown "cave\.smc\* — Tessaloon Tile Editor" || fail "the click left the image unchanged"

xdotool windowfocus --sync "$main"
xdotool key F5
recovery_folder="$XDG_STATE_HOME/tessaloon/recovery"
kept() { [ -n "$(ls -A "$recovery_folder" 2>/dev/null)" ]; }
wait_for 10 kept || fail "Run in Emulator kept no recovery file"
wait_for 10 test -s "$XDG_STATE_HOME/tessaloon/run/cave.smc" || fail "Run in Emulator wrote no file"
cp "$XDG_STATE_HOME/tessaloon/run/cave.smc" "$work/as-saved.smc"

kill -KILL "$first"
wait "$first" 2>/dev/null || true
session_ended "$first"
cmp -s "$work/cave.smc" "$work/original.smc" || fail "the killed editor changed the image"
kept || fail "the recovery file went with the killed editor"

"$editor" "$work/cave.smc" 2>"$work/second.log" &
second=$!
session_started "$second"
# The question comes first, in a box of the editor's own caption over the window that has no
# image yet and bears the same name; Return answers Recover.
named_twice() { [ "$(xdotool search --onlyvisible --name '^Tessaloon Tile Editor$' 2>/dev/null | wc -l)" -ge 2 ]; }
wait_for 20 named_twice || fail "no recovery question appeared"
question=$(xdotool search --onlyvisible --name '^Tessaloon Tile Editor$' | tail -n1)
xdotool windowfocus --sync "$question"
xdotool key Return
recovered=$(wait_window "cave\.smc\* — Tessaloon Tile Editor")
xdotool windowfocus --sync "$recovered"
xdotool key ctrl+s
saved() { cmp -s "$work/cave.smc" "$work/as-saved.smc"; }
wait_for 10 saved || fail "the recovered image, saved, differs from what a save before the kill would have written"
wait_for 10 window_shown "cave\.smc — Tessaloon Tile Editor" || fail "the saved image still shows unsaved changes"
wait_for 5 bash -c "! ls -A '$recovery_folder' | grep -q ." || fail "the save left the recovery file"
echo "recovery_after_kill: the edit came back and saved as it would have"
