#!/usr/bin/env bash
# The monkey's seed replays: two runs of its actions with one seed send the same events, event
# for event, and another seed sends others. The actions run as monkey_test.sh runs them, with
# the events logged instead of sent, so no X server is needed.
#
#   monkey_replay.sh <work folder>
set -euo pipefail

here=$(dirname "${BASH_SOURCE[0]}")
work=$1
rm -rf "$work"
mkdir -p "$work"

fail() {
  echo "monkey_replay: $*" >&2
  exit 1
}

# Plays 500 actions with seed $1 in a fresh shell, each event logged to $2.
play() {
  bash -c '
    set -euo pipefail
    source "$1"
    events_log=$3
    monkey_area=(40 30 1200 900)
    monkey_log() { echo "$1" >>"$events_log"; }
    send_event() { :; }
    RANDOM=$2
    for ((n = 0; n < 500; n++)); do monkey_act; done
  ' monkey "$here/monkey_actions.sh" "$1" "$2"
}

play 7 "$work/first.log"
play 7 "$work/second.log"
play 8 "$work/other.log"

# The log must hold what a run sends: every kind of event, at many different places.
events=$(wc -l <"$work/first.log")
[ "$events" -ge 500 ] || fail "500 actions logged only $events events"
for kind in "click 1" "click 3" mousedown mouseup "click --repeat" "key --delay 50 alt+" sleep; do
  grep -q -- "$kind" "$work/first.log" || fail "no event '$kind' among $events"
done
places=$(grep -o 'mousemove [0-9]* [0-9]*' "$work/first.log" | sort -u | wc -l)
[ "$places" -ge 400 ] || fail "the pointer went to only $places places"

cmp -s "$work/first.log" "$work/second.log" ||
  fail "seed 7 sent other events the second time: $(diff "$work/first.log" "$work/second.log" | head -n 4)"
! cmp -s "$work/first.log" "$work/other.log" || fail "seeds 7 and 8 sent the same events"
echo "monkey_replay: passed, $events events"
