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
# runs, the rounds of keys and the seconds watched. DOS_LAUNCH=1 measures
# only a DOS item's launch in DOSBox beside DOSBox started alone;
# MIBO_COMMAND=1 adds the installed mibo command's start.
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
# The programs' log lines go to a log of the run's own, never the user's,
# and no setting of the user's reaches them.
XDG_STATE_HOME=$work/state
HOME=$work/home
export XDG_STATE_HOME HOME
unset XDG_CONFIG_HOME XDG_DATA_HOME
mkdir -p "$HOME"
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

# The screen is the window's size, so the window (placed centred, no window
# manager) is all of it.
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.err" &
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

# DOS_LAUNCH=1: only Enter on a DOS item to the DOS program's picture in
# DOSBox, beside the same DOSBox started directly with the same program and
# settings, the same mounts and commands (bench/dos_picture.asm, RUNS runs).
if [ -n "${DOS_LAUNCH:-}" ]; then
  dosbox=$(command -v dosbox) || { echo "DOSBox is not installed (package dosbox)"; exit 1; }
  command -v nasm >/dev/null 2>&1 || { echo "nasm is not installed (package nasm)"; exit 1; }
  mkdir -p "$work/c/game" "$work/home"
  nasm -f bin -o "$work/c/game/PICTURE.COM" "$root/bench/dos_picture.asm" || exit 1
  # Item 1 starts the DOS program instead (the loader starts c:\mibo's menu).
  field $((7 + 16)) 'c:\game'
  field $((7 + 57)) 'PICTURE.COM'
  printf '[sdl]\nfullscreen=false\n[cpu]\ncycles=max\n[mixer]\nnosound=true\n[midi]\nmpu401=none\n[speaker]\npcspeaker=false\n' \
    >"$work/dosbox.conf"
  { cat "$work/dosbox.conf"
    printf '[autoexec]\r\n@echo off\r\nmount -u C >NUL\r\nmount C "%s" >NUL\r\nC:\r\ncd \\GAME\r\n' "$work/c"
    printf 'C:\\GAME\\PICTURE.COM\r\nexit\r\n'; } >"$work/direct.conf"
  HOME=$work/home MIBO_DOS_RUNNER=dosbox MIBO_DOSBOX_CONF=$work/dosbox.conf DOS_MENU_DIR=$work/c/mibo \
    DOSBOX_DIRECT_CONF=$work/direct.conf WINDOW_BARE=$build/bin/window_bare_sdl "$build/bin/window_pixels" "$dosbox" "$work/c/mibo"
  exit
fi
# MIBO_COMMAND=1: also the installed mibo command's start, as the desktop
# entry starts it, on the same drive C: (its package the build's, so nothing
# is installed on the way), installed here into a prefix of the run's own.
if [ -n "${MIBO_COMMAND:-}" ]; then
  cmake --build "$build" -j "$(nproc)" >/dev/null || exit 1
  cmake --install "$build" --prefix "$work/prefix" >/dev/null || exit 1
  MIBO_COMMAND=$work/prefix/bin/mibo
  export MIBO_COMMAND
fi
"$build/bin/window_pixels" "$build/bin/window_bare_sdl" "$work/c/mibo"
