#!/bin/sh
# The window host's speed under an X server of its own (Xvfb, no GPU):
#  - idle CPU: the demonstration, then the Menu program with the demo menu,
#    shown and nothing happening, their CPU time (utime + stime of
#    /proc/PID/stat, all threads) over 10 s; target <= 1 %;
#  - start to the first whole screen presented (the first present once the
#    program waits for input) against a bare SDL2 program that opens a
#    640 x 480 window and presents one frame, side by side, for each of the
#    two; target <= 1.5 x.
# Usage: bench/window_bench.sh [BUILD_DIR] (default: build/ when it holds the
# programs, else build-window-bench/, made here as a Release build).
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
[ $# -eq 0 ] && [ ! -x "$build/bin/window_first_frame" ] && build=$root/build-window-bench
idle_seconds=${IDLE_SECONDS:-10}
runs=${RUNS:-20}

if [ ! -x "$build/bin/pcdemo" ] || [ ! -x "$build/bin/window_first_frame" ] ||
  [ ! -x "$build/diskette/mibomain.ovl" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DMIBO_TESTS=OFF >/dev/null || exit 1
  cmake --build "$build" --target pcdemo window_bare_sdl window_first_frame diskette -j "$(nproc)" >/dev/null ||
    exit 1
fi

build=$(cd "$build" && pwd)
work=$(mktemp -d)
xvfb_pid=""
program_pid=""
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.err" &
xvfb_pid=$!
tries=0
until [ -s "$work/display" ]; do
  tries=$((tries + 1))
  [ "$tries" -gt 100 ] && { echo "Xvfb did not start"; exit 1; }
  sleep 0.1
done
DISPLAY=":$(cat "$work/display")"
export DISPLAY
unset MIBO_HOST MIBO_SCRIPT
export MIBO_SCALE=1

# CPU ticks (user + system) the process has used so far.
cpu_ticks() {
  sed 's/^.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'
}

hz=$(getconf CLK_TCK)
# idle_cpu NAME PROGRAM...: the program shown and left alone.
idle_cpu() {
  name=$1
  shift
  "$@" >/dev/null 2>&1 &
  program_pid=$!
  sleep 2  # started and drawn
  before=$(cpu_ticks "$program_pid")
  sleep "$idle_seconds"
  after=$(cpu_ticks "$program_pid")
  kill "$program_pid"
  wait "$program_pid" 2>/dev/null
  program_pid=""
  echo "idle window ($name): $((after - before)) CPU ticks of 1/$hz s in $idle_seconds s" |
    awk -v t=$((after - before)) -v hz="$hz" -v s="$idle_seconds" \
      '{ p = 100 * t / hz / s; printf "%s = %.2f %% of one core (target at most 1 %%): %s\n", $0, p, p <= 1 ? "met" : "NOT met" }'
}

idle_cpu pcdemo "$build/bin/pcdemo"
"$build/bin/window_first_frame" "$runs" "$build/bin/window_bare_sdl" "$build/bin/pcdemo"

# The Menu program in its package directory on a drive C: of its own, with
# the demo menu (a group among four items, the background picture).
mkdir -p "$work/c/mibo"
cp "$build"/diskette/* "$work/c/mibo/"
cp "$build/package/demo/mibo.def" "$work/c/mibo/"
cd "$work/c/mibo" || exit 1
MIBO_DRIVES="C=$work/c;Z=/"
export MIBO_DRIVES
idle_cpu "menu" ./mibomain.ovl
"$build/bin/window_first_frame" "$runs" "$build/bin/window_bare_sdl" ./mibomain.ovl
