#!/bin/sh
# Builds the system and starts the Menu program in a window on a demo drive:
# build/demo/ is drive C: with the package's files in c:\mibo, and Z: is the
# host's root, where the demo menu's programs live. What you change in the
# menu stays in build/demo/ for the next run.
set -e
cd "$(dirname "$0")"
tools/ensure-packages.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"

package=build/package
menu_dir=build/demo/mibo
mkdir -p "$menu_dir"
cp "$package/miboback.whf" "$menu_dir/"
# The other files only once, so that the demo keeps what was done in it
# (items, options, icons drawn in the icon editor, phone numbers).
[ -f "$menu_dir/miboicon.whf" ] || cp "$package/miboicon.whf" "$menu_dir/"
[ -f "$menu_dir/mibo.def" ] || cp "$package/demo/mibo.def" "$menu_dir/"
[ -f "$menu_dir/mibooptn.dat" ] || cp "$package/mibooptn.dat" "$menu_dir/"
[ -f "$menu_dir/mibophon.dat" ] || cp "$package/mibophon.dat" "$menu_dir/"

demo_root=$(cd build/demo && pwd -P)
program=$(pwd -P)/build/bin/mibomain
cd "$menu_dir"
MIBO_DRIVES="C=$demo_root;Z=/" exec "$program" "$@"
