# The monkey's actions: random clicks, drags, wheel turns, keys and menu use by access keys.
# Sourced by monkey_test.sh, which sends them to the editor, and by monkey_replay.sh, which
# checks that a seed plays them again.
#
# Every draw from RANDOM happens here, in the shell that sourced this file: bash reseeds
# RANDOM in each subshell ($(...), pipes), so a draw made in one would differ from run to run
# whatever the seed. Results come back through variables named by the caller, never as output.
#
# The caller sets monkey_area=(x y width height), the part of the screen the pointer stays in,
# and defines monkey_log TEXT and send_event XDOTOOL-ARGUMENTS...; each event is logged as
# "send" and its xdotool arguments before it is sent.

monkey_plain_keys=(Tab shift+Tab Return Escape Up Down Left Right Page_Up Page_Down Home End space BackSpace Delete
  0 1 2 3 4 5 6 7 8 9 a b c d e f ctrl+z ctrl+plus ctrl+minus ctrl+0)
# Each menu's access keys; File's Exit is left out, since the editor must stay open.
monkey_menu_keys=("f o" "f s" "f Escape" "e u" "e Escape" "v i" "v o" "v a" "v s" "v g" "v r" "v Escape" "a")

# Sets the variables named $1 and $2 to a random point of the area.
random_point() {
  printf -v "$1" '%d' $((monkey_area[0] + RANDOM % monkey_area[2]))
  printf -v "$2" '%d' $((monkey_area[1] + RANDOM % monkey_area[3]))
}

# Sets the variable named $1 to one of the other arguments.
pick() {
  local into=$1
  shift
  printf -v "$into" '%s' "${@:RANDOM % $# + 1:1}"
}

monkey_event() {
  monkey_log "send $*"
  send_event "$@"
}

monkey_act() {
  local x y button count keys i
  case $((RANDOM % 10)) in
    0 | 1 | 2)
      random_point x y
      pick button 1 1 1 3
      monkey_event mousemove "$x" "$y" click "$button"
      ;;
    3 | 4)
      random_point x y
      pick button 1 1 3
      monkey_event mousemove "$x" "$y" mousedown "$button"
      count=$((2 + RANDOM % 5))
      for ((i = 0; i < count; i++)); do
        random_point x y
        monkey_event mousemove "$x" "$y"
      done
      monkey_event mouseup "$button"
      ;;
    5)
      random_point x y
      pick button 4 5
      monkey_event mousemove "$x" "$y" click --repeat $((1 + RANDOM % 4)) "$button"
      ;;
    6 | 7)
      pick keys "${monkey_plain_keys[@]}"
      monkey_event key "$keys"
      ;;
    8)
      pick keys "${monkey_menu_keys[@]}"
      # shellcheck disable=SC2086
      monkey_event key --delay 50 "alt+${keys%% *}" ${keys#* }
      ;;
    9) monkey_event sleep 0.05 ;;
  esac
}
