// The window host's pieces as they call one another: the keyboard
// (window_keys.cpp), the click tone (window_audio.cpp) and the picture with the
// driver's cursor (window_picture.cpp), driven by window_host.cpp.
#pragma once
#include <SDL.h>
#include <SDL_syswm.h>

#include <csetjmp>
#include <cstdint>

// The X connection lost (window_x_lost.cpp). A window host call that makes
// X calls starts with a landing and a setjmp on window_x_landing; the loss
// comes back there (setjmp returns 1) with the program asked to end, and
// from then on no X or SDL video call is made.
extern jmp_buf window_x_landing;
struct WindowXLanding {  // window_x_landing is live while this lives
  WindowXLanding();
  ~WindowXLanding();
  WindowXLanding(const WindowXLanding&) = delete;
  WindowXLanding& operator=(const WindowXLanding&) = delete;
};
// Takes over Xlib's handler of a lost connection, once the window is open.
void window_x_watch();
bool window_x_lost();

// What a host key asks of the window itself rather than of the program.
enum class WindowKeyAction {
  none,               // the key went to the BIOS (or was only a modifier)
  toggle_fullscreen,  // Alt+Enter
};

// Turns one host key event into BIOS keystrokes and shift flags.
WindowKeyAction window_key_event(const SDL_KeyboardEvent& event);
// Reads the desktop layout's characters from the X key events (x: SDL's X
// connection); without X (nullptr), keys give what a US keyboard gives.
void window_keys_start(Display* x);
// Puts the shift flags to what SDL knows now (after the window regains focus).
void window_keys_resync();

// Gives the window the package's icon.
void window_set_icon(SDL_Window* window);

// Follows the speaker: a square wave while bios_speaker_hz() is not 0. Opens the
// audio device at the first tone; without one the tone is silently skipped.
void window_audio_follow_speaker(uint64_t now_ms);
void window_audio_close();

// Where the picture lies in the window surface: the largest integer scale
// that fits, centred. The picture is always shown 640 x 480 (the PC monitor's
// 4:3) times the scale; a screen of fewer lines (the EGA's 350) has its rows
// repeated by a fixed pattern to fill those 480, each source row 1 or 2 rows
// tall at scale 1, unless square pixels are asked for (MIBO_ASPECT=square),
// which shows its rows once with black below.
struct WindowLayout {
  int scale = 1;
  int x = 0;
  int y = 0;
  int source_rows = 480;  // display memory rows spread over the 480 shown
};
WindowLayout window_layout_for(int surface_width, int surface_height, bool aspect_4_3);
// The display memory row that shown row `row` (0-479) shows.
inline int window_source_row(const WindowLayout& layout, int row) { return row * layout.source_rows / 480; }
// MIBO_ASPECT: 1 for "4:3" (the default), 0 for "square". A bad value has
// stopped the program at its start (settings/config.h).
int window_aspect_setting();
// MIBO_FULLSCREEN: 1 for on (the window starts in full screen), 0 for off
// (the default).
int window_fullscreen_setting();

// Areas in shown picture pixels (640 x 480 whatever the screen's lines): the
// rows that show the bands first_band..end_band - 1 of display memory (bits
// as in vga_dirty_bands), and the cursor's square (empty while it is hidden).
SDL_Rect window_band_area(const WindowLayout& layout, int first_band, int end_band);
SDL_Rect window_cursor_area(const WindowLayout& layout);
// Draws area of display memory as colours, scaled, into surface, the
// driver's cursor over it, and returns the part of the surface drawn. A
// surface of another pixel format than 32-bit RGB is drawn whole each time.
SDL_Rect window_picture_draw(SDL_Surface* surface, const WindowLayout& layout, const SDL_Rect& area);
bool window_picture_draws_parts(const SDL_Surface* surface);
