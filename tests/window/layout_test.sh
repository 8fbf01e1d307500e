#!/bin/sh
# The Menu program in a real window under an X server of its own (Xvfb) on
# one keyboard layout (us, fr or de): with every key pressed by its key code
# through XTest, the paths and the number typed into the registration form's
# and the dialer's plain fields arrive as typed, while the Hangul title and
# name, typed on the keys where a US keyboard has the two-set letters, give
# the same Johab bytes: the menu and the phone book come out byte for byte as
# the same steps make them under the script host. On US the window is also
# titled 미보 with class mibo and an icon. Every wait is on a condition and
# bounded; the X server and the menu are stopped whatever happens.
# Arguments: mibomain xkb_type PACKAGE_FOLDER LAYOUT. With
# LAYOUT_TEST_SCREEN=FILE a failure leaves the screen in FILE (xwd).
set -u
menu=$1
xkb_type=$2
package=$3
layout=$4
here=$(cd "$(dirname "$0")" && pwd)

menu_pid=""
stop_programs() { [ -n "$menu_pid" ] && kill "$menu_pid" 2>/dev/null; }
show_logs() {
  [ -f "$work/menu.err" ] && sed 's/^/  stderr: /' "$work/menu.err"
  [ -n "${LAYOUT_TEST_SCREEN:-}" ] && xwd -root -silent -out "$LAYOUT_TEST_SCREEN" 2>/dev/null
}
. "$here/../support/window.sh"
need_tools xdotool xprop xwd setxkbmap iconv cmp

lsan_suppressions "$here/lsan.supp"
unset MIBO_INITIAL_JUMP SDL_VIDEO_X11_WMCLASS

# The same steps under the script host, on a copy of the package: the files
# every layout must come out with.
copy_package "$package" "$work/script"
cat >"$work/steps.script" <<'EOF'
key F10
key Enter
key Enter
type dltkd
key Enter
type x
key Ctrl-Y
type c:\
key Enter
type z:\usr\bin\top
key Enter
key Enter
key F10
key Down
key Down
key Down
key Down
key Enter
key Tab
key Tab
key Right
key Enter
type rkskek
key Enter
type 010-1234-5678
key Enter
key Esc
key Esc
type y
EOF
(cd "$work/script" && MIBO_DRIVES="C=$work/script" MIBO_HOST=script MIBO_SCRIPT="$work/steps.script" \
  SDL_AUDIODRIVER=dummy timeout 60 "$menu") >/dev/null 2>"$work/menu.err"
[ $? -eq 119 ] || fail "the steps under the script host did not end with the quit"
# What the steps typed: the fields as typed, the Hangul in Johab.
for typed in 'c:\' 'z:\usr\bin\top'; do
  grep -q -a -F "$typed" "$work/script/mibo.def" || fail "mibo.def lacks $typed"
done
grep -q -a -F "010-1234-5678" "$work/script/mibophon.dat" || fail "the phone book lacks the number"
title=$(printf '이상' | iconv -f UTF-8 -t JOHAB)
name=$(printf '가나다' | iconv -f UTF-8 -t JOHAB)
grep -q -a -F "$title" "$work/script/mibo.def" || fail "mibo.def lacks the title 이상"
grep -q -a -F "$name" "$work/script/mibophon.dat" || fail "the phone book lacks the name 가나다"

# The server does not reset (x_server.sh), so the layout set below stays when its
# client (setxkbmap) leaves.
start_xvfb

# Keys by key code (the places of a US keyboard), or text on the layout;
# each client ends only once the server has its keys, so they arrive in order.
text() { timeout 10 "$xkb_type" "$1" || fail "xkb_type $1"; }
# The form and the dialer throw away keys typed ahead when they open and at
# an Enter: each such step waits until the window shows that it is done
# (settled).
# Key codes: 36 Enter, 23 Tab, 116 Down, 114 Right, 76 F10.
# dltkd (이상) and rkskek (가나다) where a US keyboard has those letters.
HANGUL_TITLE="40 46 28 45 40"
HANGUL_NAME="27 45 39 45 26 45"

setxkbmap "$layout" || fail "setxkbmap $layout"
setxkbmap -query | grep -q "^layout: *$layout\$" || fail "the layout is not $layout"
drive="$work/$layout"
copy_package "$package" "$drive"
(cd "$drive" && MIBO_DRIVES="C=$drive" MIBO_SCALE=1 SDL_AUDIODRIVER=dummy exec "$menu") 2>"$work/menu.err" &
menu_pid=$!
focus_window "$menu_pid" "the menu on $layout"
if [ "$layout" = us ]; then
  props=$(xprop -id "$window" WM_CLASS _NET_WM_NAME _NET_WM_ICON | head -n 3)
  echo "$props" | grep -q '^WM_CLASS(STRING) = "mibo", "mibo"$' || fail "the window's class: $props"
  echo "$props" | grep -q '^_NET_WM_NAME(UTF8_STRING) = "미보"$' || fail "the window's title: $props"
  echo "$props" | grep -q 'Icon (64 x 64)' || fail "the window has no icon of 64 x 64: $props"
fi
# The desktop keeps the keys typed ahead: its picture is the step's start.
first_picture "$menu_pid"

# Register a program: the menu key, 등록, icon 1, then the three fields.
keys 76 36
settled "the form opens"
keys 36
settled "icon 1"
keys $HANGUL_TITLE 36
settled "the title"
# Ctrl-Y clears the line where the layout has its Y (German: the US z).
text 'x'
case $layout in de) keys ctrl+52 ;; *) keys ctrl+29 ;; esac
text 'c:\'
keys 36
text 'z:\usr\bin\top'
keys 36
settled "the paths"
keys 36
settled "the form closes"
# The dialer (the fifth command): register a name and number, then close.
keys 76 116 116 116 116 36
settled "the dialer opens"
keys 23 23 114 36
settled "the entry's name"
keys $HANGUL_NAME 36
# A dead key (^ on both layouts; US has none there) gives nothing, and the
# key after it still its own character.
case $layout in fr) keys 34 ;; de) keys 49 ;; esac
text '010-1234-5678'
keys 36
settled "the entry's number"
keys Escape
settled "the dialer closes"
# Quit: Esc, and the y of the layout.
keys Escape
text y
ended menu_pid "the menu did not end on $layout"
[ "$status" -eq 119 ] || fail "the menu ended with status $status on $layout"

for file in mibo.def mibophon.dat; do
  cmp -s "$work/script/$file" "$drive/$file" ||
    fail "$file typed on $layout differs from the script host's: $(cmp "$work/script/$file" "$drive/$file" 2>&1)"
done
echo "layout test passed ($layout)"
