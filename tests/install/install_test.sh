#!/bin/sh
# Installs the build with cmake --install into a temporary DESTDIR and runs
# the installed mibo command under the script host, on fresh HOME and XDG
# folders, as a new user would start it.
#   start:   the first start makes the PC and the configuration file, runs
#            the Installer (its question answered by the script) and shows
#            the desktop; a second start keeps the item registered in the
#            first and installs nothing; a moved prefix still installs and
#            starts; --help, --version and a wrong option; the manual
#            pages read without a warning.
#   upgrade: a changed diskette installs the programs again and keeps the
#            user's five own files byte for byte.
#   edges:   starts a new user can run into: the Installer's question
#            answered y on a new PC, a [drives] without C:, a home where
#            nothing can be made.
# Usage: install_test.sh BUILD_DIR VERSION start|upgrade|edges
set -u
build=$1
version=$2
mode=$3
base=$(mktemp -d "${TMPDIR:-/tmp}/install_test.XXXXXX")
base=$(cd "$base" && pwd -P)
trap '[ -n "${KEEP:-}" ] || rm -rf "$base"' EXIT
user_files="mibo.def mibooptn.dat miboicon.whf mibophon.dat miboback.whf"
. "$(dirname "$0")/../support/checks.sh"
. "$(dirname "$0")/staged.sh"

# The number of items in a mibo.def (a little-endian word at byte 2).
item_count() {
  od -An -tu1 -j2 -N2 "$1" | awk '{ print $1 + 256 * $2 }'
}

# Runs the mibo of prefix $1 with home $2 and the script text $3; the XDG
# folders are set from $4 and $5 when given ("" leaves them unset). Sets
# status and output (standard output and error).
run_mibo() {
  printf "$3" > "$base/script.txt"
  rm -f "$base/script.txt.pos"
  output=$(env -u MIBO_DRIVES -u MIBO_CONFIG -u XDG_DATA_HOME -u XDG_CONFIG_HOME \
    ${4:+XDG_DATA_HOME=$4} ${5:+XDG_CONFIG_HOME=$5} HOME="$2" \
    MIBO_HOST=script MIBO_SCRIPT="$base/script.txt" "$1/bin/mibo" 2>&1)
  status=$?
}

# The Installer's question answered n, then the menu (its pointer out of the way).
install_answer='snap installer.png\nkey n\nmove 320 240\n'
quit='key Esc\nkey y\n'
# 등 록 from the command menu: icon 1, a title, c:\ and a program of the host.
register='key F10\nkey Enter\nkey Enter\ntype ab\nkey Enter\ntype c:\\\nkey Enter\ntype z:\\bin\\true\nkey Enter\nkey Enter\n'

stage_install "$build" /opt/mibo
new_user

if [ "$mode" = start ]; then
  for program in mibo mibo-setup mibo-path mibo-png2icon mibo-png2back mibo-whf2png mibo-menu mibo-phone; do
    [ -x "$prefix/bin/$program" ] || fail "bin/$program is not installed"
  done

  # The manual pages read without a warning.
  if command -v groff >/dev/null 2>&1; then
    for page in "$prefix"/share/man/man*/*.gz; do
      warnings=$(zcat "$page" | groff -ww -z -man 2>&1)
      [ -z "$warnings" ] || fail "groff warns on ${page##*/}: $warnings"
    done
  fi

  # The first start: the PC, the configuration file, the Installer, the desktop.
  run_mibo "$prefix" "$home" "${install_answer}snap desktop.png\n${register}${quit}" "$data" "$config"
  expect "first start's status ($output)" 0 "$status"
  case $output in *"installing the package"*) ;; *) fail "the first start said nothing of installing: $output" ;; esac
  for file in setup.exe mibo.com mibomain.ovl $user_files; do
    [ -f "$pc/$file" ] || fail "the first start left no c:\\mibo\\$file"
  done
  [ -f "$config/mibo/mibo.conf" ] || fail "the first start wrote no configuration file"
  if [ -f "$config/mibo/mibo.conf" ]; then
    set_lines=$(grep -v -E '^[[:space:]]*([#;].*|\[[a-z]+\])?[[:space:]]*$' "$config/mibo/mibo.conf")
    expect "settings turned on in the written configuration file" "" "$set_lines"
  fi
  [ -s "$base/installer.png" ] || fail "no snapshot of the Installer's question"
  [ -s "$base/desktop.png" ] || fail "no snapshot of the desktop"
  cmp -s "$base/installer.png" "$base/desktop.png" && fail "the desktop looks like the Installer's screen"
  expect "items after registering one" 1 "$(item_count "$pc/mibo.def")"
  # The text commands find the user's PC by themselves.
  listed=$(env -u MIBO_DRIVES -u MIBO_CONFIG XDG_DATA_HOME="$data" XDG_CONFIG_HOME="$config" HOME="$home" \
    "$prefix/bin/mibo-menu" list 2>&1)
  # (the form starts in Hangul input: "ab" typed there is 뮤)
  expect "mibo-menu list on the user's PC" "$(printf '1\t%s\t%s\t%s\ticon 1' 뮤 'c:\' 'z:\bin\true')" "$listed"
  expect "the home folder is left alone" "" "$(ls -A "$home")"
  grep -q -i mibo "$data/mibo/c/autoexec.bat" && fail "the answer n still wrote the start lines into c:\\autoexec.bat"

  # A later start runs the menu only, with the item of the first.
  cp "$pc/mibo.def" "$base/def-before"
  run_mibo "$prefix" "$home" "move 320 240\nsnap second.png\n${quit}" "$data" "$config"
  expect "second start's status ($output)" 0 "$status"
  case $output in *"installing"*) fail "the second start installed again: $output" ;; esac
  cmp -s "$base/def-before" "$pc/mibo.def" || fail "the second start changed mibo.def"
  [ -s "$base/second.png" ] || fail "no snapshot of the second start"
  cmp -s "$base/desktop.png" "$base/second.png" && fail "the second start's desktop lacks the registered item"

  # The prefix moved elsewhere, started by a new user with the XDG defaults:
  # it installs from its diskette at the new place and shows the same desktop.
  mkdir -p "$base/elsewhere"
  mv "$prefix" "$base/elsewhere/mibo"
  rm -rf "$stage"
  home2=$base/home2
  mkdir -p "$home2"
  run_mibo "$base/elsewhere/mibo" "$home2" "${install_answer}snap moved.png\n${quit}" "" ""
  expect "moved prefix's status ($output)" 0 "$status"
  [ -f "$home2/.local/share/mibo/c/mibo/mibomain.ovl" ] || fail "the moved prefix installed nothing in ~/.local/share/mibo/c"
  [ -f "$home2/.config/mibo/mibo.conf" ] || fail "the moved prefix wrote no ~/.config/mibo/mibo.conf"
  cmp -s "$base/desktop.png" "$base/moved.png" || fail "the moved prefix's desktop differs from the first start's"

  # A start that cannot go on: a bad line of the configuration file stops
  # it before the PC is made; so does a start without a display, which
  # makes and changes nothing.
  home3=$base/home3
  mkdir -p "$home3/.config/mibo"
  printf '[mibo]\nscale = 40\n' > "$home3/.config/mibo/mibo.conf"
  run_mibo "$base/elsewhere/mibo" "$home3" "" "" ""
  expect "status with a bad configuration line" 78 "$status"
  case $output in *"mibo.conf:2: "*) ;; *) fail "no line naming mibo.conf:2: $output" ;; esac
  [ -e "$home3/.local/share/mibo" ] && fail "a bad configuration line still made the PC"
  # No display named, and one named that no server answers (no X server
  # has a number as high as this one). SDL's try keeps the desktop bus
  # library's allocations to the end, as in a window.
  supp=$(cd "$(dirname "$0")/../window" && pwd)/lsan.supp
  for display in "" :9917; do
    home4=$base/home4$display
    mkdir -p "$home4"
    output=$(env -u MIBO_DRIVES -u MIBO_CONFIG -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u DISPLAY -u WAYLAND_DISPLAY \
      -u MIBO_HOST ${display:+DISPLAY=$display} LSAN_OPTIONS="suppressions=$supp:print_suppressions=0" HOME="$home4" timeout 10 "$base/elsewhere/mibo/bin/mibo" 2>&1)
    expect "status without a display '$display' ($output)" 69 $?
    case $output in "mibo: "*DISPLAY*) ;; *) fail "no line of mibo naming DISPLAY without a display: $output" ;; esac
    expect "lines said without a display '$display'" 1 "$(printf '%s\n' "$output" | wc -l)"
    [ -e "$home4/.local/share/mibo" ] && fail "a start without a display '$display' made the PC"
    [ -e "$home4/.config" ] && fail "a start without a display '$display' wrote the configuration file"
  done

  # Options.
  help=$("$base/elsewhere/mibo/bin/mibo" --help)
  expect "--help status" 0 $?
  for part in "Usage: mibo" "Exit status:" "  64 " "  69 " "  78 " "mibo.conf"; do
    case $help in *"$part"*) ;; *) fail "--help lacks [$part]" ;; esac
  done
  expect "--version" "mibo (mibo) $version" "$("$base/elsewhere/mibo/bin/mibo" --version)"
  # Each installed program calls itself by the name it is installed under.
  for program in mibo-setup mibo-path mibo-png2icon mibo-png2back mibo-whf2png; do
    installed=$base/elsewhere/mibo/bin/$program
    expect "$program --version" "$program (mibo) $version" "$("$installed" --version)"
    case $("$installed" --help) in "Usage: $program"*) ;; *) fail "$program --help does not name $program" ;; esac
    expect "$program --bogus" "$program: unknown option --bogus; $program --help shows the usage" \
      "$("$installed" --bogus 2>&1)"
  done
  for wrong in --bogus -x extra "--help extra"; do
    # shellcheck disable=SC2086
    message=$("$base/elsewhere/mibo/bin/mibo" $wrong 2>&1 >/dev/null)
    expect "status of mibo $wrong" 64 $?
    expect "lines of the message for mibo $wrong" 1 "$(printf '%s\n' "$message" | wc -l)"
  done
fi

if [ "$mode" = edges ]; then
  # y on a new PC: the start lines go into the AUTOEXEC.BAT the PC was made
  # with, and nothing is said to have failed.
  run_mibo "$prefix" "$home" "key y\nmove 320 240\n${quit}" "$data" "$config"
  expect "status after y ($output)" 0 "$status"
  case $output in *failure* | *"could not"*) fail "y on a new PC reported a failure: $output" ;; esac
  expect "AUTOEXEC.BAT after y" "@ECHO OFF|cd\\mibo|mibo|" \
    "$(tr -d '\032' < "$data/mibo/c/autoexec.bat" | tr '\r\n' '||' | sed 's/||/|/g')"

  # A PC whose data file the menu cannot go without is unreadable (here an
  # empty icon library): the menu says why and mibo ends with 1, not as
  # after a quit.
  mv "$pc/miboicon.whf" "$base/icons-kept" && : >"$pc/miboicon.whf"
  run_mibo "$prefix" "$home" "" "$data" "$config"
  expect "status when miboicon.whf cannot be read ($output)" 1 "$status"
  case $output in *miboicon.whf*) ;; *) fail "no line naming miboicon.whf: [$output]" ;; esac
  mv "$base/icons-kept" "$pc/miboicon.whf"

  # A [drives] that takes C: away has nowhere to install into: one line, 78.
  home2=$base/home2
  mkdir -p "$home2/.config/mibo"
  printf '[drives]\nD = ~\nC =\n' > "$home2/.config/mibo/mibo.conf"
  run_mibo "$prefix" "$home2" "" "" ""
  expect "status with no drive C: ($output)" 78 "$status"
  expect "lines said with no drive C:" 1 "$(printf '%s\n' "$output" | wc -l)"
  case $output in *"$home2/.config/mibo/mibo.conf have no C:"*) ;; *) fail "the message does not name the file without C: [$output]" ;; esac
  [ -e "$home2/.local/share/mibo" ] && fail "a map without C: still made the PC"

  # Neither the settings' folder nor the PC's can be made (links to nowhere
  # stand in their way, as a read-only home does for a user who is not
  # root): the one line that stops the start, status 1.
  home3=$base/home3
  mkdir -p "$home3"
  ln -s "$base/nowhere" "$home3/.config"
  ln -s "$base/nowhere" "$home3/.local"
  run_mibo "$prefix" "$home3" "" "" ""
  expect "status when the PC cannot be made ($output)" 1 "$status"
  expect "lines said when the PC cannot be made" 1 "$(printf '%s\n' "$output" | wc -l)"
  case $output in "mibo: cannot make $home3/.local/share/mibo/c: "*) ;; *) fail "unclear message: [$output]" ;; esac

  # A MIBO_DRIVES with a folder relative to where mibo was started: the
  # Installer and the loader, which run elsewhere, find the same C:.
  mkdir -p "$base/here/pc" "$base/home5"
  printf "key n\nmove 320 240\n${quit}" > "$base/script.txt"
  rm -f "$base/script.txt.pos"
  output=$(cd "$base/here" && env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u MIBO_CONFIG HOME="$base/home5" \
    MIBO_DRIVES="C=pc;Z=/" MIBO_HOST=script MIBO_SCRIPT="$base/script.txt" "$prefix/bin/mibo" 2>&1)
  expect "status with a relative drive C: ($output)" 0 $?
  [ -f "$base/here/pc/mibo/mibomain.ovl" ] || fail "nothing installed into the relative drive C:"
  # So is a relative MIBO_CONFIG: the file there is read, and its map holds
  # for the menu too (no word of a file that cannot be written).
  printf '[drives]\nC = %s\n' "$base/here/pc" > "$base/here/own.conf"
  printf "move 320 240\n${quit}" > "$base/script.txt"
  output=$(cd "$base/here" && env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u MIBO_DRIVES HOME="$base/home5" \
    MIBO_CONFIG=own.conf MIBO_HOST=script MIBO_SCRIPT="$base/script.txt" "$prefix/bin/mibo" 2>&1)
  expect "status with a relative MIBO_CONFIG" 0 $?
  expect "said with a relative MIBO_CONFIG" "" "$output"

  # No home folder, the PC in XDG_DATA_HOME: nowhere for mibo.conf, and no
  # word of it; the menu starts.
  output=$(printf 'key n\nkey Esc\nkey y\n' > "$base/script.txt" && rm -f "$base/script.txt.pos" &&
    env -i PATH="$PATH" XDG_DATA_HOME="$base/data4" MIBO_HOST=script MIBO_SCRIPT="$base/script.txt" \
      "$prefix/bin/mibo" 2>&1 >/dev/null)
  expect "status without a home folder" 0 $?
  expect "said without a home folder" "" "$output"
fi

if [ "$mode" = upgrade ]; then
  run_mibo "$prefix" "$home" "${install_answer}${register}${quit}" "$data" "$config"
  expect "first start's status ($output)" 0 "$status"
  mkdir -p "$base/kept"
  for file in $user_files; do cp "$pc/$file" "$base/kept/$file"; done

  # The upgrade: a new Menu program and new data files on the diskette.
  diskette=$prefix/share/mibo/diskette
  for file in mibomain.ovl $user_files; do printf 'upgrade' >> "$diskette/$file"; done
  run_mibo "$prefix" "$home" "${install_answer}snap upgraded.png\n${quit}" "$data" "$config"
  expect "upgraded start's status ($output)" 0 "$status"
  case $output in *"installing the package"*) ;; *) fail "the upgrade installed nothing: $output" ;; esac
  cmp -s "$diskette/mibomain.ovl" "$pc/mibomain.ovl" || fail "the upgrade left the old Menu program"
  for file in $user_files; do
    cmp -s "$base/kept/$file" "$pc/$file" || fail "the upgrade changed the user's $file"
  done
  expect "items after the upgrade" 1 "$(item_count "$pc/mibo.def")"
fi

[ "$failures" -eq 0 ] || exit 1
echo "install test ($mode) passed"
