#!/bin/sh
# Every program of the package as a user meets it on the command line:
# --help and --version with status 0, an unknown option with one line and
# status 64, a bad setting with 78, and no display with one line naming
# DISPLAY and MIBO_HOST=script and status 69 instead of an invisible window
# (the loader then ends rather than starting the menu again).
# Usage: programs_test.sh VERSION MIBO.COM PROGRAM...
set -u
version=$1
loader=$2
shift 2
# What the desktop bus and X libraries keep after SDL tried a display is not ours.
LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")/../window" && pwd)/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export LSAN_OPTIONS
base=$(mktemp -d "${TMPDIR:-/tmp}/programs_test.XXXXXX")
trap 'rm -rf "$base"' EXIT
failures=0
fail() {
  echo "FAILED: $1" >&2
  failures=$((failures + 1))
}
# A hang is the fault looked for; the guard only keeps the suite going.
guard="timeout 10"
nl='
'

mkdir -p "$base/c/mibo" "$base/run"
export MIBO_DRIVES="C=$base/c"
export MIBO_CONFIG="$base/no-such.conf"
unset MIBO_HOST MIBO_SCRIPT MIBO_SCALE MIBO_ADAPTER MIBO_FAR_HEAP
cd "$base/run"

# run PROGRAM ARGUMENT...: sets status, out and err.
run() {
  $guard "$@" </dev/null >"$base/out" 2>"$base/err"
  status=$?
  out=$(cat "$base/out")
  err=$(cat "$base/err")
}

for program in "$@"; do
  name=${program##*/}
  run "$program" --help
  [ "$status" -eq 0 ] || fail "$name --help: status $status"
  case $out in "Usage: $name"*"Exit status:"*" 64 "*) ;; *) fail "$name --help: [$out]" ;; esac
  [ -z "$err" ] || fail "$name --help wrote on standard error: [$err]"
  run "$program" --version
  [ "$status" -eq 0 ] && [ "$out" = "$name (mibo) $version" ] || fail "$name --version: $status [$out]"
  for wrong in --no-such-option -q; do
    run "$program" "$wrong"
    [ "$status" -eq 64 ] || fail "$name $wrong: status $status"
    case $err in "$name: unknown option $wrong; $name --help shows the usage") ;; *) fail "$name $wrong: [$err]" ;; esac
    [ -z "$out" ] || fail "$name $wrong wrote on standard output: [$out]"
  done
done

# Each program by its job: the ones on the PC list the settings and the
# configuration file, and check them.
for program in "$@"; do
  name=${program##*/}
  case $name in mibomain | setup | mibopath) ;; *) continue ;; esac
  run "$program" --help
  case $out in *MIBO_SCALE*"(scale)"*"the configuration file:"*" 78 "*) ;; *) fail "$name --help lacks the settings: [$out]" ;; esac
  MIBO_SCALE=3x run "$program"
  [ "$status" -eq 78 ] && [ "$err" = "$name: MIBO_SCALE=3x: not a whole number from 1 to 16" ] ||
    fail "$name with MIBO_SCALE=3x: $status [$err]"
  [ -z "$out" ] || fail "$name started with a bad setting: [$out]"
  case $name in
    mibomain | setup)
      for display in unset :9999; do
        if [ "$display" = unset ]; then
          env -u DISPLAY -u WAYLAND_DISPLAY $guard "$program" >"$base/out" 2>"$base/err" </dev/null
        else
          env -u WAYLAND_DISPLAY DISPLAY=$display $guard "$program" >"$base/out" 2>"$base/err" </dev/null
        fi
        status=$?
        err=$(cat "$base/err")
        [ "$status" -eq 69 ] || fail "$name, DISPLAY $display: status $status"
        case $err in
          *"$nl"*) fail "$name, DISPLAY $display: more than one line: [$err]" ;;
          "$name: "*DISPLAY*MIBO_HOST=script*) ;;
          *) fail "$name, DISPLAY $display: [$err]" ;;
        esac
      done ;;
  esac
done

# The Installer's argument is a directory as before, never an option.
for program in "$@"; do
  [ "${program##*/}" = setup ] || continue
  run "$program" 'relative\dir'
  [ "$status" -eq 1 ] || fail "setup with a relative directory: status $status"
  case $out in "Install directory must be a full path"*) ;; *) fail "setup relative directory: [$out]" ;; esac
done

# Numbers of the converters' options are whole and in range.
for program in "$@"; do
  case ${program##*/} in
    whf2png) run "$program" --scale 3x a.whf b.png ;;
    png2icon) run "$program" --at 0 a.whf b.png ;;
    *) continue ;;
  esac
  [ "$status" -eq 64 ] || fail "${program##*/} with a bad number: status $status [$err]"
done

# The loader with the real Menu program and no display: one run, 69.
for program in "$@"; do
  [ "${program##*/}" = mibomain ] || continue
  cp "$loader" "$base/c/mibo/mibo.com"
  cp "$program" "$base/c/mibo/mibomain.ovl"
  env -u DISPLAY -u WAYLAND_DISPLAY $guard "$base/c/mibo/mibo.com" >"$base/out" 2>"$base/err" </dev/null
  status=$?
  err=$(cat "$base/err")
  [ "$status" -eq 69 ] || fail "loader without a display: status $status"
  case $err in
    *"$nl"*) fail "loader without a display said more than one line (restarted?): [$err]" ;;
    "mibomain: no display"*) ;;
    *) fail "loader without a display: [$err]" ;;
  esac
  printf '[mibo]\nscale = 40\n' > "$base/bad.conf"
  MIBO_CONFIG="$base/bad.conf" $guard "$base/c/mibo/mibo.com" >"$base/out" 2>"$base/err" </dev/null
  status=$?
  err=$(cat "$base/err")
  [ "$status" -eq 78 ] && [ "$err" = "$base/bad.conf:2: scale = 40: not a whole number from 1 to 16" ] ||
    fail "loader with a bad file: $status [$err]"
done

[ "$failures" -eq 0 ] && echo "programs: all checks passed"
[ "$failures" -eq 0 ]
