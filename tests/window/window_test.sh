#!/bin/sh
# The real window under an X server of its own (Xvfb) with real X input
# (xdotool): keys and clicks must reach the probe as the right BIOS keystrokes
# and mouse events, the window must show exactly the script host's snapshot of
# the same screen (plus the driver's arrow where the pointer is), and closing
# the window or SIGTERM must end the program in order. Every wait is bounded; the X
# server and the probe are stopped whatever happens.
# Arguments: window_probe window_compare window_close
set -u
probe=$1
compare=$2
close_window=$3
here=$(cd "$(dirname "$0")" && pwd)

probe_pid=""
stop_programs() { [ -n "$probe_pid" ] && kill "$probe_pid" 2>/dev/null; }
show_logs() {
  [ -f "$work/window.log" ] && sed 's/^/  log: /' "$work/window.log"
  [ -f "$work/probe.err" ] && sed 's/^/  stderr: /' "$work/probe.err"
}
. "$here/../support/window.sh"
need_tools xdotool xwd

lsan_suppressions "$here/lsan.supp"

# The script host's snapshot of the probe's screen.
printf 'snap snap.png\nkey Esc\n' >"$work/snap.script"
MIBO_HOST=script MIBO_SCRIPT="$work/snap.script" timeout 30 "$probe" "$work/script.log" ||
  fail "the probe under the script host failed"
[ -f "$work/snap.png" ] || fail "the script host made no snapshot"

start_xvfb

MIBO_SCALE=1 SDL_AUDIODRIVER=dummy "$probe" "$work/window.log" 2>"$work/probe.err" &
probe_pid=$!
wait_for '[ -f "$work/window.log" ] && grep -q "^ready$" "$work/window.log"' || fail "the probe did not start"
focus_window "$probe_pid" "the probe"

# The log lines after "ready", one at a time.
probe_log=$work/window.log
seen=1

# X key names and the keystroke (scan code, ASCII) and shift flags they give;
# Caps Lock gives none of its own, and the first Caps_Lock+ row turns it on.
# Numbers are key codes: 62 the right Shift, 108 the right Alt (the Hangul key
# of Korean keyboards); xdotool would add the left ones to their key names.
while read -r keys logged; do
  timeout 10 xdotool key $keys </dev/null || fail "xdotool key $keys"
  expect "$logged"
done <<'KEYS'
a              key 1E61 flags 00
shift+a        key 1E41 flags 02
62+a           key 1E41 flags 01
shift+1        key 0221 flags 02
comma          key 332C flags 00
Return         key 1C0D flags 00
Tab            key 0F09 flags 00
BackSpace      key 0E08 flags 00
Up             key 4800 flags 00
Next           key 5100 flags 00
Home           key 4700 flags 00
F8             key 4200 flags 00
F10            key 4400 flags 00
F12            key 8600 flags 00
alt+c          key 2E00 flags 08
ctrl+y         key 1519 flags 04
Hangul         key 3920 flags 02
108            key 3920 flags 02
Caps_Lock+a    key 1E41 flags 40
shift+a        key 1E61 flags 42
Caps_Lock+1    key 0231 flags 00
KEYS

# Clicks of both buttons at picture coordinates.
timeout 10 xdotool mousemove --window "$window" 100 200 click 1 || fail "xdotool click 1"
expect "mouse 2 1 100 200"
expect "mouse 4 0 100 200"
timeout 10 xdotool mousemove --window "$window" 300 50 click 3 || fail "xdotool click 3"
expect "mouse 8 2 300 50"
expect "mouse 16 0 300 50"

# A loop that looks at the last mouse event once a pass sees a quick click's
# press before its release: xdotool sends the two together.
timeout 10 xdotool key w || fail "xdotool key w"
expect "key 1177 flags 00"
timeout 10 xdotool mousemove --window "$window" 120 220 click 1 || fail "xdotool click 1"
expect "mouse 2 1 120 220"
expect "saw 2"
expect "mouse 4 0 120 220"
expect "saw 4"

# Keys that come in while the program reads none (here: it watches the mouse)
# are all kept, past the sixteen the BIOS buffer holds, and a click still gets
# through to the program while they wait.
timeout 10 xdotool key w || fail "xdotool key w"
expect "key 1177 flags 00"
burst=abcdefghijklmnopqrtuvxyz0123456789
timeout 10 xdotool type --delay 0 "$burst" || fail "xdotool type $burst"
timeout 10 xdotool mousemove --window "$window" 140 240 click 1 || fail "xdotool click 1"
expect "mouse 2 1 140 240"
expect "saw 2"
expect "mouse 4 0 140 240"
expect "saw 4"
for c in $(echo "$burst" | sed 's/./& /g'); do
  next_logged "the key $c"
  case "$got" in
    "key "??$(printf '%02X' "'$c")" flags 00") ;;
    *) fail "expected the key $c, got '$got'" ;;
  esac
done

# The click tone (on SDL's dummy audio device here).
timeout 10 xdotool key s || fail "xdotool key s"
expect "key 1F73 flags 00"
expect "tone"

# The window shows the snapshot exactly once the cursor is hidden ...
timeout 10 xdotool key F1 || fail "xdotool key F1"
expect "key 3B00 flags 00"
expect "cursor hidden"
wait_for 'xwd -silent -id "$window" -out "$work/window.xwd" && "$compare" "$work/snap.png" "$work/window.xwd" >"$work/compare.out"' ||
  fail "the window does not show the snapshot: $(cat "$work/compare.out")"

# ... and the driver's arrow over it where the pointer is.
timeout 10 xdotool key F2 mousemove --window "$window" 200 150 || fail "xdotool key F2"
expect "key 3C00 flags 00"
expect "cursor shown"
wait_for 'xwd -silent -id "$window" -out "$work/window.xwd" && "$compare" "$work/snap.png" "$work/window.xwd" cursor 200 150 >"$work/compare.out"' ||
  fail "no arrow over the snapshot at 200 150: $(cat "$work/compare.out")"

# Closing the window ends the program in order.
"$close_window" "$window" || fail "could not ask the window to close"
expect "end requested"
ended probe_pid "the probe did not end after its window was closed"
[ "$status" -eq 0 ] || fail "the probe ended with status $status"

# So do SIGTERM and SIGHUP (its terminal closed) while the program waits for
# a key in its window.
for signal in TERM HUP; do
  MIBO_SCALE=1 "$probe" "$work/$signal.log" 2>"$work/probe.err" &
  probe_pid=$!
  wait_for '[ -f "$work/$signal.log" ] && grep -q "^ready$" "$work/$signal.log"' || fail "the probe did not start again"
  kill -"$signal" "$probe_pid"
  ended probe_pid "the probe did not end on SIG$signal"
  [ "$status" -eq 0 ] || fail "the probe ended with status $status on SIG$signal"
  grep -q "^end requested$" "$work/$signal.log" || fail "SIG$signal did not end the probe in order"
done

# And so does a window destroyed from outside (as a tool does without a window
# manager): the X error asks the program to end instead of killing it.
MIBO_SCALE=1 "$probe" "$work/gone.log" 2>"$work/probe.err" &
probe_pid=$!
wait_for '[ -f "$work/gone.log" ] && grep -q "^ready$" "$work/gone.log"' || fail "the probe did not start a third time"
focus_window "$probe_pid" "the probe, the third time"
timeout 10 xdotool windowclose "$window" || fail "xdotool windowclose"
timeout 10 xdotool key --window root F2 >/dev/null 2>&1  # anything that makes the probe draw or poll
ended probe_pid "the probe did not end after its window was destroyed"
[ "$status" -eq 0 ] || fail "the probe ended with status $status after its window was destroyed: $(cat "$work/probe.err")"
grep -q "^end requested$" "$work/gone.log" || fail "a destroyed window did not end the probe in order"
echo "window test passed"
