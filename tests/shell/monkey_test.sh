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
# The same seed plays the same actions; $work/actions.log lists them.
set -euo pipefail

editor=$1
helper=$2
tiles=$3
work=$4
seconds=$5
seed=${6:-$RANDOM}

rm -rf "$work"
mkdir -p "$work/runtime" "$work/saves"
chmod 700 "$work/runtime"

xvfb_pid=
editor_pid=
stop() {
  [ -n "$editor_pid" ] && kill "$editor_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap stop EXIT

# The windows on the screen, for a failure's message.
windows_shown() {
  local window
  for window in $(xdotool search --onlyvisible --name . 2>/dev/null); do
    printf ' [%s]' "$(xdotool getwindowname "$window" 2>/dev/null)"
  done
}

fail() {
  echo "monkey: seed $seed: $*; windows shown:$(windows_shown)" >&2
  [ -n "${DISPLAY:-}" ] && xwd -root -silent -out "$work/failure.xwd" 2>/dev/null
  exit 1
}

wait_for() {
  local tenths=$(($1 * 10))
  shift
  for _ in $(seq "$tenths"); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
wait_for 10 test -s "$work/display" || fail "the X server did not start"
export DISPLAY=":$(head -n1 "$work/display")"
export QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=1 QT_ENABLE_HIGHDPI_SCALING=0 XDG_RUNTIME_DIR="$work/runtime"
export XDG_CONFIG_HOME="$work/config"

"$helper" fixture "$work/fixture.smc" || fail "could not write the fixture image"
mkfifo "$work/fifo.smc"
head -c 5000 "$work/fixture.smc" >"$work/not-an-image.smc"
open_names=("$work/fixture.smc" "$work/fixture.smc" "$work/fifo.smc" "$work/not-an-image.smc")

"$editor" 2>"$work/editor.log" &
editor_pid=$!

window_named() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1 || true; }
main_shown() { [ -n "$(window_named "Tessaloon Tile Editor")" ]; }
wait_for 30 main_shown || fail "the editor's window did not appear"
main=$(window_named "Tessaloon Tile Editor")

alive() { kill -0 "$editor_pid" 2>/dev/null; }
log() { echo "$*" >>"$work/actions.log"; }

# The main window's place on the screen, for points inside it.
read -r main_x main_y main_w main_h < <(xdotool getwindowgeometry --shell "$main" |
  awk -F= '/^X=/{x=$2} /^Y=/{y=$2} /^WIDTH=/{w=$2} /^HEIGHT=/{h=$2} END{print x, y, w, h}')
random_point() { echo $((main_x + RANDOM % main_w)) $((main_y + RANDOM % main_h)); }
pick() {
  local choices=("$@")
  echo "${choices[RANDOM % ${#choices[@]}]}"
}

window_visible() { xdotool search --onlyvisible --name . 2>/dev/null | grep -qx "$1"; }
window_closed() { ! window_visible "$1"; }

# Types a name into a file dialog's name field, replacing whatever the field held, and waits
# for the dialog to close. A dialog that is still being built may drop the keys: then the name
# is typed again. On a busy machine the field's completion list can open while the name is
# typed and take the first Return, so a dialog still open after it gets a second one.
answer_file_dialog() {
  for _ in 1 2 3; do
    xdotool windowfocus --sync "$1" 2>/dev/null || true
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
# Every window but the main one is a dialog or a message box that the run answers itself.
answer_dialogs() {
  local window name
  for window in $(xdotool search --onlyvisible --name . 2>/dev/null); do
    [ "$window" = "$main" ] && continue
    name=$(xdotool getwindowname "$window" 2>/dev/null) || continue
    case $name in
      Open)
        local chosen
        chosen=$(pick "${open_names[@]}")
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

plain_keys=(Tab shift+Tab Return Escape Up Down Left Right Page_Up Page_Down Home End space BackSpace Delete
  0 1 2 3 4 5 6 7 8 9 a b c d e f ctrl+z ctrl+plus ctrl+minus ctrl+0)
# Each menu's access keys; File's Exit is left out, since the editor must stay open.
menu_keys=("f o" "f s" "f Escape" "e u" "e Escape" "v i" "v o" "v a" "v s" "v g" "v r" "v Escape" "a")

act() {
  local x y
  case $((RANDOM % 10)) in
    0 | 1 | 2)
      read -r x y < <(random_point)
      local button
      button=$(pick 1 1 1 3)
      log "click $button at $x $y"
      xdotool mousemove "$x" "$y" click "$button"
      ;;
    3 | 4)
      read -r x y < <(random_point)
      local button
      button=$(pick 1 1 3)
      log "drag $button from $x $y"
      xdotool mousemove "$x" "$y" mousedown "$button"
      for _ in $(seq $((2 + RANDOM % 5))); do
        read -r x y < <(random_point)
        xdotool mousemove "$x" "$y"
      done
      xdotool mouseup "$button"
      ;;
    5)
      read -r x y < <(random_point)
      local wheel
      wheel=$(pick 4 5)
      log "wheel $wheel at $x $y"
      xdotool mousemove "$x" "$y" click --repeat $((1 + RANDOM % 4)) "$wheel"
      ;;
    6 | 7)
      local key
      key=$(pick "${plain_keys[@]}")
      log "key $key"
      xdotool key "$key"
      ;;
    8)
      local keys
      keys=$(pick "${menu_keys[@]}")
      log "menu alt+$keys"
      # shellcheck disable=SC2086
      xdotool key --delay 50 "alt+${keys%% *}" ${keys#* }
      ;;
    9)
      log "pause"
      sleep 0.05
      ;;
  esac
}

# Opening starts with the FIFO, which must be refused at once, and then the fixture, so that
# the monkey works on an image and the final save has one to write.
# The first file dialog of a run can take many seconds to appear on a busy machine.
open_first() {
  xdotool windowfocus --sync "$main"
  xdotool key --delay 100 alt+f o
  wait_for 30 test -n "$(window_named Open)" || fail "the Open dialog did not appear"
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
  act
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
    wait_for 15 test -n "$(window_named "Save As")" && return 0
  done
  fail "Save As did not open after $actions actions"
}

# A last save of whatever the monkey left, then the companion opens it and saves it again.
final="$work/final.smc"
open_final_save_as
answer_file_dialog "$(window_named "Save As")" "$final"
saved_box() { [ -n "$(window_named Saved)" ]; }
wait_for 20 saved_box || fail "the final save reported no success"
xdotool windowfocus --sync "$(window_named Saved)" key Return
alive || fail "the editor ended after the final save"

"$tiles" resave "$final" "$work/resaved.smc" >"$work/resave.log" 2>&1 || fail "the final save does not resave: $(cat "$work/resave.log")"
cmp -s "$final" "$work/resaved.smc" || fail "the final save does not resave to the same bytes"
echo "monkey: passed, $actions actions, $saves saves on the way"
