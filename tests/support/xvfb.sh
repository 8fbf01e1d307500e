# Shell helpers for tests that run a program in a real window: sourced, not run.
# wait_for CONDITION [SECONDS]: up to ten seconds (or SECONDS), checked every 50 ms.
wait_for() {
  tries=0
  until eval "$1"; do
    tries=$((tries + 1))
    [ "$tries" -gt $((${2:-10} * 20)) ] && return 1
    sleep 0.05
  done
}

# start_xvfb WORK: an X server on a display number it finds free itself;
# sets xvfb_pid and exports DISPLAY. 1 when it does not start.
start_xvfb() {
  xvfb_work=$1
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$xvfb_work/display" 2>"$xvfb_work/xvfb.err" &
  xvfb_pid=$!
  wait_for '[ -s "$xvfb_work/display" ]' || return 1
  DISPLAY=":$(cat "$xvfb_work/display")"
  export DISPLAY
}
