# Sourced by the window tests: a work folder, bounded waits, an X server of
# the test's own (Xvfb) on a display it finds free, and the cleanup of all
# that whatever happens. The test defines stop_programs (ends what it
# started) and show_logs (what to print on a failure) before it sources this.
work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  stop_programs
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

fail() {
  echo "FAIL: $*"
  show_logs
  exit 1
}

# wait_for CONDITION [SECONDS]: up to ten seconds (or SECONDS), checked every 50 ms.
wait_for() {
  tries=0
  until eval "$1"; do
    tries=$((tries + 1))
    [ "$tries" -gt $((${2:-10} * 20)) ] && return 1
    sleep 0.05
  done
}

# Starts the X server (with any further options) and exports its DISPLAY;
# its screen is 1024 x 768 unless xvfb_screen says otherwise.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 "${xvfb_screen:-1024x768x24}" -nolisten tcp "$@" 3>"$work/display" 2>"$work/xvfb.err" &
  xvfb_pid=$!
  wait_for '[ -s "$work/display" ]' || fail "Xvfb did not start: $(cat "$work/xvfb.err")"
  DISPLAY=":$(cat "$work/display")"
  export DISPLAY
}
