#!/bin/sh
# Remakes the snapshots of the registration form and the icon editor in docs/
# from a build (default build/): the demo menu's first item being changed,
# then its icon opened in the editor with a few strokes drawn over it.
# Usage: tests/menu/update-form-snapshots.sh [BUILD_DIR]
set -e
. "$(dirname "$0")/../support/docs_snapshots.sh"
# 변 경 on item 1; in the editor a yellow line, and a circle in light magenta
# caught while its rubber band is drawn; then 취  소, Esc and the quit question.
cat >"$work/script.txt" <<'SCRIPT'
move 320 240
key F10
key Down
key Down
key Enter
key Enter
snap form.png
click left 390 215
click left 290 240
click left 390 125
press left 40 250
move 120 200
move 250 250
release left 250 250
click left 320 210
click left 390 190
press left 144 140
move 190 140
snap editor.png
release left 190 140
click left 390 60
key Esc
key Esc
key y
SCRIPT
run_menu "$build/package/demo/mibo.def"
cp "$work/form.png" "$root/docs/form.png"
cp "$work/editor.png" "$root/docs/icon-editor.png"
echo "docs/form.png and docs/icon-editor.png remade from $build"
