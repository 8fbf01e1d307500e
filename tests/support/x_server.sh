# Sourced by the shell tests that need an X server of their own: x_server_start
# starts Xvfb on a display it finds free and sets xvfb_pid and xvfb_display
# (":N"); the test ends the server (kill "$xvfb_pid") in its cleanup.

# x_server_start FOLDER [SCREEN [OPTION...]]: Xvfb with its screen SCREEN
# (1024x768x24 unless given) and the options, writing its display number
# into FOLDER/display and its messages into FOLDER/xvfb.err. Returns 1 when
# the server gave no display within 30 seconds or ended first. -noreset: the
# server stays up when its last client leaves (a menu that the loader starts
# again, a program after the menu), instead of resetting while the next one
# connects, which then finds no display.
x_server_start() {
  x_folder=$1
  xvfb_display=""
  x_screen=${2:-1024x768x24}
  [ $# -gt 2 ] && shift 2 || set --
  Xvfb -displayfd 3 -screen 0 "$x_screen" -nolisten tcp -noreset "$@" 3>"$x_folder/display" \
    2>"$x_folder/xvfb.err" &
  xvfb_pid=$!
  # Xvfb writes the number and its newline in two writes: the number is
  # read once its line is whole.
  x_tries=0
  until [ -s "$x_folder/display" ] && [ -z "$(tail -c 1 "$x_folder/display")" ]; do
    kill -0 "$xvfb_pid" 2>/dev/null || return 1
    x_tries=$((x_tries + 1))
    [ "$x_tries" -gt 600 ] && return 1
    sleep 0.05
  done
  xvfb_display=":$(head -n 1 "$x_folder/display")"
}
