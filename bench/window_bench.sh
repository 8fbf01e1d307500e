#!/bin/sh
# The window's figures, timed from the pixels an X server of its own (Xvfb,
# no GPU) shows, each beside the same figure of a bare SDL2 program on the
# same software surface measured in the same run (the floor), with its ratio
# and target: start to the complete desktop; a launched program's end to the
# desktop again through the loader; Right, Alt-B, F10, Esc and n to their
# complete pictures (median and worst); idle CPU; CPU with the pointer moving
# 50 times a second; peak memory. bench/window_pixels.cpp says how.
# Usage: bench/window_bench.sh [BUILD_DIR] (default: build/ when it holds the
# programs, else build-window-bench/, made here as a Release build).
# RUNS (15), KEYS (30), IDLE_SECONDS (30) and POINTER_SECONDS (10) set the
# runs, the rounds of keys and the seconds watched.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
[ $# -eq 0 ] && [ ! -x "$build/bin/window_pixels" ] && build=$root/build-window-bench

if [ ! -x "$build/bin/window_pixels" ] || [ ! -x "$build/bin/window_bare_sdl" ] ||
  [ ! -x "$build/diskette/mibomain.ovl" ] || [ ! -f "$build/package/demo/mibo.def" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DMIBO_TESTS=OFF >/dev/null || exit 1
  cmake --build "$build" --target window_bare_sdl window_pixels diskette mibo_package_data -j "$(nproc)" \
    >/dev/null || exit 1
fi
build=$(cd "$build" && pwd)
command -v Xvfb >/dev/null 2>&1 || { echo "Xvfb is not installed (package xvfb)"; exit 1; }

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

# The screen is the window's size, so the window (placed centred, no window
# manager) is all of it.
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.err" &
xvfb_pid=$!
tries=0
until [ -s "$work/display" ]; do
  tries=$((tries + 1))
  [ "$tries" -gt 100 ] && { echo "Xvfb did not start"; exit 1; }
  sleep 0.1
done
DISPLAY=":$(cat "$work/display")"
XVFB_PID=$xvfb_pid
export DISPLAY XVFB_PID
unset MIBO_HOST MIBO_SCRIPT MIBO_CONFIG
export MIBO_SCALE=1 SDL_AUDIODRIVER=dummy

# The Menu program in its package folder on a drive C: of its own, with the
# demo menu; its item 1 starts c:\job\stamp, which notes when it ends.
mkdir -p "$work/c/mibo" "$work/c/job"
cp "$build"/diskette/* "$work/c/mibo/"
def=$work/c/mibo/mibo.def
cp "$build/package/demo/mibo.def" "$def"
field() {  # offset text: the text and zeros up to the field's 41 bytes
  { printf '%s' "$2"; head -c $((41 - ${#2})) /dev/zero; } | dd of="$def" bs=1 seek="$1" conv=notrunc status=none
}
field $((7 + 16)) 'c:\job'
field $((7 + 57)) 'stamp'
ln -s "$build/bin/window_pixels" "$work/c/job/stamp"
MIBO_DRIVES="C=$work/c;Z=/"
export MIBO_DRIVES
"$build/bin/window_pixels" "$build/bin/window_bare_sdl" "$work/c/mibo"
