#!/bin/sh
# The real Menu program in a window (under an X server of its own) holds the
# lock of its folder: mibo-menu and mibo-phone refuse to write while it runs,
# and write again once it has been killed. Every wait is bounded; the X server
# and the menu are stopped whatever happens.
# Arguments: mibomain mibo-menu mibo-phone PACKAGE_DIR
set -u
mibomain=$1
menu_tool=$2
phone_tool=$3
package=$4

menu_pid=""
stop_programs() { [ -n "$menu_pid" ] && kill -9 "$menu_pid" 2>/dev/null; }
show_logs() { [ -f "$work/menu.err" ] && sed 's/^/  menu: /' "$work/menu.err"; }
. "$(dirname "$0")/../support/window.sh"
need_tools flock

menu_drive "$package"

start_xvfb

start_menu "$mibomain" "$folder"

before=$(cksum <"$folder/mibo.def")
"$menu_tool" --menu-dir "$folder" add --title x --workdir 'C:\' --program x 2>"$work/err" && fail "mibo-menu wrote beside the running menu"
grep -q "a Menu program is running on $folder" "$work/err" || fail "mibo-menu said: $(cat "$work/err")"
"$phone_tool" --menu-dir "$folder" add 홍길동 1234 2>"$work/err" && fail "mibo-phone wrote beside the running menu"
grep -q "a Menu program is running" "$work/err" || fail "mibo-phone said: $(cat "$work/err")"
[ "$(cksum <"$folder/mibo.def")" = "$before" ] || fail "mibo.def changed under the running menu"
"$menu_tool" --menu-dir "$folder" list >/dev/null || fail "list refused beside the running menu"

kill -9 "$menu_pid"
wait "$menu_pid" 2>/dev/null
menu_pid=""
"$menu_tool" --menu-dir "$folder" add --title x --workdir 'C:\' --program x >/dev/null || fail "mibo-menu refused after the menu was killed"
"$phone_tool" --menu-dir "$folder" add 홍길동 1234 || fail "mibo-phone refused after the menu was killed"
echo "PASS"
