#!/bin/sh
# Paste from the desktop into the Menu program's form in a real window under
# an X server of its own (Xvfb), the selections held by xclip: Ctrl-V in the
# title pastes CLIPBOARD (a symbol, a Hanja, Hangul; an emoji and a control
# character left out), and Shift-Insert in the program field, with CLIPBOARD
# empty, pastes PRIMARY (a path). mibo.def then holds the Johab bytes iconv
# gives. Every wait is on a condition and bounded; the X server, the menu and xclip are stopped
# whatever happens.
# mibo-menu then exports the title as the UTF-8 pasted and imports it back
# to the same bytes.
# Arguments: mibomain PACKAGE_FOLDER mibo-menu.
set -u
menu=$1
package=$2
mibo_menu=$3
here=$(cd "$(dirname "$0")" && pwd)

menu_pid=""
clip_pid=""
stop_programs() {
  [ -n "$menu_pid" ] && kill "$menu_pid" 2>/dev/null
  [ -n "$clip_pid" ] && kill "$clip_pid" 2>/dev/null
}
show_logs() { [ -f "$work/menu.err" ] && sed 's/^/  stderr: /' "$work/menu.err"; }
. "$here/../support/window.sh"
need_tools xdotool xclip xwd iconv cmp

lsan_suppressions "$here/lsan.supp"
unset MIBO_INITIAL_JUMP SDL_VIDEO_X11_WMCLASS MIBO_HANGUL_LAYOUT

start_xvfb

# A selection held by xclip in the foreground, so that it can be ended.
hold() {
  [ -n "$clip_pid" ] && kill "$clip_pid" 2>/dev/null
  xclip -quiet -selection "$1" -i "$2" 2>/dev/null &
  clip_pid=$!
  wait_for "[ \"\$(xclip -selection $1 -o 2>/dev/null | wc -c)\" -eq $(wc -c <"$2") ]" || fail "xclip holds no $1"
}

drive="$work/c"
copy_package "$package" "$drive"
(cd "$drive" && MIBO_CONFIG=/nonexistent MIBO_DRIVES="C=$drive" MIBO_SCALE=1 SDL_AUDIODRIVER=dummy exec "$menu") \
  2>"$work/menu.err" &
menu_pid=$!
focus_window "$menu_pid" "the menu"
# The desktop keeps keys typed ahead; the form throws them away when it opens
# and at an Enter, so each such step waits until it is done (settled).
first_picture "$menu_pid"

printf '☎韓 😀\a가나' >"$work/title.txt"
printf '' >"$work/empty.txt"
printf '/usr/games/nethack' >"$work/path.txt"
# Key codes: 76 F10, 36 Enter, 55 v, 118 Insert.
keys 76 36
settled "the form opens"
keys 36
settled "icon 1"
hold clipboard "$work/title.txt"
keys ctrl+55
keys 36
settled "the pasted title"
xdotool type --delay 30 'c:\' </dev/null
keys 36
hold clipboard "$work/empty.txt"
xclip -selection primary -i "$work/path.txt" 2>/dev/null || fail "xclip cannot hold PRIMARY"
keys shift+118
keys 36
settled "the pasted path"
keys 36
settled "the form closes"
keys Escape
keys y
ended menu_pid "the menu did not end"
[ "$status" -eq 119 ] || fail "the menu ended with status $status"

title=$(printf '☎韓 가나' | iconv -f UTF-8 -t JOHAB)
grep -q -a -F "$title" "$drive/mibo.def" || fail "mibo.def lacks the title ☎韓 가나 in Johab"
grep -q -a -F "/usr/games/nethack" "$drive/mibo.def" || fail "mibo.def lacks the pasted path"
# Export and import keep the symbol and the Hanja byte for byte.
cp "$drive/mibo.def" "$work/pasted.def"
MIBO_CONFIG=/nonexistent "$mibo_menu" --menu-dir "$drive" export "$work/menu.txt" ||
  fail "mibo-menu export failed"
grep -q -F '☎韓 가나' "$work/menu.txt" || fail "the export lacks the title ☎韓 가나: $(grep -i title "$work/menu.txt")"
MIBO_CONFIG=/nonexistent "$mibo_menu" --menu-dir "$drive" import "$work/menu.txt" ||
  fail "mibo-menu import failed"
cmp -s "$work/pasted.def" "$drive/mibo.def" || fail "mibo.def changed through export and import"
echo "paste test passed"
