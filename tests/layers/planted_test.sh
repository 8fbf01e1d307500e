#!/bin/sh
# The include check on planted trees: in each folder an include that climbs a
# layer fails and is named, while an include the folder may use passes, in the
# sources and in the test tree alike. Usage: planted_test.sh CHECK_SCRIPT
check=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/mibo-layers.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
failures=0

# plant FILE INCLUDE EXPECTED [SAID]: a tree of FILE alone, including
# INCLUDE; EXPECTED is pass or fail, and a failure says SAID (by default that
# FILE may not include INCLUDE).
plant() {
  rm -rf "$work/tree"
  mkdir -p "$work/tree/$(dirname "$1")"
  printf '#include "%s"\n' "$2" >"$work/tree/$1"
  if sh "$check" "$work/tree" 2>"$work/said"; then got=pass; else got=fail; fi
  if [ "$got" != "$3" ]; then
    echo "FAILED: $1 including $2: expected $3, got $got" >&2
    failures=$((failures + 1))
  elif [ "$got" = fail ] && ! grep -q "^$1${4:-:1: .* may not include $2}" "$work/said"; then
    echo "FAILED: $1 including $2 is not named: $(cat "$work/said")" >&2
    failures=$((failures + 1))
  fi
}

# One upward include in each folder, and one it may use.
while read -r file upward allowed; do
  plant "$file" "$upward" fail
  plant "$file" "$allowed" pass
done <<'TABLE'
settings/x.cpp platform/pc.h settings/config.h
platform/x.cpp screen/graphics.h settings/config.h
launch/x.cpp menu/launch.h platform/dos.h
screen/x.cpp hangul/font.h platform/vga.h
hangul/x.cpp widgets/widgets.h screen/mouse_layer.h
widgets/x.cpp appcore/menu_state.h hangul/font.h
formats/x.cpp screen/graphics.h hangul/johab_text.h
appcore/x.cpp icons/icon_library.h widgets/widgets.h
icons/x.cpp dialer/dialer.h appcore/prompts.h
dialer/x.cpp menu/item_grid.h appcore/prompts.h
loaderpath/x.cpp setup/installer.h formats/loader_records.h
setup/x.cpp widgets/widgets.h loaderpath/loader_path.h
pathtool/x.cpp setup/installer.h loaderpath/loader_path.h
commands/x.cpp hangul/font.h formats/menu_image.h
tests/settings/x.cpp platform/dos.h settings/config.h
tests/platform/x.cpp screen/graphics.h tests/support/temp_drive.h
tests/screen/x.cpp hangul/font.h widgets/text_kit.h
tests/hangul/x.cpp widgets/widgets.h tests/support/screen_picture.h
tests/widgets/x.cpp appcore/menu_state.h tests/widgets/helper.h
tests/launch/x.cpp menu/launch.h tests/menu/menu_run.h
tests/loaderpath/x.cpp setup/installer.h hangul/johab_text.h
tests/support/x.cpp tests/dialer/dialer_run.h formats/picture.h
tests/crash/x.cpp tests/dialer/dialer_run.h menu/launch.h
TABLE

# A folder or a test folder that the table does not know fails.
plant "newroom/x.cpp" "platform/pc.h" fail ": the folder newroom has no layer"
plant "tests/newroom/x.cpp" "platform/pc.h" fail ": the test folder tests/newroom is named after no folder"

[ $failures = 0 ] && echo "every planted include was judged right"
exit $((failures != 0))
