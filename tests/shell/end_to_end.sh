#!/usr/bin/env bash
# Drives the real editor under its own X server with real input: starts it on a headerless copy
# of a fixture image named on the command line, opens the fixture through the file dialog,
# chooses a colour and a tile, paints, undoes and redoes whole strokes, paints again, zooms in
# with Ctrl+= and paints at twice the size, is asked before another Open, saves to the open file
# with Ctrl+S and then through the Save dialog. The saved files and the screen must equal what
# the logic alone gives for the same input; the title follows the file and its changes, and the
# settings file keeps the zoom and the recent files.
#
#   end_to_end.sh <tessaloon-tile-editor> <shell_end_to_end_helper> <work folder>
set -euo pipefail

editor=$1
helper=$2

session_name=end_to_end
source "$(dirname "${BASH_SOURCE[0]}")/../support/x_session.sh"
start_session "$3"
work=$session_work
start_x_server 1600x1200x24

# Without the selection marks the screen shows exactly the renders. The run starts at actual
# size; with no zoom stored the editor would start at the largest the screen has room for.
mkdir -p "$XDG_CONFIG_HOME/tessaloon"
printf '[view]\nshow_selection=false\nzoom=1\n' >"$XDG_CONFIG_HOME/tessaloon/tile-editor.ini"

"$helper" fixture "$work/fixture.smc" || fail "could not write the fixture image"
cp "$work/fixture.smc" "$work/original.smc"
tail -c +513 "$work/fixture.smc" >"$work/first.sfc"

"$editor" --report-view-geometry "$work/first.sfc" >"$work/geometry" 2>"$work/editor.log" &
editor_pid=$!
session_started "$editor_pid"
wait_for 20 grep -qx ready "$work/geometry" || fail "the editor did not report its views"

window_named() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1 || true; }
window_shown() { [ -n "$(window_named "$1")" ]; }
window_gone() { [ -z "$(window_named "$1")" ]; }
wait_window() {
  wait_for 10 window_shown "$1" || fail "no window \"$1\" appeared"
  window_named "$1"
}
wait_gone() { wait_for 10 window_gone "$1" || fail "the window \"$1\" stayed open"; }

main=$(wait_window "first\.sfc — Tessaloon Tile Editor")
# Without a window manager nothing maximises the window; make it fill the screen as it would,
# so that the zoomed views have room. Nothing in the client area moves.
xdotool windowsize --sync "$main" 100% 100%
focus() { xdotool windowfocus --sync "$1"; }

# The main window's title, as the window manager would show it: "*" marks unsaved changes.
title_is() { [ "$(xdotool getwindowname "$main")" = "$1" ]; }
expect_title() { wait_for 5 title_is "$1" || fail "the title is '$(xdotool getwindowname "$main")', not '$1'"; }

# Runs a menu item by its access keys, as a user at the keyboard would.
menu() {
  focus "$main"
  xdotool key --delay 100 "alt+$1" "$2"
}

# Types a path into a file dialog's name field, over what it suggests, and accepts it with Return.
choose_file() {
  local dialog
  dialog=$(wait_window "$1")
  focus "$dialog"
  xdotool key ctrl+a
  xdotool type --delay 10 "$2"
  xdotool key Return
  wait_gone "$1"
}

# The screen position of point (x, y) of a view.
declare -A origin_x origin_y
while read -r name x y _; do
  [ "$name" = ready ] && continue
  origin_x[$name]=$x
  origin_y[$name]=$y
done <"$work/geometry"

# Waits until the screen shows what the logic gives after the plan's first $events events.
# Pointer moves that queue up in the editor are merged into one, so each move is sent only once
# the editor has painted the one before.
events=0
screen_shows_events() {
  xwd -root -silent -out "$work/screen.xwd" &&
    "$helper" check-screen "$work/original.smc" "$work/geometry" "$work/screen.xwd" "$events" 2>"$work/screen-check.log"
}
wait_event_shown() {
  events=$((events + 1))
  wait_for 10 screen_shows_events ||
    fail "the screen does not show event $events of the plan: $(cat "$work/screen-check.log")"
}

# Views report their places at zoom 1; at zoom k every place in the client area, whose origin
# stays where it is, is k times as far from it, and a point (x, y) of a view is k times as far
# from the view's origin.
zoom=1
play_stroke() {
  local first=1
  while [ $# -ge 3 ]; do
    xdotool mousemove --sync $((origin_x[main] + zoom * (origin_x[$1] - origin_x[main] + $2))) \
      $((origin_y[main] + zoom * (origin_y[$1] - origin_y[main] + $3)))
    if [ $first = 1 ]; then
      xdotool mousedown 1
      first=0
    fi
    wait_event_shown
    shift 3
  done
  xdotool mouseup 1
}

# Nothing is unsaved, so Open asks nothing.
menu f o
choose_file Open "$work/fixture.smc"
expect_title "fixture.smc — Tessaloon Tile Editor"

focus "$main"
plan=$("$helper" plan "$work/original.smc") || fail "the input plan cannot be checked on the screen"
while read -r kind rest; do
  case $kind in
    stroke) play_stroke $rest ;;
    undo)
      xdotool key ctrl+z
      wait_event_shown
      ;;
    redo)
      xdotool key ctrl+y
      wait_event_shown
      ;;
    zoom-in)
      xdotool key ctrl+equal
      zoom=$((zoom + 1))
      wait_event_shown
      ;;
  esac
done <<<"$plan"

expect_title "fixture.smc* — Tessaloon Tile Editor"

# Another Open asks first; Escape cancels it and keeps everything.
focus "$main"
xdotool key ctrl+o
question=$(wait_window "Tessaloon Tile Editor")
focus "$question"
xdotool key Escape
wait_gone "Tessaloon Tile Editor"
window_gone Open || fail "Open went on after the question was cancelled"
expect_title "fixture.smc* — Tessaloon Tile Editor"

close_saved_report() {
  local box
  box=$(wait_window Saved)
  focus "$box"
  xdotool key Return
  wait_gone Saved
}

# Ctrl+S writes the open file without a dialog, and reports in the status bar, not in a box.
focus "$main"
xdotool key ctrl+s
expect_title "fixture.smc — Tessaloon Tile Editor"
window_gone Saved || fail "Ctrl+S reported in a box"
"$helper" check-file "$work/original.smc" "$work/fixture.smc" || fail "Save to wrote what the logic does not"

menu f s
choose_file "Save As" "$work/saved.smc"
close_saved_report
expect_title "saved.smc — Tessaloon Tile Editor"

"$helper" check-file "$work/original.smc" "$work/saved.smc" || fail "the saved file is not what the logic writes"

settings="$work/config/tessaloon/tile-editor.ini"
for file in saved.smc fixture.smc first.sfc; do
  grep -q "$work/$file" "$settings" || fail "the recent files in $settings do not name $file"
done

# The views repaint once the report box is gone.
wait_for 10 screen_shows_events ||
  fail "the screen does not show the renders: $(cat "$work/screen-check.log")"

# Everything is saved, so Exit closes without a question.
menu f x
editor_gone() { ! kill -0 "$editor_pid" 2>/dev/null; }
wait_for 10 editor_gone || fail "the editor did not exit"
session_ended "$editor_pid"
grep -qx 'zoom=2' "$XDG_CONFIG_HOME/tessaloon/tile-editor.ini" || fail "the settings file does not keep the zoom"
echo "end_to_end: passed"
