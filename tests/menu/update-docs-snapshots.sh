#!/bin/sh
# Remakes the snapshots of the Menu program's main screens in docs/ from a
# build (default build/): the demo menu, a group, the pop-up, the open menu
# bar, and 20 items in each of the four frame styles.
# Usage: tests/menu/update-docs-snapshots.sh [BUILD_DIR]
set -e
. "$(dirname "$0")/../support/docs_snapshots.sh"

demo="$build/package/demo/mibo.def"
"$root/tests/menu/make-twenty-items.sh" "$build/package" "$work/twenty.def"

printf '%b' 'snap desktop.png\nkey Right\nkey Right\nkey Right\nkey Enter\nsnap group.png\nkey Esc\nclick right 400 300\nsnap popup.png\nkey Esc\nkey Alt-C\nkey F10\nkey F10\nkey Right\nsnap bar.png\nkey Esc\nkey Esc\nkey y\n' >"$work/script.txt"
run_menu "$demo"
printf '%b' 'snap style-3.png\nkey Alt-B\nsnap style-0.png\nkey Alt-B\nsnap style-1.png\nkey Alt-B\nsnap style-2.png\nkey Alt-B\nkey Esc\nkey y\n' >"$work/script.txt"
run_menu "$work/twenty.def"

for name in desktop group popup bar style-0 style-1 style-2 style-3; do
  cp "$work/$name.png" "$root/docs/menu-$name.png"
done
echo "docs/menu-*.png remade from $build"
