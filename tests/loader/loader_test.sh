#!/bin/sh
# Runs the built loader on temporary drives with a stand-in menu program that
# counts its runs, notes its working folder and ends with the statuses listed
# in MENU_STATUSES, one a run ("h1": status 1 after making the mark the
# platform makes when its host ends the program by itself, a window that could
# not open). The stand-in hands --resolve-dos-path on to the real Menu
# program, which finds the record's name on the drives of the settings.
# Usage: loader_test.sh MIBO.COM MIBOPATH MIBOMAIN
set -u
loader=$1
mibopath=$2
export RESOLVER=$3
base=$(mktemp -d "${TMPDIR:-/tmp}/loader_test.XXXXXX")
base=$(cd "$base" && pwd -P)
trap 'rm -rf "$base"' EXIT
failures=0
nl='
'

fail() {
  echo "FAILED: $1" >&2
  failures=$((failures + 1))
}

expect() {  # what, expected, actual
  [ "$2" = "$3" ] || fail "$1: expected [$2], got [$3]"
}

# The stand-in menu program, as the package holds it (in any case).
make_menu() {
  mkdir -p "$(dirname "$1")"
  cat > "$1" <<'MENU'
#!/bin/sh
case ${1-} in --resolve-dos-path) exec "$RESOLVER" "$@" ;; esac
runs=$(( $(cat "$MENU_LOG/runs" 2>/dev/null || echo 0) + 1 ))
echo "$runs" > "$MENU_LOG/runs"
pwd -P >> "$MENU_LOG/folders"
set -- $MENU_STATUSES
eval "status=\${$runs:-119}"
case $status in h*) : > "$MIBO_HOST_END_MARK"; status=${status#h} ;; esac
if [ "$status" = w ]; then  # waits for a signal, notes it and ends in order
  trap 'echo TERM >>"$MENU_LOG/signals"; exit 119' TERM
  trap 'echo HUP >>"$MENU_LOG/signals"; exit 119' HUP
  : >"$MENU_LOG/waiting"
  while :; do sleep 1 & wait $!; done
fi
exit "$status"
MENU
  chmod +x "$1"
}

# Runs the loader at $1 from folder $2 with statuses $3 (and the argument $4
# when given); sets status, runs,
# folders (one line each run) and message (its standard error).
run_loader() {
  rm -f "$base/runs" "$base/folders"
  message=$(cd "$2" && MENU_LOG=$base MENU_STATUSES=$3 "$1" ${4+"$4"} 2>&1 >/dev/null)
  status=$?
  runs=$(cat "$base/runs" 2>/dev/null || echo 0)
  folders=$(sort -u "$base/folders" 2>/dev/null)
}

# mibopath in folder $1 with the answer $2.
set_path() {
  (cd "$1" && printf '%s\n' "$2" | "$mibopath" >/dev/null)
}

export MIBO_DRIVES="C=$base/c;D=$base/d/"
export MIBO_CONFIG="$base/no-such.conf"
mkdir -p "$base/c/MIBO" "$base/d" "$base/elsewhere"
cp "$loader" "$base/c/MIBO/mibo.com"
make_menu "$base/c/MIBO/MiboMain.ovl"

# The first record (c:\mibo\mibomain.ovl) found without regard to case; the
# menu runs in its own folder whatever folder the loader was started from.
run_loader "$base/c/MIBO/mibo.com" "$base/elsewhere" "5 1 20 9 119"
expect "restarts until 119" 5 "$runs"
expect "status after 119" 0 "$status"
expect "menu's folder" "$base/c/MIBO" "$folders"

run_loader "$base/c/MIBO/mibo.com" "$base/elsewhere" "20 0 5"
expect "stops on 0" 2 "$runs"
[ "$status" -ne 0 ] || fail "status after 0 should not be 0"

# A menu that crashed, was killed or could not be executed is not started
# again: the loader ends with its status and says so.
for crash in 21 126 127 130 139; do
  run_loader "$base/c/MIBO/mibo.com" "$base/elsewhere" "4 $crash 119"
  expect "stops after status $crash" 2 "$runs"
  expect "status after $crash" "$crash" "$status"
  case $message in
    *"ended abnormally (status $crash)"*) ;;
    *) fail "message after status $crash: [$message]" ;;
  esac
done

# A menu whose host could not start (no window) would fail in every run: the
# loader stops with its status instead of starting it for ever, also when
# the menu says so only by a status of sysexits.h (usage, no display, a bad
# setting), or a data file it could not write (74).
for stop in h1 64 69 74 78; do
  run_loader "$base/c/MIBO/mibo.com" "$base/elsewhere" "4 $stop 119"
  expect "stops after status $stop" 2 "$runs"
  expect "status after $stop" "${stop#h}" "$status"
  case $message in *abnormally*) fail "message after status $stop: [$message]" ;; esac
done

# The options, answered before anything else.
message=$("$base/c/MIBO/mibo.com" --help 2>&1)
expect "--help status" 0 "$?"
case $message in *"Usage: mibo.com"*"Exit status:"*78*) ;; *) fail "--help text: [$message]" ;; esac
message=$("$base/c/MIBO/mibo.com" --version 2>&1)
expect "--version status" 0 "$?"
case $message in "mibo.com (mibo) "[0-9]*.[0-9]*) ;; *) fail "--version text: [$message]" ;; esac
for argument in --frobnicate -x stray; do
  run_loader "$base/c/MIBO/mibo.com" "$base/elsewhere" "119" "$argument"
  expect "$argument: status" 64 "$status"
  expect "$argument: no run" 0 "$runs"
  expect "$argument: one line" 1 "$(printf '%s\n' "$message" | wc -l)"
done

# Without MIBO_DRIVES the drives of the configuration file are the map: the
# record's c:\mibo is found on the file's C:, not on the default one.
mkdir -p "$base/filec/MIBO"
cp "$loader" "$base/filec/MIBO/mibo.com"
make_menu "$base/filec/MIBO/mibomain.ovl"
printf '[drives]\nc = %s\n' "$base/filec" > "$base/mibo.conf"
(
  unset MIBO_DRIVES
  export MIBO_CONFIG="$base/mibo.conf"
  run_loader "$base/filec/MIBO/mibo.com" "$base/elsewhere" "3 119"
  expect "file's map: runs" 2 "$runs"
  expect "file's map: folder" "$base/filec/MIBO" "$folders"
  expect "file's map: status" 0 "$status"
  [ "$failures" -eq 0 ]
) || failures=$((failures + 1))

# A bad line in it: the loader ends with the line's message and 78, and no
# menu runs.
printf '[drives]\nc = %s/none\n' "$base" > "$base/bad.conf"
MIBO_CONFIG="$base/bad.conf" run_loader "$base/c/MIBO/mibo.com" "$base/elsewhere" "119"
expect "bad file: status" 78 "$status"
expect "bad file: no run" 0 "$runs"
case $message in "$base/bad.conf:2: c = $base/none: no such folder") ;; *) fail "bad file message: [$message]" ;; esac

# A long record, then a shorter one: the old tail stays behind the line feed
# and the loader still finds the package in its new place.
long_answer='d:\packages\the_menu_moved_here'
set_path "$base/c/MIBO" "$long_answer" || fail "mibopath with the long answer"
old_record=$(dd if="$base/c/MIBO/mibo.com" bs=1 skip=425 count=46 2>/dev/null)
expect "long record" "$long_answer\\mibomain.ovl " "$old_record"
make_menu "$base/d/Pk/mibomain.ovl"
set_path "$base/c/MIBO" 'D:\pk' || fail "mibopath with the short answer"
record=$(dd if="$base/c/MIBO/mibo.com" bs=1 skip=425 count=46 2>/dev/null)
# 20 bytes of new record, then the old one's from its 21st byte on.
expect "short record and old tail" 'D:\pk\mibomain.ovl '"$nl"'_moved_here\mibomain.ovl ' "$record"
run_loader "$base/c/MIBO/mibo.com" "$base/elsewhere" "119"
expect "moved package runs" 1 "$runs"
expect "moved package's folder" "$base/d/Pk" "$folders"

# A record without a drive, written by hand (the Path tool refuses one): the
# root of the drive the loader starts on.
make_menu "$base/d/MIBOMAIN.OVL"
printf '\\mibomain.ovl \n' | dd of="$base/c/MIBO/mibo.com" bs=1 seek=425 conv=notrunc 2>/dev/null
mkdir -p "$base/d/Pk/Sub"
run_loader "$base/c/MIBO/mibo.com" "$base/d/Pk/Sub" "119"
expect "drive-less record" "$base/d" "$folders"

# A record naming a file that is not there: a message, a non-zero status and
# no menu run.
set_path "$base/c/MIBO" 'd:\nothere' || fail "mibopath with a missing folder"
run_loader "$base/c/MIBO/mibo.com" "$base/elsewhere" "119"
expect "missing: no run" 0 "$runs"
[ "$status" -ne 0 ] || fail "missing menu program gave status 0"
case $message in
  *'d:\nothere\mibomain.ovl is not there'*) ;;
  *) fail "missing menu program message: [$message]" ;;
esac

# An unmapped drive.
set_path "$base/c/MIBO" 'q:\mibo' || fail "mibopath with drive q:"
run_loader "$base/c/MIBO/mibo.com" "$base/elsewhere" "119"
[ "$status" -ne 0 ] || fail "unmapped drive gave status 0"
case $message in *'drive Q:'*) ;; *) fail "unmapped drive message: [$message]" ;; esac

# A loader cut short (a copy that did not finish, a full disk): anywhere
# after its first line (every byte up to its body, some in the body), even at
# a line end, it runs no menu and says so.
size=$(wc -c <"$loader")
loop_at=$(grep -b -o '^while :; do' "$loader" | head -n 1 | cut -d: -f1)
first_line=$(head -n 1 "$loader" | wc -c)
cuts="600 $loop_at $((size - 2))"
at=$first_line
while [ "$at" -lt 520 ]; do cuts="$cuts $at"; at=$((at + 1)); done
for cut in $cuts; do
  head -c "$cut" "$loader" >"$base/c/MIBO/mibo.com"
  [ "$cut" -le 512 ] || set_path "$base/c/MIBO" 'c:\mibo' 2>/dev/null
  run_loader "$base/c/MIBO/mibo.com" "$base/elsewhere" "119"
  expect "cut at $cut: no run" 0 "$runs"
  expect "cut at $cut: status" 1 "$status"
  case $message in *"mibo.com is damaged"*) ;; *) fail "cut at $cut: message [$message]" ;; esac
done

# SIGTERM and SIGHUP to the loader go on to the menu, which ends in order;
# then the loader ends with 1 and starts nothing again.
cp "$loader" "$base/c/MIBO/mibo.com"
set_path "$base/c/MIBO" 'c:\mibo'
for signal in TERM HUP; do
  rm -f "$base/runs" "$base/signals" "$base/waiting"
  (cd "$base/elsewhere" && MENU_LOG=$base MENU_STATUSES="w 119" exec "$base/c/MIBO/mibo.com") 2>/dev/null &
  loader_pid=$!
  tries=0
  while [ ! -e "$base/waiting" ] && [ "$tries" -lt 1000 ]; do sleep 0.01; tries=$((tries + 1)); done
  kill -"$signal" "$loader_pid"
  wait "$loader_pid"
  status=$?
  expect "SIG$signal: the loader's status" 1 "$status"
  expect "SIG$signal: the menu got" "$signal" "$(cat "$base/signals" 2>/dev/null)"
  expect "SIG$signal: runs" 1 "$(cat "$base/runs" 2>/dev/null)"
done

[ "$failures" -eq 0 ] && echo "loader: all checks passed"
[ "$failures" -eq 0 ]
