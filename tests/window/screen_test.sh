#!/bin/sh
# Full screen and the picture's shape under an X server with no window
# manager (Xvfb, 1920 x 1080), read back through X: Alt+Enter fills the
# screen with the picture at the largest integer scale, centred, black
# around it, and puts the window back; a click in full screen lands where it
# is shown; an EGA screen's 350 rows are spread to 4:3 (or shown square); a
# window resized by hand keeps the picture centred at a scale that fits.
# Arguments: window_probe window_compare
set -u
probe=$1
compare=$2
here=$(cd "$(dirname "$0")" && pwd)

probe_pid=""
stop_programs() { [ -n "$probe_pid" ] && kill "$probe_pid" 2>/dev/null; }
show_logs() { [ -f "$work/probe.err" ] && sed 's/^/  stderr: /' "$work/probe.err"; }
. "$here/../support/window.sh"
need_tools xdotool xwd xwininfo xprop

lsan_suppressions "$here/lsan.supp"
unset MIBO_ASPECT MIBO_FULLSCREEN MIBO_SCALE

# The script host's snapshots of the probe's screen, VGA and EGA.
printf 'snap vga.png\nkey Esc\n' >"$work/vga.script"
MIBO_HOST=script MIBO_SCRIPT="$work/vga.script" timeout 30 "$probe" "$work/script.log" ||
  fail "the probe under the script host failed"
printf 'snap ega.png\nkey Esc\n' >"$work/ega.script"
MIBO_ADAPTER=ega MIBO_HOST=script MIBO_SCRIPT="$work/ega.script" timeout 30 "$probe" "$work/script.log" ||
  fail "the EGA probe under the script host failed"

xvfb_screen=1920x1080x24
start_xvfb

# Starts the probe (with the settings given as arguments), waits for its
# window and hides the cursor so that the picture can be compared whole.
probe_log=$work/probe.log
start_probe() {
  : >"$probe_log"
  env "$@" SDL_AUDIODRIVER=dummy "$probe" "$probe_log" 2>"$work/probe.err" &
  probe_pid=$!
  seen=0
  wait_for 'grep -q "^ready$" "$probe_log"' || fail "the probe did not start ($*)"
  seen=1
  focus_window "$probe_pid" "the probe ($*)"
  timeout 10 xdotool key F1 || fail "xdotool key F1"
  expect "key 3B00 flags 00"
  expect "cursor hidden"
}

stop_probe() {
  kill "$probe_pid" 2>/dev/null
  wait "$probe_pid" 2>/dev/null
  probe_pid=""
}

# x y width height of the window, as X has it.
geometry() {
  xwininfo -id "$window" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
    /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
}

# The screen (or the window) shows the snapshot placed so.
shows() {  # what snapshot scale left top rows
  dump_of=$1 snapshot=$2 placement="$3 $4 $5 $6"
  wait_for 'xwd -silent $dump_of -out "$work/dump.xwd" &&
    "$compare" "$work/$snapshot" "$work/dump.xwd" placed $placement >"$work/compare.out"'
}

# Full screen at scale 2, centred at (320, 60), and back.
start_probe MIBO_SCALE=2
before=$(geometry)
[ "$before" = "320 60 1280 960" ] || fail "the window opened at $before"
timeout 10 xdotool key alt+Return || fail "xdotool key alt+Return"
shows -root vga.png 2 320 60 480 || fail "full screen does not show the picture centred: $(cat "$work/compare.out")"
[ "$(geometry)" = "0 0 1920 1080" ] || fail "full screen left the window at $(geometry)"
timeout 10 xdotool mousemove 520 460 click 1 || fail "xdotool click in full screen"
expect "mouse 2 1 100 200"
expect "mouse 4 0 100 200"
timeout 10 xdotool key alt+Return || fail "xdotool key alt+Return, back"
wait_for '[ "$(geometry)" = "$before" ]' || fail "the window came back at $(geometry), not $before"
shows "-id $window" vga.png 2 0 0 480 || fail "the window's picture after full screen: $(cat "$work/compare.out")"
stop_probe

# Started in full screen by the setting.
start_probe MIBO_FULLSCREEN=on
shows -root vga.png 2 320 60 480 || fail "MIBO_FULLSCREEN=on: $(cat "$work/compare.out")"
stop_probe

# A window resized by hand to an odd size: scale 1, centred.
start_probe MIBO_SCALE=1
timeout 10 xdotool windowsize --sync "$window" 1001 777 || fail "xdotool windowsize"
shows "-id $window" vga.png 1 180 148 480 || fail "the resized window: $(cat "$work/compare.out")"
stop_probe

# EGA at 4:3: the 350 rows fill 480, each once or twice; a click maps back.
start_probe MIBO_SCALE=1 MIBO_ADAPTER=ega
shows "-id $window" ega.png 1 0 0 350 || fail "the EGA picture at 4:3: $(cat "$work/compare.out")"
timeout 10 xdotool mousemove --window "$window" 100 200 click 1 || fail "xdotool click on EGA"
expect "mouse 2 1 100 145"
expect "mouse 4 0 100 145"
stop_probe

# EGA at 4:3 and scale 2 stays sharp: the same spread, every pixel doubled.
start_probe MIBO_SCALE=2 MIBO_ADAPTER=ega
shows "-id $window" ega.png 2 0 0 350 || fail "the EGA picture at scale 2: $(cat "$work/compare.out")"
stop_probe

# Square pixels: the 350 rows once each, black below.
start_probe MIBO_SCALE=1 MIBO_ADAPTER=ega MIBO_ASPECT=square
shows "-id $window" ega.png 1 0 0 480 || fail "the EGA picture square: $(cat "$work/compare.out")"
stop_probe

# The same under a window manager, where one is installed: it is asked for
# full screen and gives it.
wm_ready() {  # up to 30 s: a loaded machine starts a window manager slowly
  wait_for 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"' 30
}
if command -v openbox >/dev/null 2>&1; then
  openbox >"$work/openbox.log" 2>&1 &
  wm_pid=$!
  wm_ready || fail "openbox did not start: $(cat "$work/openbox.log")"
  start_probe MIBO_SCALE=2
  before=$(geometry)
  timeout 10 xdotool key alt+Return || fail "xdotool key alt+Return under openbox"
  shows -root vga.png 2 320 60 480 || fail "full screen under openbox: $(cat "$work/compare.out")"
  timeout 10 xdotool key alt+Return || fail "xdotool key alt+Return under openbox, back"
  wait_for '[ "$(geometry)" = "$before" ]' || fail "under openbox the window came back at $(geometry), not $before"
  stop_probe
  kill "$wm_pid" 2>/dev/null
  wait "$wm_pid" 2>/dev/null
else
  echo "no window manager installed (openbox): full screen tried without one only"
fi

# A setting that means nothing stops the start with a message.
MIBO_ASPECT=wide "$probe" "$work/bad.log" 2>"$work/bad.err" && fail "MIBO_ASPECT=wide started"
grep -q "MIBO_ASPECT" "$work/bad.err" || fail "no message for MIBO_ASPECT=wide: $(cat "$work/bad.err")"
echo "PASS"
