#!/usr/bin/env bash
# A seeded monkey run of the real editor under its own X server: random clicks, drags, wheel
# turns, keys and menu use by access keys, for as many seconds as asked. The file dialogs get
# names the run chooses itself (the fixture image, a FIFO, a file that is no image, new files
# in the work folder); message boxes are answered with Return. The editor must stay alive
# throughout, and a save made afterwards must open and resave to the same bytes.
#
#   monkey_test.sh <tessaloon-tile-editor> <shell_end_to_end_helper> <tessaloon-tiles> \
#                  <work folder> <seconds> [seed]
#
# The same seed sends the same events (monkey_actions.sh draws them all); $work/actions.log
# lists each event sent and each dialog answered.
set -euo pipefail

editor=$1
helper=$2
tiles=$3
seconds=$5
seed=${6:-$RANDOM}

session_name="monkey: seed $seed"
here=$(dirname "${BASH_SOURCE[0]}")
source "$here/../support/x_session.sh"
source "$here/monkey_actions.sh"
# The dialogs are answered with absolute names: the Open dialog starts in the folder of the
# image opened last, where a relative name would no longer resolve.
start_session "$4"
work=$session_work
mkdir -p "$work/saves"

# The windows on the screen, for a failure's message.
session_failure_detail() {
  local window
  printf '; windows shown:'
  for window in $(xdotool search --onlyvisible --name . 2>/dev/null); do
    printf ' [%s]' "$(xdotool getwindowname "$window" 2>/dev/null)"
  done
}

start_x_server 1280x1024x24

"$helper" fixture "$work/fixture.smc" || fail "could not write the fixture image"
mkfifo "$work/fifo.smc"
head -c 5000 "$work/fixture.smc" >"$work/not-an-image.smc"
open_names=("$work/fixture.smc" "$work/fixture.smc" "$work/fifo.smc" "$work/not-an-image.smc")

"$editor" 2>"$work/editor.log" &
editor_pid=$!
session_started "$editor_pid"

window_named() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1 || true; }
# A function, so that wait_for looks again each time.
window_shown() { [ -n "$(window_named "$1")" ]; }
wait_for 30 window_shown "Tessaloon Tile Editor" || fail "the editor's window did not appear"
main=$(window_named "Tessaloon Tile Editor")

alive() { kill -0 "$editor_pid" 2>/dev/null; }
log() { echo "$*" >>"$work/actions.log"; }

# The monkey's pointer stays inside the main window.
read -r main_x main_y main_w main_h < <(xdotool getwindowgeometry --shell "$main" |
  awk -F= '/^X=/{x=$2} /^Y=/{y=$2} /^WIDTH=/{w=$2} /^HEIGHT=/{h=$2} END{print x, y, w, h}')
# shellcheck disable=SC2034 # read by monkey_actions.sh
monkey_area=("$main_x" "$main_y" "$main_w" "$main_h")
monkey_log() { log "$1"; }
send_event() { xdotool "$@"; }

window_visible() { xdotool search --onlyvisible --name . 2>/dev/null | grep -qx "$1"; }
window_closed() { ! window_visible "$1"; }

# A click into a file dialog's name field, so that what is typed goes there even when a click
# of the monkey has just put the focus on the dialog's file list. The field lies in the second
# row from the bottom, right of its label.
click_name_field() {
  local x y w h
  read -r x y w h < <(xdotool getwindowgeometry --shell "$1" |
    awk -F= '/^X=/{x=$2} /^Y=/{y=$2} /^WIDTH=/{w=$2} /^HEIGHT=/{h=$2} END{print x, y, w, h}')
  xdotool mousemove --sync $((x + w * 2 / 5)) $((y + h - name_field_from_bottom)) click 1
}
name_field_from_bottom=54

# Types a name into a file dialog's name field, replacing whatever the field held, and waits
# for the dialog to close. A dialog that is still being built may drop the keys: then the name
# is typed again. On a busy machine the field's completion list can open while the name is
# typed and take the first Return, so a dialog still open after it gets a second one.
answer_file_dialog() {
  for _ in 1 2 3; do
    xdotool windowfocus --sync "$1" 2>/dev/null || true
    click_name_field "$1"
    xdotool key ctrl+a
    xdotool type --delay 5 "$2"
    xdotool key Return
    wait_for 3 window_closed "$1" && return 0
    xdotool windowfocus --sync "$1" 2>/dev/null || true
    xdotool key Return
    wait_for 10 window_closed "$1" && return 0
  done
  fail "a file dialog did not take the name $2"
}

saves=0
opens=0
# Every window but the main one is a dialog or a message box that the run answers itself. The
# Open dialog gets the names in turn: drawing them would make the actions depend on how many
# dialogs happened to open, and so on timing.
answer_dialogs() {
  local window name
  for window in $(xdotool search --onlyvisible --name . 2>/dev/null); do
    [ "$window" = "$main" ] && continue
    name=$(xdotool getwindowname "$window" 2>/dev/null) || continue
    case $name in
      Open)
        local chosen=${open_names[opens % ${#open_names[@]}]}
        opens=$((opens + 1))
        log "dialog Open: $chosen"
        answer_file_dialog "$window" "$chosen"
        ;;
      "Save As")
        saves=$((saves + 1))
        log "dialog Save As: save-$saves.smc"
        answer_file_dialog "$window" "$work/saves/save-$saves.smc"
        ;;
      *)
        log "box $name: Return"
        xdotool windowfocus --sync "$window" key Return 2>/dev/null || true
        ;;
    esac
  done
}

# Opening starts with the FIFO, which must be refused at once, and then the fixture, so that
# the monkey works on an image and the final save has one to write.
# The first file dialog of a run can take many seconds to appear on a busy machine.
open_first() {
  xdotool windowfocus --sync "$main"
  xdotool key --delay 100 alt+f o
  wait_for 30 window_shown Open || fail "the Open dialog did not appear"
  answer_file_dialog "$(window_named Open)" "$1"
}
open_first "$work/fifo.smc"
# The refusal's box bears the main window's title, as every box with the default caption does.
refusal_box() { [ "$(xdotool search --onlyvisible --name "^Tessaloon Tile Editor\$" 2>/dev/null | wc -l)" -ge 2 ]; }
wait_for 10 refusal_box || fail "opening a FIFO was not refused at once"
answer_dialogs
open_first "$work/fixture.smc"
sleep 0.5
answer_dialogs

RANDOM=$seed
echo "monkey: seed $seed, $seconds seconds" | tee -a "$work/actions.log"
actions=0
end=$((SECONDS + seconds))
while [ $SECONDS -lt "$end" ]; do
  xdotool windowfocus "$main" 2>/dev/null || true
  monkey_act
  answer_dialogs
  actions=$((actions + 1))
  alive || fail "the editor ended after action $actions ($(tail -n1 "$work/actions.log"))"
done

# Boxes of the last actions may still be on their way (a save's report comes after its file
# dialog has closed, late on a busy machine): answer them until the main window has been alone
# on the screen for a second.
only_main_window() { ! xdotool search --onlyvisible --name . 2>/dev/null | grep -qvx "$main"; }
settle() {
  for _ in $(seq 30); do
    answer_dialogs
    sleep 1
    only_main_window && return 0
  done
  fail "boxes kept opening after $actions actions"
}

# A box that still comes after the menu keys takes them: then the run settles and asks again.
open_final_save_as() {
  for _ in 1 2 3; do
    settle
    xdotool windowfocus --sync "$main"
    xdotool key Escape Escape
    xdotool key --delay 100 alt+f s
    wait_for 15 window_shown "Save As" && return 0
  done
  fail "Save As did not open after $actions actions"
}

# A last save of whatever the monkey left, then the companion opens it and saves it again.
final="$work/final.smc"
open_final_save_as
answer_file_dialog "$(window_named "Save As")" "$final"
wait_for 20 window_shown Saved || fail "the final save reported no success"
xdotool windowfocus --sync "$(window_named Saved)" key Return
alive || fail "the editor ended after the final save"

"$tiles" resave "$final" "$work/resaved.smc" >"$work/resave.log" 2>&1 || fail "the final save does not resave: $(cat "$work/resave.log")"
cmp -s "$final" "$work/resaved.smc" || fail "the final save does not resave to the same bytes"
echo "monkey: passed, $actions actions, $saves saves on the way"
