# Sourced by the scripts that run the real editor: a fresh work folder with the editor's own
# runtime and settings folders, polling, failing with the screen kept for a look, an X server of
# the script's own, and the clean-up of every process the script started.
#
#   session_name=end_to_end
#   source "$(dirname "${BASH_SOURCE[0]}")/../support/x_session.sh"
#   start_session "$work"
#   start_x_server 1600x1200x24
#   "$editor" & session_started $!
#
# session_name begins every failure's message; a script may define session_failure_detail to
# add to it (what windows were shown, say).

session_pids=()
session_work=

# Ends the processes the script started, newest first.
stop_session() {
  local i
  for ((i = ${#session_pids[@]} - 1; i >= 0; i--)); do
    kill "${session_pids[i]}" 2>/dev/null || true
  done
}
trap stop_session EXIT

# A process the session must end when the script does.
session_started() { session_pids+=("$1"); }
# A process that has ended by itself: its number may soon belong to another.
session_ended() {
  local i
  for i in "${!session_pids[@]}"; do
    [ "${session_pids[i]}" = "$1" ] && unset 'session_pids[i]'
  done
  session_pids=("${session_pids[@]}")
}

# Leaves the screen as it was in the work folder, for a look at what went wrong.
fail() {
  local detail=
  declare -F session_failure_detail >/dev/null && detail=$(session_failure_detail)
  echo "$session_name: $*$detail" >&2
  [ -n "${DISPLAY:-}" ] && [ -n "$session_work" ] && xwd -root -silent -out "$session_work/failure.xwd" 2>/dev/null
  exit 1
}

# Polls a command every tenth of a second for up to $1 seconds.
wait_for() {
  local tenths=$(($1 * 10)) i
  shift
  for ((i = 0; i < tenths; i++)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# The first shown window whose whole name matches the pattern $1, whether one is shown, and
# waiting up to 20 seconds for one.
window_named() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1 || true; }
window_shown() { [ -n "$(window_named "$1")" ]; }
wait_window() {
  wait_for 20 window_shown "$1" || fail "no window \"$1\" appeared"
  window_named "$1"
}

# Empties the work folder $1 (an absolute path from here on) and gives the editor a runtime
# folder, a settings folder and a state folder inside it, so that no run reads or writes the
# user's own.
start_session() {
  session_work=$(realpath -m "$1")
  rm -rf "$session_work"
  mkdir -p "$session_work/runtime"
  chmod 700 "$session_work/runtime"
  export XDG_RUNTIME_DIR="$session_work/runtime" XDG_CONFIG_HOME="$session_work/config" \
    XDG_STATE_HOME="$session_work/state"
}

# An X server with one screen of size $1 (WIDTHxHEIGHTxDEPTH); it picks a free display itself
# and writes its number. The editor draws on it at its natural size.
start_x_server() {
  Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp 3>"$session_work/display" 2>"$session_work/xvfb.log" &
  session_started $!
  wait_for 10 test -s "$session_work/display" || fail "the X server did not start"
  export DISPLAY=":$(head -n1 "$session_work/display")"
  export QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=1 QT_ENABLE_HIGHDPI_SCALING=0
}
