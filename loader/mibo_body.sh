# The loader's body. The path record is the first line from byte 425:
# the directory, a backslash, "mibomain.ovl", a blank and a line feed; an
# older, longer record may have left its tail behind the line feed.
# DOS names become host paths as the platform makes them: drives mapped by
# MIBO_DRIVES (C=$HOME;Z=/ when unset), each component looked up exactly,
# then without regard to case (the first in byte order of several).
# Every name starts with mibo_, since the body runs in the loader's own shell.

mibo_self=$0
mibo_nl='
'

mibo_fail() {
  printf 'mibo: %s\n' "$1" >&2
  exit 1
}

mibo_upper() {
  printf '%s' "$1" | LC_ALL=C tr 'a-z' 'A-Z'
}

# A host folder without its final slashes ("/" itself kept).
mibo_trim() {
  mibo_t=$1
  while [ "$mibo_t" != / ] && [ "${mibo_t%/}" != "$mibo_t" ]; do mibo_t=${mibo_t%/}; done
  printf '%s' "$mibo_t"
}

# The host folder of drive letter $1 (upper case) in mibo_root; 1 when unmapped.
# A later entry for the same letter wins.
mibo_root_of() {
  mibo_root=
  mibo_ifs=$IFS
  IFS=';'
  set -f
  for mibo_entry in $mibo_drives; do
    case $mibo_entry in
      [A-Za-z]=?*)
        if [ "$(mibo_upper "${mibo_entry%%=*}")" = "$1" ]; then mibo_root=${mibo_entry#?=}; fi ;;
    esac
  done
  set +f
  IFS=$mibo_ifs
  [ -n "$mibo_root" ] || return 1
  case $mibo_root in /*) ;; *) mibo_root=$mibo_start/$mibo_root ;; esac
  mibo_root=$(mibo_trim "$mibo_root")
}

# The start drive: the one whose root holds the working folder, the deepest
# root winning; mibo_start_folder is its current directory, mibo_start_depth
# the number of components that lies below its root.
mibo_find_start_drive() {
  mibo_start_drive=
  mibo_start_length=-1
  for mibo_letter in A B C D E F G H I J K L M N O P Q R S T U V W X Y Z; do
    mibo_root_of "$mibo_letter" || continue
    mibo_real=$(cd "$mibo_root" 2>/dev/null && pwd -P) || mibo_real=$mibo_root
    if [ "$mibo_real" = / ]; then
      mibo_length=0
    else
      case $mibo_start in "$mibo_real" | "$mibo_real"/*) mibo_length=${#mibo_real} ;; *) continue ;; esac
    fi
    if [ "$mibo_length" -gt "$mibo_start_length" ]; then
      mibo_start_drive=$mibo_letter
      mibo_start_length=$mibo_length
      mibo_start_real=$mibo_real
    fi
  done
  mibo_start_depth=0
  mibo_start_folder=$mibo_start
  if [ -z "$mibo_start_drive" ]; then
    # Outside every drive: C: (or the first mapped drive) at its root.
    for mibo_letter in C A B D E F G H I J K L M N O P Q R S T U V W X Y Z; do
      if mibo_root_of "$mibo_letter"; then
        mibo_start_drive=$mibo_letter
        mibo_start_folder=$mibo_root
        return 0
      fi
    done
    return 0
  fi
  if [ -n "$mibo_start_drive" ]; then
    mibo_below=$mibo_start
    [ "$mibo_start_length" -eq 0 ] || mibo_below=${mibo_start#"$mibo_start_real"}
    mibo_ifs=$IFS
    IFS=/
    set -f
    for mibo_part in $mibo_below; do
      [ -z "$mibo_part" ] || mibo_start_depth=$((mibo_start_depth + 1))
    done
    set +f
    IFS=$mibo_ifs
  fi
}

# The host spelling of name $2 in folder $1.
mibo_find() {
  if [ -e "$1/$2" ] || [ -L "$1/$2" ]; then
    printf '%s' "$2"
    return 0
  fi
  mibo_hit=$(ls -a "$1" 2>/dev/null | LC_ALL=C grep -i -x -F -e "$2" | LC_ALL=C sort | head -n 1)
  [ -n "$mibo_hit" ] && printf '%s' "$mibo_hit"
}

# Follows the components of DOS path $2 from host folder $1, which lies $3
# components below its drive's root, into mibo_path. 1 when a component is
# missing or ".." would leave the drive.
mibo_lookup() {
  mibo_path=$1
  mibo_depth=$3
  mibo_rest=$2
  while [ -n "$mibo_rest" ]; do
    mibo_part=${mibo_rest%%[\\/]*}
    case $mibo_rest in *[\\/]*) mibo_rest=${mibo_rest#*[\\/]} ;; *) mibo_rest= ;; esac
    case $mibo_part in
      '' | .) continue ;;
      ..)
        [ "$mibo_depth" -gt 0 ] || return 1
        mibo_path=${mibo_path%/*}
        [ -n "$mibo_path" ] || mibo_path=/
        mibo_depth=$((mibo_depth - 1))
        continue ;;
    esac
    mibo_name=$(mibo_find "$mibo_path" "$mibo_part") || return 1
    mibo_path=${mibo_path%/}/$mibo_name
    mibo_depth=$((mibo_depth + 1))
  done
}

mibo_raw=$(dd if="$mibo_self" bs=1 skip=425 count=66 2>/dev/null; echo .)
mibo_record=${mibo_raw%%"$mibo_nl"*}
case $mibo_record in
  *' ') mibo_record=${mibo_record% } ;;
  *) mibo_fail "$mibo_self holds no menu program path; run mibopath in its directory." ;;
esac

mibo_drives=${MIBO_DRIVES:-"C=${HOME:-/};Z=/"}
mibo_start=$(pwd -P)
mibo_find_start_drive

case $mibo_record in
  [A-Za-z]:*)
    mibo_drive=$(mibo_upper "${mibo_record%%:*}")
    mibo_rest=${mibo_record#??} ;;
  *)
    mibo_drive=$mibo_start_drive
    mibo_rest=$mibo_record ;;
esac
mibo_root_of "$mibo_drive" || mibo_fail "drive $mibo_drive: of the menu program $mibo_record is not mapped to a folder (MIBO_DRIVES)."
# A name without a leading backslash is relative to the drive's current
# directory: the working folder on the start drive, the root on the others.
mibo_from=$mibo_root
mibo_from_depth=0
case $mibo_rest in
  [\\/]*) ;;
  *)
    if [ "$mibo_drive" = "$mibo_start_drive" ]; then
      mibo_from=$mibo_start_folder
      mibo_from_depth=$mibo_start_depth
    fi ;;
esac
mibo_lookup "$mibo_from" "$mibo_rest" "$mibo_from_depth" && [ -f "$mibo_path" ] ||
  mibo_fail "the menu program $mibo_record is not there; run mibopath in the directory of $mibo_self to set its path."
[ -x "$mibo_path" ] || mibo_fail "the menu program $mibo_record ($mibo_path) is not executable."

# The menu ends with 119 when the user quits, with 0 when its screen or fonts
# could not start, and with the item's number (1 to 20) when the start of a
# program failed: then the menu comes back. Any other status is a menu that
# did not end by itself (it crashed, was killed or could not be executed);
# starting it again would fail again, for ever and past Ctrl-C, so the loader
# ends with that status. When the menu started a program in its place, the platform makes the
# file named in MIBO_LAUNCH_MARK just before, and whatever status that
# program ends with, the menu comes back. When the platform's host ended the
# menu by itself (no window could open, a script error or a script that ran
# out), it makes the file named in MIBO_HOST_END_MARK: starting the menu again
# would only fail again, so the loader ends with the menu's status. Ctrl-C in
# a launched program ends that program, never the loader.
mibo_folder=${mibo_path%/*}
[ -n "$mibo_folder" ] || mibo_folder=/
mibo_file=${mibo_path##*/}
mibo_marks=$(mktemp -d "${TMPDIR:-/tmp}/mibo.XXXXXX") || mibo_fail "cannot make a temporary folder."
mibo_mark=$mibo_marks/launched
mibo_host_end=$mibo_marks/host-ended
trap 'rm -rf "$mibo_marks"' EXIT
trap 'exit 1' HUP TERM
trap : INT
while :; do
  cd "$mibo_folder" || mibo_fail "cannot change to $mibo_folder."
  rm -f "$mibo_mark" "$mibo_host_end"
  MIBO_LAUNCH_MARK=$mibo_mark MIBO_HOST_END_MARK=$mibo_host_end "./$mibo_file"
  mibo_status=$?
  [ -e "$mibo_mark" ] && continue
  [ -e "$mibo_host_end" ] && exit "$mibo_status"
  case $mibo_status in
    119) exit 0 ;;
    0) exit 1 ;;
    [1-9] | 1[0-9] | 20) ;;
    *)
      printf 'mibo: the menu program %s ended abnormally (status %s).\n' "$mibo_record" "$mibo_status" >&2
      exit "$mibo_status" ;;
  esac
done
# mibo.com ends here
