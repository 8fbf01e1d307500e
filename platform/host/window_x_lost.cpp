// The X connection lost under the window (the X server killed or gone): Xlib
// calls its I/O error handler and ends the process when the handler returns,
// and SDL's way out then waits on the dead connection for ever. The handler
// here jumps back to the start of the window host's call instead, marks the
// window gone and asks the program to end in order, so that it writes its
// files and ends with the status of a quit; the loader is told that the host
// ended it, so it does not start the menu again on no display.
// Owns the landing and whether the connection was lost.
#include <X11/Xlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/host/host.h"
#include "platform/host/window_parts.h"

jmp_buf window_x_landing;

namespace {

// sysexits' EX_UNAVAILABLE, for a loss with nowhere to land (no state to write yet).
constexpr int EXIT_NO_DISPLAY = 69;

struct XLost {
  bool armed = false;  // window_x_landing holds a live call of the window host
  bool lost = false;
};
XLost x_lost;

int on_x_io_error(Display*) {
  x_lost.lost = true;
  pc_end_flag = true;
  std::fprintf(stderr, "%s: the connection to the X server was lost; ending\n", program_invocation_short_name);
  pc_mark_host_end();
  if (x_lost.armed) longjmp(window_x_landing, 1);
  _exit(EXIT_NO_DISPLAY);  // Xlib's exit from here would end in SDL's spin
}

}  // namespace

WindowXLanding::WindowXLanding() { x_lost.armed = true; }
WindowXLanding::~WindowXLanding() { x_lost.armed = false; }

void window_x_watch() { XSetIOErrorHandler(on_x_io_error); }

bool window_x_lost() { return x_lost.lost; }
