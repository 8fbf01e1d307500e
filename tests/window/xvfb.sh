# Sourced by the window tests: a work folder, bounded waits, an X server of
# the test's own (Xvfb) on a display it finds free, waits on a program's
# window picture, and the cleanup of all that whatever happens. The test defines stop_programs (ends what it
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

# The picture of the program's window $window (xwd) into FILE.
dump() { xwd -silent -id "$window" -out "$1" 2>/dev/null; }
# True when two dumps differ in more bytes than a blinking caret changes.
differ() { [ "$(cmp -l "$1" "$2" 2>/dev/null | head -n 400 | wc -l)" -ge 400 ]; }
# True when the program $watched_pid sleeps, waiting (a program at work runs).
sleeping() { [ "$(awk '/^State:/ { print $2 }' "/proc/$watched_pid/status" 2>/dev/null)" = S ]; }
# One look for settled: the window as at the last look, and the program
# asleep at both.
held_still() {
  was_asleep=$asleep
  asleep=0
  sleeping && asleep=1
  mv "$work/now.xwd" "$work/held.xwd" 2>/dev/null
  dump "$work/now.xwd" && [ "$was_asleep$asleep" = 11 ] && ! differ "$work/held.xwd" "$work/now.xwd"
}
# settled WHAT: after keys, waits until the window's picture has changed
# from $work/before.xwd (the program took the keys) and then holds still
# apart from a caret while the program sleeps (it waits for keys again); the
# picture then is the next step's before.xwd.
settled() {
  wait_for 'dump "$work/now.xwd" && differ "$work/before.xwd" "$work/now.xwd"' 30 ||
    fail "the window did not change after the keys ($1)"
  asleep=0
  wait_for held_still 30 || fail "the window did not hold still ($1)"
  mv "$work/now.xwd" "$work/before.xwd"
}

# Starts the X server (with any further options) and exports its DISPLAY;
# its screen is 1024 x 768 unless xvfb_screen says otherwise. -noreset: the
# server stays up when its last client leaves (a menu that the loader starts
# again, a program after the menu), instead of resetting while the next one
# connects, which then finds no display.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 "${xvfb_screen:-1024x768x24}" -nolisten tcp -noreset "$@" 3>"$work/display" \
    2>"$work/xvfb.err" &
  xvfb_pid=$!
  wait_for '[ -s "$work/display" ]' || fail "Xvfb did not start: $(cat "$work/xvfb.err")"
  DISPLAY=":$(cat "$work/display")"
  export DISPLAY
}
