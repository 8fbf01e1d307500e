// The PC as a whole: starting the host (window or script, MIBO_HOST), the one
// polling call every loop makes, the clock that drives the tick count, and an
// orderly end when the window is closed or the process is asked to stop.
#pragma once
#include <cstdint>
#include <string>

// Reads and checks the settings (config_load), then starts the host chosen by
// MIBO_HOST (window by default, script with MIBO_SCRIPT=FILE). Returns 0, or
// -1 with a message on standard error. Does not return, after a one-line
// message, when a setting is bad (exit status EXIT_CONFIG, 78) or no window
// can be opened (EXIT_UNAVAILABLE, 69): nothing of the program has started.
// When MIBO_HOST_END_MARK names a file (the loader sets it), that file is made
// whenever the host ends the program by itself (-1 here, a script error, a
// script that ran out, a snapshot that failed), so the loader does not start
// the program again and again; the name is not handed on to started programs.
int pc_start(const char* program_name);
// The program could not start (a data file it cannot go without): makes the
// file the loader named in MIBO_START_FAILED_MARK, so that the loader ends
// with the status of a menu that could not start, whatever the program's own.
void pc_mark_start_failed();
// A start of a program in the menu's place failed after the menu had ended:
// text goes into the file the loader named in MIBO_LAUNCH_FAILURE_MARK, for
// the menu it starts next. Nothing without the name, or when that file is
// already there.
void pc_tell_launch_failure(const std::string& text);
// What the run before this one told in its MIBO_LAUNCH_FAILURE_MARK, from
// the file the loader names in MIBO_LAST_LAUNCH_FAILURE: true with its text
// when it is a regular file of at most max_bytes. The file is removed either
// way, and a second call finds nothing.
bool pc_take_launch_failure(std::string* text, long max_bytes);
// For a command that starts the PC's programs later (after it has made or
// changed files for them): 0 when the host of the settings can start, else
// EXIT_UNAVAILABLE after the line that says there is no display. Starts no
// host; the settings must have been read (config_load).
int pc_check_display(const char* program_name);
// true while the window host runs (not the script host, not before pc_start).
bool pc_host_is_window();
// true when the host's wait for input also wakes for a folder watch
// (platform/folder_watch.h): the window host under X.
bool pc_host_waits_on_descriptors();
// Ends the host: the script host saves its place for the next run (FILE.pos).
// Called at exit and before an exec in overlay mode.
void pc_stop();

// Lets the host run: takes real events, calls the mouse handler, presents the
// picture when it changed, and sleeps a little when nothing happens.
void pc_poll();
// The same for a loop that is waiting for input (read_key with an empty buffer).
void pc_poll_waiting();
// The same, for a loop that waits for input but has a look of its own to take
// at clock_ms (a file another program may leave): a host that sleeps until
// input comes wakes it then at the latest.
void pc_poll_waiting_until(uint64_t clock_ms);
// pc_poll for a loop that waits until clock_ms on the platform's clock (a
// delay): a host that lets the program sleep wakes it then at the latest.
void pc_poll_until(uint64_t clock_ms);

// The tick-count reads a loop that does nothing else counts while the tick
// count holds one value, as a calibration of the caret counts them (the read
// that finds the tick's start and the one after it not counted): 53 where each
// read takes 1 ms of the clock (the script host, no host), and 1 on the window
// host, which lets a loop that only polls run once a tick.
uint16_t pc_reads_per_tick();

// Milliseconds on the platform's clock: virtual under the script host.
uint64_t pc_clock_ms();
// Milliseconds since midnight, for the tick count: under the script host virtual
// time 0 is midnight; under the window host it is the local time of day.
uint64_t pc_time_of_day_ms();

// The desktop's clipboard as UTF-8: CLIPBOARD, or PRIMARY (the last text
// selected) when CLIPBOARD holds no text; empty when neither holds any or
// there is no desktop. The script host gives the text of its last paste step.
std::string pc_clipboard_text();

// True once the user closed the window or the process got SIGTERM, SIGINT or
// SIGHUP.
// The program then ends in order, writing its state back as at a normal quit.
bool pc_end_requested();
