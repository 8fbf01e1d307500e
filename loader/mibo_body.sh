# The loader's body. The path record is the first line from byte 425:
# the directory, a backslash, "mibomain.ovl", a blank and a line feed; an
# older, longer record may have left its tail behind the line feed.
# The DOS name in the record becomes a host path by the platform's own drive
# map (MIBO_DRIVES, the [drives] of mibo.conf, or the user's own PC): the
# Menu program beside the loader is asked for it (--resolve-dos-path), so no
# second reading of the settings lives here.
# Every name starts with mibo_, since the body runs in the loader's own shell.

mibo_self=$0
mibo_nl='
'
# Statuses of sysexits.h a program of the package ends with when it cannot
# start: a wrong argument, no display, a bad setting.
mibo_usage=64
mibo_unavailable=69
mibo_config=78
mibo_ioerr=74  # a data file could not be written; the menu has said which
mibo_busy=75   # a command was changing the data files; the menu has said so

# A line on standard error, and with the time in the programs' log,
# $XDG_STATE_HOME/mibo/mibo.log (~/.local/state/mibo/mibo.log), as the
# programs of the package keep theirs (they also keep it to its bound).
mibo_say() {
  printf '%s\n' "$1" >&2
  case ${XDG_STATE_HOME-} in
    /*) mibo_log=$XDG_STATE_HOME/mibo ;;
    *) mibo_log=${HOME:+$HOME/.local/state/mibo} ;;
  esac
  [ -n "$mibo_log" ] || return 0
  (umask 077 && mkdir -p "$mibo_log" && printf '%s %s\n' "$(date '+%Y-%m-%d %H:%M:%S')" "$1" >>"$mibo_log/mibo.log") \
    2>/dev/null
  return 0
}

mibo_fail() {
  mibo_say "mibo: $1"
  exit 1
}

case ${1-} in
  --help)
    cat <<'MIBO_HELP'
Usage: mibo.com
The loader of mibo: starts the Menu program named in its path record (byte
425 of this file, written by the Installer and the Path tool) in that
program's folder, and starts it again after each program the menu launched
has ended. The DOS name of the record is found on the drives of the settings:
MIBO_DRIVES, the [drives] of the configuration file, or the user's own PC.

Options:
  --help       this text
  --version    the version of the loader

Settings: those of the Menu program (mibomain.ovl --help lists them), among
them MIBO_DRIVES and MIBO_CONFIG, the configuration file to read.

Files:
  mibomain.ovl beside the loader
      the Menu program, asked for the host path of the record
  $XDG_CONFIG_HOME/mibo/mibo.conf (~/.config/mibo/mibo.conf)
      the configuration file

Exit status:
  0   the user quit the menu
  1   the menu program is not there, or it could not start (its screen, or
      a data file it cannot go without: mibo.def, miboicon.whf, miboback.whf);
      the loader was ended by SIGTERM or SIGHUP (the menu first ended in order)
  64  an unknown option or a wrong argument
  69  no window can be opened (no display)
  74  a data file of the menu could not be written
  75  mibo-menu or mibo-phone was changing the menu's files; try again
  78  a bad line in the configuration file or a bad setting
  other  the status of a menu program that crashed or was killed
MIBO_HELP
    exit 0 ;;
  --version)
    echo "mibo.com (mibo) @PROJECT_VERSION@"
    exit 0 ;;
  '') ;;
  -*)
    mibo_say "$(printf 'mibo.com: unknown option %.40s; mibo.com --help shows the usage' "$1")"
    exit "$mibo_usage" ;;
  *)
    mibo_say "$(printf 'mibo.com: unexpected argument %.40s; mibo.com --help shows the usage' "$1")"
    exit "$mibo_usage" ;;
esac

mibo_raw=$(dd if="$mibo_self" bs=1 skip=425 count=66 2>/dev/null; echo .)
mibo_record=${mibo_raw%%"$mibo_nl"*}
case $mibo_record in
  *' ') mibo_record=${mibo_record% } ;;
  *) mibo_fail "$mibo_self holds no menu program path; run mibopath in its directory." ;;
esac

# The Menu program beside the loader (its name in any case) knows the drives.
mibo_here=${mibo_self%/*}
[ "$mibo_here" != "$mibo_self" ] || mibo_here=.
[ -n "$mibo_here" ] || mibo_here=/
mibo_resolver=$(ls -a "$mibo_here" 2>/dev/null | LC_ALL=C grep -i -x -F -e mibomain.ovl | LC_ALL=C sort | head -n 1)
[ -n "$mibo_resolver" ] && [ -x "$mibo_here/$mibo_resolver" ] ||
  mibo_fail "there is no Menu program mibomain.ovl beside $mibo_self to find the drives with."
mibo_path=$("$mibo_here/$mibo_resolver" --resolve-dos-path "$mibo_record")
mibo_status=$?
case $mibo_status in
  "$mibo_usage" | "$mibo_unavailable" | "$mibo_config") exit "$mibo_status" ;;
esac
[ "$mibo_status" -eq 0 ] && [ -f "$mibo_path" ] ||
  mibo_fail "the menu program $mibo_record is not there; run mibopath in the directory of $mibo_self to set its path."
[ -x "$mibo_path" ] || mibo_fail "the menu program $mibo_record ($mibo_path) is not executable."

# The menu ends with 119 when the user quits, with 0 when its screen or fonts
# could not start, and with the item's number (1 to 20) when the start of a
# program failed: then the menu comes back. A menu that could not start, with
# a wrong argument (64), no display (69) or a bad setting (78), or one that
# could not write a data file (74) or found its files being changed by a
# command (75), has said why: the loader ends with that
# status. Any other status is a menu that
# did not end by itself (it crashed, was killed or could not be executed);
# starting it again would fail again, for ever and past Ctrl-C, so the loader
# ends with that status. When the menu started a program in its place, the platform makes the
# file named in MIBO_LAUNCH_MARK just before, and whatever status that
# program ends with, the menu comes back. When the platform's host ended the
# menu by itself (no window could open, a script error or a script that ran
# out), it makes the file named in MIBO_HOST_END_MARK: starting the menu again
# would only fail again, so the loader ends with the menu's status. A menu
# that could not load a data file it cannot go without ends as at a quit
# (119), and makes the file named in MIBO_START_FAILED_MARK: the loader
# ends with 1, the status of a menu that could not start. A start that
# failed after the menu had made way for it leaves its reason in the file
# named in MIBO_LAUNCH_FAILURE_MARK; the next menu reads and removes it
# (MIBO_LAST_LAUNCH_FAILURE) and shows it under its box. Ctrl-C in
# a launched program ends that program, never the loader.
mibo_folder=${mibo_path%/*}
[ -n "$mibo_folder" ] || mibo_folder=/
mibo_file=${mibo_path##*/}
mibo_marks=$(mktemp -d "${TMPDIR:-/tmp}/mibo.XXXXXX") || mibo_fail "cannot make a temporary folder."
trap 'rm -rf "$mibo_marks"' EXIT
# SIGTERM and SIGHUP (a closed terminal) go on to the menu, which ends in
# order, writing its files back; then the loader ends. Ctrl-C reaches the
# menu or the launched program by itself (one process group) and ends only
# that. The menu runs in the background so that a signal is taken at once,
# not after the menu has ended; it reads the loader's standard input.
mibo_child=
mibo_end=
mibo_woken=
trap 'mibo_woken=1 mibo_end=1; [ -z "$mibo_child" ] || kill -TERM "$mibo_child" 2>/dev/null' TERM
trap 'mibo_woken=1 mibo_end=1; [ -z "$mibo_child" ] || kill -HUP "$mibo_child" 2>/dev/null' HUP
trap 'mibo_woken=1' INT
exec 3<&0
# Each start of the menu gets marks of new names, so nothing has to be
# removed (a program of its own) between a program's end and the menu.
mibo_round=0
while :; do
  [ -z "$mibo_end" ] || exit 1
  cd "$mibo_folder" || mibo_fail "cannot change to $mibo_folder."
  mibo_round=$((mibo_round + 1))
  mibo_mark=$mibo_marks/launched.$mibo_round
  mibo_host_end=$mibo_marks/host-ended.$mibo_round
  mibo_start_failed=$mibo_marks/start-failed.$mibo_round
  MIBO_LAUNCH_MARK=$mibo_mark MIBO_HOST_END_MARK=$mibo_host_end MIBO_START_FAILED_MARK=$mibo_start_failed \
    MIBO_LAUNCH_FAILURE_MARK=$mibo_marks/launch-failed.$mibo_round \
    MIBO_LAST_LAUNCH_FAILURE=$mibo_marks/launch-failed.$((mibo_round - 1)) \
    "./$mibo_file" <&3 3<&- &
  mibo_child=$!
  # A signal ends the wait early: wait again until the menu has ended.
  while :; do
    mibo_woken=
    wait "$mibo_child"
    mibo_status=$?
    [ -n "$mibo_woken" ] && kill -0 "$mibo_child" 2>/dev/null && continue
    break
  done
  mibo_child=
  [ -z "$mibo_end" ] || exit 1
  [ -e "$mibo_mark" ] && continue
  [ -e "$mibo_start_failed" ] && exit 1
  [ -e "$mibo_host_end" ] && exit "$mibo_status"
  case $mibo_status in
    119) exit 0 ;;
    0) exit 1 ;;
    [1-9] | 1[0-9] | 20) ;;
    "$mibo_usage" | "$mibo_unavailable" | "$mibo_config" | "$mibo_ioerr" | "$mibo_busy") exit "$mibo_status" ;;
    *)
      mibo_say "mibo: the menu program $mibo_record ended abnormally (status $mibo_status)."
      exit "$mibo_status" ;;
  esac
done
# mibo.com ends here
