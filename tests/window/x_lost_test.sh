#!/bin/sh
# The X server killed under the Menu program's window: the program must end
# in order by itself (bounded wait), write back what it keeps to the end (the
# click sound, toggled with F8 before the kill), end with the quit's status,
# say so on standard error and make the loader's host-end mark, so that the
# loader does not start it again on a display that is gone.
# Arguments: mibomain
set -u
menu=$1
here=$(cd "$(dirname "$0")" && pwd)

menu_pid=""
stop_programs() { [ -n "$menu_pid" ] && kill -9 "$menu_pid" 2>/dev/null; }
show_logs() { [ -f "$work/err" ] && sed 's/^/  stderr: /' "$work/err"; }
. "$here/../support/window.sh"
need_tools xdotool xwd cmp

byte() { od -An -tu1 -j"$2" -N1 "$1" | tr -d ' '; }

# A package: a blank background picture and an icon library of 64 x 64 icons.
mkdir "$work/c"
head -c 65039 /dev/zero >"$work/c/miboback.whf"
{ head -c 11 /dev/zero; printf '\100\100'; head -c $((2 + 30 * 2048)) /dev/zero; } >"$work/c/miboicon.whf"

start_xvfb
# All the more allocations kept to the end when the lost display leaves
# SDL's own end undone.
lsan_suppressions "$here/lsan.supp"

(cd "$work/c" && exec env MIBO_DRIVES="C=$work/c" MIBO_SCALE=1 SDL_AUDIODRIVER=dummy \
  MIBO_HOST_END_MARK="$work/host-ended" "$menu" >"$work/out" 2>"$work/err") &
menu_pid=$!
watched_pid=$menu_pid
window=""
wait_for '[ -f "$work/c/mibo.def" ] && window=$(xdotool search --pid "$menu_pid" 2>/dev/null | head -n 1) &&
  [ -n "$window" ]' || fail "the menu did not start"
# The desktop drawn, waiting for keys.
asleep=0
wait_for held_still 30 || fail "the desktop did not hold still"
mv "$work/now.xwd" "$work/before.xwd"
[ "$(byte "$work/c/mibo.def" 6)" = 0 ] || fail "the click sound is on before F8"
# F8 shows nothing: the command menu opened and closed after it shows that
# the program has taken it.
timeout 10 xdotool key F8 F10 || fail "xdotool key F8 F10"
settled "the command menu opens"
timeout 10 xdotool key Escape || fail "xdotool key Escape"
settled "the command menu closes"

kill -9 "$xvfb_pid"
wait "$xvfb_pid" 2>/dev/null
xvfb_pid=""
ended menu_pid "the menu did not end after the X server went"
[ "$status" = 119 ] || fail "status $status, expected the quit's 119"
[ "$(byte "$work/c/mibo.def" 6)" = 1 ] || fail "the click sound was not written back"
grep -q "connection to the X server was lost" "$work/err" || fail "nothing said on standard error"
[ -e "$work/host-ended" ] || fail "no host-end mark for the loader"
echo "PASS"
