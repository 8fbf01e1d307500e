#!/bin/sh
# tel: links as the desktop hands them over, against the installed mibo on
# fresh HOME and XDG folders, the test modem on COM2: mibo --dial
# tel:+82-2-123-4567 under the script host opens the dialer and dials
# 021234567; xdg-open reaches mibo through the installed desktop entry (an X
# server of the test's own, temporary XDG folders); a link while the menu
# runs is dialed by that menu; a menu that does not take the number is said.
# Usage: dial_test.sh BUILD_DIR TEST_MODEM_PROGRAM MENU_LOCK_HOLDER
set -u
build=$1
modem_program=$2
lock_holder=$3
for tool in Xvfb xdg-open xdg-mime; do
  command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed"; exit 77; }
done
base=$(mktemp -d "${TMPDIR:-/tmp}/dial_test.XXXXXX")
base=$(cd "$base" && pwd -P)
modem_pid=""
xvfb_pid=""
menu_pid=""
lock_pid=""
cleanup() {
  for pid in $menu_pid $lock_pid $modem_pid $xvfb_pid; do kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null; done
  [ -n "${KEEP:-}" ] || rm -rf "$base"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP
. "$(dirname "$0")/../support/checks.sh"
. "$(dirname "$0")/../support/x_server.sh"
. "$(dirname "$0")/staged.sh"

# wait_for CONDITION SECONDS: checked every 50 ms.
wait_for() {
  tries=0
  until eval "$1"; do
    tries=$((tries + 1))
    [ "$tries" -gt $(($2 * 20)) ] && return 1
    sleep 0.05
  done
}

stage_install "$build" /opt/mibo
new_user

"$modem_program" "$base/tty" "$base/received" "$base/events" "CONNECT 1200" &
modem_pid=$!
wait_for '[ -s "$base/tty" ]' 10 || { echo "FAILED: the test modem did not start" >&2; exit 1; }
tty=$(cat "$base/tty")

# The script host with the user's folders; the script text $1, the command after it.
run_env() {
  printf "$1" > "$base/script.txt"
  rm -f "$base/script.txt.pos"
  shift
  env -u MIBO_DRIVES -u MIBO_CONFIG -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION -u GNOME_DESKTOP_SESSION_ID \
    -u KDE_FULL_SESSION HOME="$home" XDG_DATA_HOME="$data" XDG_CONFIG_HOME="$config" XDG_STATE_HOME="$state" \
    PATH="$prefix/bin:$PATH" MIBO_COM2="$tty" MIBO_HOST=script MIBO_SCRIPT="$base/script.txt" "$@"
}

# Steps that change nothing while the dialer dials; the add question answered
# no, the dialer closed, the menu quit.
padding=$(i=0; while [ $i -lt 300 ]; do printf 'move 5 5\\n'; i=$((i + 1)); done)
after_dial="${padding}key n\nkey Esc\nkey Esc\nkey y\n"
quit='key Esc\nkey y\n'

output=$(run_env "key n\nmove 320 240\n$quit" mibo 2>&1)
expect "first start's status ($output)" 0 $?

# mibo --dial: the menu starts on the number and dials it.
output=$(run_env "$after_dial" mibo --dial tel:+82-2-123-4567 2>&1)
expect "mibo --dial's status ($output)" 0 $?
[ -e "$pc/mibodial.req" ] && fail "the request is still there after the menu ran"
log=$(env XDG_STATE_HOME="$state" "$prefix/bin/mibo-phone" log)
case $log in *"	+82-2-123-4567	ATDT021234567	CONNECT 1200"*) ;; *) fail "no call in mibo-phone log: [$log]" ;; esac
output=$(run_env "" mibo --dial tel:1234 2>&1)
expect "status of a local number without context" 64 $?
case $output in *"phone-context"*) ;; *) fail "the refusal does not say why: $output" ;; esac

# xdg-open: the desktop entry declares the tel: scheme; the link reaches mibo.
x_server_start "$base" 640x480x24 || fail "Xvfb did not start: $(cat "$base/xvfb.err")"
mkdir -p "$data/applications"
cp "$prefix/share/applications/mibo.desktop" "$data/applications/"
grep -q '^MimeType=.*x-scheme-handler/tel;' "$data/applications/mibo.desktop" || fail "the desktop entry declares no tel: scheme"
run_env "" xdg-mime default mibo.desktop x-scheme-handler/tel
expect "the tel: handler" mibo.desktop "$(run_env "" xdg-mime query default x-scheme-handler/tel)"
output=$(DISPLAY=$xvfb_display run_env "$after_dial" xdg-open tel:+82-2-123-4567 2>&1)
expect "xdg-open's status ($output)" 0 $?
expect "calls after xdg-open" 2 "$(grep -c 'ATDT021234567	CONNECT 1200' "$state/mibo/calls.log")"

# A link while the menu runs: the menu opens its dialer and hangs up (the
# modem, in command mode, gives no OK to the escape, so the dialer waits on
# the line); meanwhile mibo --dial hands over a number, which that dialer dials.
escapes() { grep -o '+++' "$base/received" | wc -l; }
before=$(escapes)
run_env "key F10\nkey Down\nkey Down\nkey Down\nkey Down\nkey Enter\nkey Tab\nkey Tab\nkey Right\nkey Right\nkey Right\nkey Right\nkey Enter\n$after_dial" \
  mibo >"$base/menu.out" 2>&1 &
menu_pid=$!
wait_for '[ "$(escapes)" -gt "$before" ]' 30 || fail "the running menu's dialer did not hang up"
output=$(env -u MIBO_DRIVES -u MIBO_CONFIG HOME="$home" XDG_DATA_HOME="$data" XDG_CONFIG_HOME="$config" \
  "$prefix/bin/mibo" --dial tel:+82-2-123-9999 2>&1)
expect "status of a link while the menu runs ($output)" 0 $?
case $output in *"the running menu dials +82-2-123-9999"*) ;; *) fail "no word of the running menu: $output" ;; esac
wait "$menu_pid"
expect "the running menu's status ($(cat "$base/menu.out"))" 0 $?
menu_pid=""
grep -q '+82-2-123-9999	ATDT021239999	CONNECT 1200' "$state/mibo/calls.log" || fail "the running menu did not dial the link"

# A menu that holds the lock but does not take the number: said, nothing left behind.
"$lock_holder" "$pc/mibo.lck" >"$base/held" &
lock_pid=$!
wait_for '[ -s "$base/held" ]' 10 || fail "the menu's lock could not be held"
output=$(env -u MIBO_DRIVES -u MIBO_CONFIG HOME="$home" XDG_DATA_HOME="$data" XDG_CONFIG_HOME="$config" \
  "$prefix/bin/mibo" --dial 02-555-0000 2>&1)
expect "status when the menu does not take the number" 1 $?
case $output in *"did not take 02-555-0000"*) ;; *) fail "the refusal is unclear: $output" ;; esac
[ -e "$pc/mibodial.req" ] && fail "the request was left behind"

kill "$modem_pid"
wait "$modem_pid"
modem_pid=""
expect "dials of the test modem" 3 "$(grep -c '^dial ATDT0212[3-9]*.* CONNECT 1200$' "$base/events")"
[ "$failures" -eq 0 ] || exit 1
