#!/bin/sh
# Remakes the snapshots of the Menu program's main screens in docs/ from a
# build (default build/): the demo menu, a group, the pop-up, the open menu
# bar, and 20 items in each of the four frame styles.
# Usage: tests/menu/update-docs-snapshots.sh [BUILD_DIR]
set -e
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Runs the menu on a fresh drive with the given mibo.def and script.
run_menu() {
  rm -rf "$work/c" && mkdir -p "$work/c"
  cp "$build/package/miboback.whf" "$build/package/miboicon.whf" "$build/package/mibooptn.dat" "$work/c/"
  cp "$1" "$work/c/mibo.def"
  printf '%b' "$2" >"$work/script.txt"
  (cd "$work/c" && MIBO_HOST=script MIBO_SCRIPT="$work/script.txt" MIBO_DRIVES="C=$work/c;Z=/" \
    "$build/bin/mibomain" >/dev/null) || [ $? -eq 119 ]
}

demo="$build/package/demo/mibo.def"
"$root/tests/menu/make-twenty-items.sh" "$build/package" "$work/twenty.def"

run_menu "$demo" 'snap desktop.png\nkey Right\nkey Right\nkey Right\nkey Enter\nsnap group.png\nkey Esc\nclick right 400 300\nsnap popup.png\nkey Esc\nkey Alt-C\nkey F10\nkey F10\nkey Right\nsnap bar.png\nkey Esc\nkey Esc\nkey y\n'
run_menu "$work/twenty.def" 'snap style-3.png\nkey Alt-B\nsnap style-0.png\nkey Alt-B\nsnap style-1.png\nkey Alt-B\nsnap style-2.png\nkey Alt-B\nkey Esc\nkey y\n'

for name in desktop group popup bar style-0 style-1 style-2 style-3; do
  cp "$work/$name.png" "$root/docs/menu-$name.png"
done
echo "docs/menu-*.png remade from $build"
