#!/bin/sh
# A link handed to the Menu program that runs idle in a real window (an X
# server of the test's own): the menu, waiting for input, still looks for
# the number to dial, opens its dialer and dials it (the test modem on COM2
# gets the dial). Every wait is bounded; the X server, the menu and the modem
# are stopped whatever happens.
# Arguments: mibomain PACKAGE_DIR TEST_MODEM_PROGRAM
set -u
mibomain=$1
package=$2
modem_program=$3

menu_pid=""
modem_pid=""
stop_programs() {
  [ -n "$menu_pid" ] && kill -9 "$menu_pid" 2>/dev/null
  [ -n "$modem_pid" ] && kill "$modem_pid" 2>/dev/null && wait "$modem_pid" 2>/dev/null
}
show_logs() { [ -f "$work/menu.err" ] && sed 's/^/  menu: /' "$work/menu.err"; }
. "$(dirname "$0")/../support/window.sh"
need_tools flock

menu_drive "$package"

"$modem_program" "$work/tty" "$work/received" "$work/events" "CONNECT 1200" &
modem_pid=$!
wait_for '[ -s "$work/tty" ]' || fail "the test modem did not start"

start_xvfb
start_menu "$mibomain" "$folder" MIBO_COM2="$(cat "$work/tty")"

printf '02-123-4567\n' >"$folder/mibodial.req.part"
mv "$folder/mibodial.req.part" "$folder/mibodial.req"
wait_for '[ ! -e "$folder/mibodial.req" ]' 10 || fail "the idle menu did not take the number"
wait_for 'grep -q ATDT021234567 "$work/received" 2>/dev/null' 10 || fail "the menu took the number but did not dial it"
echo "PASS"
