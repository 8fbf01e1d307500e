# Sourced by the tests that run a program in a real window: the tools they
# need (one missing skips the test), a work folder, bounded waits, an X
# server of the test's own (Xvfb), the package's files copied into a drive,
# the windows found, keys and clicks, waits on a program's window picture
# (wait_for from wait.sh), and the cleanup of all that whatever happens. The test defines
# stop_programs (ends what it started) and show_logs (what to print on a
# failure) before it sources this.
. "$(dirname "$0")/../support/x_server.sh"

# need_tools TOOL...: the test is skipped (77) when one is not installed.
need_tools() {
  for tool in "$@"; do
    command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed"; exit 77; }
  done
}
need_tools Xvfb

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

# The real window, whatever the caller's environment asks for.
unset MIBO_HOST MIBO_SCRIPT MIBO_MOUSE MIBO_ADAPTER

# lsan_suppressions FILE: SDL and the desktop bus keep a few allocations to
# the end of the process; the leak check leaves those of FILE alone.
lsan_suppressions() {
  LSAN_OPTIONS="suppressions=$1${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
  export LSAN_OPTIONS
}

# Starts the X server (with any further options) and exports its DISPLAY;
# its screen is 1024 x 768 unless xvfb_screen says otherwise (x_server.sh).
start_xvfb() {
  x_server_start "$work" "${xvfb_screen:-1024x768x24}" "$@" || fail "Xvfb did not start: $(cat "$work/xvfb.err")"
  DISPLAY=$xvfb_display
  export DISPLAY
}

# copy_package PACKAGE FOLDER: the package's five files of the user's into
# FOLDER, made when missing.
copy_package() {
  mkdir -p "$2" && cp "$1"/mibo.def "$1"/miboback.whf "$1"/miboicon.whf "$1"/mibooptn.dat "$1"/mibophon.dat "$2"/ ||
    fail "no package files in $1"
}

# menu_drive PACKAGE: drive C: ($work/c) with the package's files in
# c:\mibo (folder), Z: the host's root, as MIBO_DRIVES (exported).
menu_drive() {
  folder="$work/c/mibo"
  copy_package "$1" "$folder"
  MIBO_DRIVES="C=$work/c;Z=/"
  export MIBO_DRIVES
}

# start_menu MIBOMAIN FOLDER [VARIABLE=VALUE...]: the Menu program MIBOMAIN
# in FOLDER, in the window, with the settings given, its standard error in
# $work/menu.err; menu_pid is its pid. Returns once it holds FOLDER's lock
# (its start, the window and the fonts, may take long on a machine running
# many tests: up to 60 s, else the test fails).
start_menu() {
  menu_program=$1
  menu_folder=$2
  shift 2
  (cd "$menu_folder" && exec env SDL_AUDIODRIVER=dummy "$@" "$menu_program") 2>"$work/menu.err" &
  menu_pid=$!
  wait_for '! flock -n "$menu_folder/mibo.lck" true 2>/dev/null' 60 || fail "the running menu holds no lock on mibo.lck"
}

# ended PID_VARIABLE WHAT: waits (up to 30 s, else fails with WHAT) until the
# program whose pid the variable holds has ended; status is then its exit
# status, and the variable is empty (the cleanup has nothing left to end).
ended() {
  eval "ended_pid=\$$1"
  wait_for '! kill -0 "$ended_pid" 2>/dev/null' 30 || fail "$2"
  wait "$ended_pid"
  status=$?
  eval "$1=''"
}

# focus_window PID WHAT: waits for the window of the program PID (up to
# 30 s, else fails with "no window of WHAT"), sets window to it and gives it
# the keyboard.
focus_window() {
  window=""
  window_pid=$1
  wait_for 'window=$(xdotool search --pid "$window_pid" 2>/dev/null | head -n 1); [ -n "$window" ]' 30 ||
    fail "no window of $2"
  timeout 10 xdotool windowfocus --sync "$window" || fail "the window takes no focus"
}

# end_windows CLASSES: ends the programs of the windows of the classes (a
# regular expression), by the pids their windows give.
end_windows() {
  for w in $(xdotool search --class "$1" 2>/dev/null); do
    pid=$(xdotool getwindowpid "$w" 2>/dev/null) && kill "$pid" 2>/dev/null
  done
}

# stop_loader CLASSES: for stop_programs, the loader $loader_pid first (it
# ends once its menu has), then the programs of the windows of CLASSES (the
# menu's among them), until the loader is gone.
stop_loader() {
  [ -n "$loader_pid" ] || return 0
  loader_classes=$1
  kill "$loader_pid" 2>/dev/null
  wait_for 'end_windows "$loader_classes"; ! kill -0 "$loader_pid" 2>/dev/null' 20
}

# Keys by name or key code, each client ending only once the server has its
# keys, so that they arrive in order.
keys() { timeout 10 xdotool key --delay 30 "$@" </dev/null || fail "xdotool key $*"; }
# click X Y: the press and the release at X Y of $window, as two X events
# of separate calls.
click() {
  timeout 10 xdotool mousemove --window "$window" "$1" "$2" mousedown 1 || fail "xdotool mousedown at $1 $2"
  timeout 10 xdotool mouseup 1 || fail "xdotool mouseup at $1 $2"
}

# The lines a program writes into the log $probe_log, one at a time: $seen
# of them already read. next_logged WHAT sets got to the next one (waiting
# for it, else fails: nothing logged, expected WHAT); expect LINE checks that
# it is LINE.
next_logged() {
  wait_for '[ "$(wc -l <"$probe_log")" -gt "$seen" ]' || fail "nothing logged, expected $1"
  seen=$((seen + 1))
  got=$(sed -n "${seen}p" "$probe_log")
}
expect() {
  next_logged "'$1'"
  [ "$got" = "$1" ] || fail "expected '$1', got '$got'"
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
# first_picture PID: the window's picture once the program PID has drawn
# it, the first step's before.xwd for settled.
first_picture() {
  watched_pid=$1
  wait_for 'dump "$work/before.xwd"' || fail "no picture of the window"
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
