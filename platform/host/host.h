// The two hosts the PC runs on, as pc.cpp dispatches to them: the window host
// (SDL2) for people and the script host for tests, demos and snapshots. Only
// this folder meets the real machine's screen, mouse, keyboard and clock.
#pragma once
#include <cstdint>
#include <string>

// Each returns 0 on success, -1 with a message on standard error.
int window_host_start(const char* program_name);
// Whether a window could be opened (a display is there), opening none.
int window_host_probe(const char* program_name);
// waiting: the program waits for input (read_key with an empty buffer).
// wake_ms: the platform's clock at which the program must run again (a
// delay's end), 0 for none.
void window_host_poll(bool waiting, uint64_t wake_ms);
// true when the window's wait for input is one poll of descriptors (under X),
// so that a folder watch's descriptor can wake it too.
bool window_host_waits_on_descriptors();
void window_host_stop();
uint64_t window_host_clock_ms();
// What pc_reads_per_tick gives on the window host.
uint16_t window_host_reads_per_tick();
// Whether the window is in full screen, which Alt+Enter may have changed since
// the start; without a window, whether MIBO_FULLSCREEN asks for full screen.
bool window_host_fullscreen();

// CLIPBOARD, else PRIMARY, as UTF-8 (SDL's clipboard and primary selection).
std::string window_host_clipboard_text();

int script_host_start(const char* program_name, const char* script_path);
void script_host_poll(bool waiting);
// Turns a script's text into its steps, as script_host_start does with the
// file's. false with *error set to "LINE: error: what is wrong".
bool script_host_parse(const std::string& text, std::string* error);
void script_host_stop();
uint64_t script_host_clock_ms();
// The text of the script's last paste step (empty before the first).
std::string script_host_clipboard_text();

// The host ends the program by itself (no window, a script error, a script
// that ran out, a snapshot that failed): makes the file the loader named in
// MIBO_HOST_END_MARK, so that the loader does not start the program again.
void pc_mark_host_end();

// Set by a host (window closed) or by the SIGTERM / SIGINT / SIGHUP handler.
extern volatile bool pc_end_flag;

// Writes the screen (without the mouse cursor) as a 640 x 480 RGB PNG.
// An EGA screen of 350 lines is written with black below. 0 or -1.
int png_write_screen(const char* path);
