#!/bin/sh
# One click starts a program, in the real window under an X server of its
# own (Xvfb) with real X input (xdotool), through the loader: a press and a
# release on an item that is not selected run its program the first time,
# after a fresh start and after each return through the loader, at the top
# level and inside a group. The program leaves a mark; every wait is bounded.
# The programs get the user's input method settings (XCOMPOSEFILE,
# XMODIFIERS, SDL_IM_MODULE, IBUS_ADDRESS), set or not, which the window's
# start sets aside for itself.
# Arguments: mibo-menu diskette_folder
set -u
mibo_menu=$1
diskette=$2
here=$(cd "$(dirname "$0")" && pwd)

loader_pid=""
stop_programs() { stop_loader mibo; }
show_logs() {
  [ -f "$work/marks" ] && sed 's/^/  marks: /' "$work/marks"
  [ -f "$work/loader.err" ] && sed 's/^/  stderr: /' "$work/loader.err"
}
. "$here/../support/window.sh"
need_tools xdotool

lsan_suppressions "$here/lsan.supp"
unset MIBO_CONFIG MIBO_FULLSCREEN
export MIBO_SCALE=1 SDL_AUDIODRIVER=dummy MIBO_TERMINAL_PROGRAMS=never

# Drive C: with the package in c:\mibo; items 1 and 3 and the group's two
# members start c:\job\mark, which notes its argument and its pid (the pid
# of the menu it replaced), and the input method settings it was given.
mkdir -p "$work/c/mibo" "$work/c/job"
cp "$diskette"/* "$work/c/mibo/"
cat >"$work/c/job/mark" <<MARK
#!/bin/sh
echo "\${XCOMPOSEFILE-unset} \${XMODIFIERS-unset} \${SDL_IM_MODULE-unset} \${IBUS_ADDRESS-unset}" >>"$work/compose"
echo "\$1 \$\$" >>"$work/marks"
MARK
chmod +x "$work/c/job/mark"
item() {  # number title icon program
  printf '[item %s]\ntitle = %s\nicon = %s\nkind = program\nworkdir = c:\\job\nprogram = mark %s\n\n' "$@"
}
{
  item 1 One 1 one
  printf '[item 2]\ntitle = Group\nicon = 4\nkind = group\n\n'
  item 2.1 Member 5 member
  item 2.2 Second 6 second
  item 3 Three 2 three
} >"$work/menu.txt"
export MIBO_DRIVES="C=$work/c"
"$mibo_menu" --menu-dir "$work/c/mibo" import "$work/menu.txt" >/dev/null || fail "the menu could not be imported"

start_xvfb
cd "$work/c/mibo"
unset SDL_IM_MODULE IBUS_ADDRESS
XCOMPOSEFILE="$work/user.compose" XMODIFIERS=@im=user ./mibo.com >/dev/null 2>"$work/loader.err" &
loader_pid=$!

marks() { [ -f "$work/marks" ] && wc -l <"$work/marks" || echo 0; }

# The window of a menu started after the last mark: its pid is none of the
# marks' (a program started in overlay mode keeps the menu's pid).
menu_window() {
  for w in $(xdotool search --onlyvisible --class mibo 2>/dev/null); do
    pid=$(xdotool getwindowpid "$w" 2>/dev/null) || continue
    grep -q " $pid\$" "$work/marks" 2>/dev/null && continue
    window=$w
    return 0
  done
  return 1
}

# expect_mark N WHAT: the Nth mark is the program WHAT's.
expect_mark() {
  wanted=$1
  wait_for '[ "$(marks)" -ge "$wanted" ]' 20 || fail "click $1 did not start '$2' ($(marks) marks)"
  got=$(sed -n "$1p" "$work/marks")
  [ "${got% *}" = "$2" ] || fail "click $1 started '${got% *}', not '$2'"
}

# A fresh start: item 1 is selected, item 3 is not.
wait_for menu_window 30 || fail "no menu window"
click 320 60
expect_mark 1 three

# Back through the loader (item 1 selected again): item 3 once more, then
# item 1 from a quick press and release sent together.
wait_for menu_window 30 || fail "no menu window after the first program"
click 320 60
expect_mark 2 three
wait_for menu_window 30 || fail "no menu window after the second program"
timeout 10 xdotool mousemove --window "$window" 60 60 click 1 || fail "xdotool click on item 1"
expect_mark 3 one

# A group opens on one click, and its second member starts on one click.
wait_for menu_window 30 || fail "no menu window after the third program"
click 190 60
click 380 250
expect_mark 4 second

[ "$(marks)" -eq 4 ] || fail "a click started more than one program"
[ "$(sort -u "$work/compose")" = "$work/user.compose @im=user unset unset" ] ||
  fail "the programs were not given the user's input method settings: $(sort -u "$work/compose" | tr '\n' ' ')"
echo "one click test passed"
