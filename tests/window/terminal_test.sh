#!/bin/sh
# A menu started with no terminal (setsid, standard input from /dev/null, as
# from the desktop) in the real window under Xvfb: a text program it starts
# runs inside the terminal setting (x-terminal-emulator -e), with a terminal
# for its standard input; a graphical one (xclock) runs with no terminal
# window; the menu comes back after each. Every wait is bounded.
# Arguments: mibo-menu diskette_folder
set -u
mibo_menu=$1
diskette=$2
here=$(cd "$(dirname "$0")" && pwd)

loader_pid=""
# The text program let go; the menu, the clock and any terminal ended.
stop_programs() {
  [ -n "$loader_pid" ] && : >"$work/go"
  stop_loader "mibo|XClock|XTerm"
}
show_logs() {
  [ -f "$work/marks" ] && sed 's/^/  marks: /' "$work/marks"
  [ -f "$work/loader.err" ] && sed 's/^/  stderr: /' "$work/loader.err"
}
. "$here/../support/window.sh"
need_tools xdotool setsid x-terminal-emulator

lsan_suppressions "$here/lsan.supp"
unset MIBO_CONFIG MIBO_FULLSCREEN MIBO_TERMINAL MIBO_TERMINAL_PROGRAMS
export MIBO_SCALE=1 SDL_AUDIODRIVER=dummy

# Item 1 is a text program (a script) that notes whether its standard input
# is a terminal and waits for the test; item 2 is xclock, where it is.
mkdir -p "$work/c/mibo" "$work/c/job"
cp "$diskette"/* "$work/c/mibo/"
cat >"$work/c/job/text" <<TEXT
#!/bin/sh
if [ -t 0 ]; then echo "text tty" >>"$work/marks"; else echo "text no-tty" >>"$work/marks"; fi
until [ -e "$work/go" ]; do sleep 0.05; done
rm -f "$work/go"
TEXT
chmod +x "$work/c/job/text"
clock=$(command -v xclock || true)
{
  printf '[item 1]\ntitle = Text\nicon = 1\nkind = program\nworkdir = c:\\job\nprogram = text\n\n'
  [ -z "$clock" ] || printf '[item 2]\ntitle = Clock\nicon = 2\nkind = program\nworkdir = c:\\job\nprogram = z:%s\n' \
    "$(echo "$clock" | tr / '\\')"
} >"$work/menu.txt"
export MIBO_DRIVES="C=$work/c;Z=/"
"$mibo_menu" --menu-dir "$work/c/mibo" import "$work/menu.txt" >/dev/null || fail "the menu could not be imported"
start_xvfb

cd "$work/c/mibo"
setsid ./mibo.com </dev/null >/dev/null 2>"$work/loader.err" &
loader_pid=$!

windows_of() { xdotool search --onlyvisible --class "$1" 2>/dev/null; }
menu_window() { window=$(windows_of mibo | head -n 1) && [ -n "$window" ]; }

# The text program: in a terminal window, with a terminal as its input.
wait_for menu_window 30 || fail "no menu window"
click 60 60
wait_for '[ -s "$work/marks" ]' 30 || fail "the text program did not start"
[ "$(cat "$work/marks")" = "text tty" ] || fail "the text program has no terminal: $(cat "$work/marks")"
wait_for '[ -n "$(windows_of XTerm)" ]' 30 || fail "no terminal window while the text program runs"
wait_for '! menu_window' || fail "the menu's window stayed while the program ran"
: >"$work/go"
wait_for '[ -z "$(windows_of XTerm)" ] && menu_window' 30 || fail "the menu did not come back after the text program"

# The graphical program: its own window and no terminal's.
if [ -n "$clock" ]; then
  click 190 60
  wait_for '[ -n "$(windows_of XClock)" ]' 30 || fail "xclock did not start"
  [ -z "$(windows_of XTerm)" ] || fail "a terminal window came with xclock"
  clock_pid=$(xdotool getwindowpid "$(windows_of XClock | head -n 1)") || fail "no pid of xclock's window"
  kill "$clock_pid"
  wait_for menu_window 30 || fail "the menu did not come back after xclock"
else
  echo "xclock is not installed (x11-apps): the graphical program is not tried"
fi
echo "terminal test passed"
