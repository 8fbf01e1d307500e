#!/bin/sh
# The Menu program in a real window under an X server of its own (Xvfb): the
# window is titled 미보 with class mibo and an icon, and on US, French and
# German layouts, with every key pressed by its key code through XTest, the
# paths and the number typed into the registration form's and the dialer's
# plain fields arrive as typed, while the Hangul title and name, typed on the
# keys where a US keyboard has the two-set letters, give the same Johab bytes
# on every layout. Every wait is bounded; the X server and the menu are
# stopped whatever happens.
# Arguments: mibomain xkb_type PACKAGE_FOLDER. With LAYOUT_TEST_SCREEN=FILE a
# failure leaves the screen in FILE (xwd).
set -u
menu=$1
xkb_type=$2
package=$3
here=$(cd "$(dirname "$0")" && pwd)

for tool in Xvfb xdotool xprop setxkbmap iconv; do
  command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed"; exit 77; }
done

menu_pid=""
stop_programs() { [ -n "$menu_pid" ] && kill "$menu_pid" 2>/dev/null; }
show_logs() {
  [ -f "$work/menu.err" ] && sed 's/^/  stderr: /' "$work/menu.err"
  [ -n "${LAYOUT_TEST_SCREEN:-}" ] && xwd -root -silent -out "$LAYOUT_TEST_SCREEN" 2>/dev/null
}
. "$here/xvfb.sh"

LSAN_OPTIONS="suppressions=$here/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export LSAN_OPTIONS
unset MIBO_HOST MIBO_SCRIPT MIBO_MOUSE MIBO_ADAPTER MIBO_INITIAL_JUMP SDL_VIDEO_X11_WMCLASS

# -noreset: the layout set below stays when its client (setxkbmap) leaves.
start_xvfb -noreset

# Keys by key code (the places of a US keyboard), or text on the layout.
keys() { timeout 10 xdotool key --delay 30 "$@" </dev/null || fail "xdotool key $*"; sleep 0.3; }
text() { timeout 10 "$xkb_type" "$1" || fail "xkb_type $1"; sleep 0.3; }
# The form and the dialer throw away keys typed ahead when they open and at
# an Enter: each such step is given time (more than it takes under the
# sanitizers on a busy machine) before the next keys.
settle() { sleep 1.5; }
# Key codes: 36 Enter, 23 Tab, 116 Down, 114 Right, 76 F10.
# dltkd (이상) and rkskek (가나다) where a US keyboard has those letters.
HANGUL_TITLE="40 46 28 45 40"
HANGUL_NAME="27 45 39 45 26 45"

for layout in us fr de; do
  setxkbmap "$layout" || fail "setxkbmap $layout"
  setxkbmap -query | grep -q "^layout: *$layout\$" || fail "the layout is not $layout"
  drive="$work/$layout"
  mkdir -p "$drive"
  cp "$package"/mibo.def "$package"/miboback.whf "$package"/miboicon.whf "$package"/mibooptn.dat \
    "$package"/mibophon.dat "$drive"/ || fail "no package files in $package"
  (cd "$drive" && MIBO_DRIVES="C=$drive" MIBO_SCALE=1 SDL_AUDIODRIVER=dummy exec "$menu") 2>"$work/menu.err" &
  menu_pid=$!
  window=""
  wait_for 'window=$(xdotool search --pid "$menu_pid" 2>/dev/null | head -n 1); [ -n "$window" ]' ||
    fail "no window of the menu on $layout"
  if [ "$layout" = us ]; then
    props=$(xprop -id "$window" WM_CLASS _NET_WM_NAME _NET_WM_ICON | head -n 3)
    echo "$props" | grep -q '^WM_CLASS(STRING) = "mibo", "mibo"$' || fail "the window's class: $props"
    echo "$props" | grep -q '^_NET_WM_NAME(UTF8_STRING) = "미보"$' || fail "the window's title: $props"
    echo "$props" | grep -q 'Icon (64 x 64)' || fail "the window has no icon of 64 x 64: $props"
  fi
  timeout 10 xdotool windowfocus --sync "$window" || fail "the window takes no focus"
  settle

  # Register a program: the menu key, 등록, icon 1, then the three fields.
  keys 76 36
  settle
  keys 36
  settle
  keys $HANGUL_TITLE 36
  settle
  # Ctrl-Y clears the line where the layout has its Y (German: the US z).
  text 'x'
  case $layout in de) keys ctrl+52 ;; *) keys ctrl+29 ;; esac
  text 'c:\'
  keys 36
  text 'z:\usr\bin\top'
  keys 36
  settle
  keys 36
  settle
  # The dialer (the fifth command): register a name and number, then close.
  keys 76 116 116 116 116 36
  settle
  keys 23 23 114 36
  settle
  keys $HANGUL_NAME 36
  # A dead key (^ on both layouts; US has none there) gives nothing, and the
  # key after it still its own character.
  case $layout in fr) keys 34 ;; de) keys 49 ;; esac
  text '010-1234-5678'
  keys 36
  settle
  keys Escape
  settle
  # Quit: Esc, and the y of the layout.
  keys Escape
  text y
  wait_for '! kill -0 "$menu_pid" 2>/dev/null' || fail "the menu did not end on $layout"
  wait "$menu_pid"
  status=$?
  menu_pid=""
  [ "$status" -eq 119 ] || fail "the menu ended with status $status on $layout"
done

# What the US layout typed: the fields as typed, the Hangul in Johab.
for typed in 'c:\' 'z:\usr\bin\top'; do
  grep -q -a -F "$typed" "$work/us/mibo.def" || fail "mibo.def lacks $typed"
done
grep -q -a -F "010-1234-5678" "$work/us/mibophon.dat" || fail "the phone book lacks the number"
title=$(printf '이상' | iconv -f UTF-8 -t JOHAB)
name=$(printf '가나다' | iconv -f UTF-8 -t JOHAB)
grep -q -a -F "$title" "$work/us/mibo.def" || fail "mibo.def lacks the title 이상"
grep -q -a -F "$name" "$work/us/mibophon.dat" || fail "the phone book lacks the name 가나다"
# The other layouts wrote the same bytes.
for layout in fr de; do
  for file in mibo.def mibophon.dat; do
    cmp -s "$work/us/$file" "$work/$layout/$file" ||
      fail "$file typed on $layout differs from US: $(cmp "$work/us/$file" "$work/$layout/$file" 2>&1)"
  done
done
echo "layout test passed"
