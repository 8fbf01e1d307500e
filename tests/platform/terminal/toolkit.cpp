// A graphical toolkit of a program's own: a shared library that needs Xlib,
// so that a program needing only it is graphical one level down.
#include <X11/Xlib.h>

extern "C" int toolkit_open() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return -1;
  XCloseDisplay(display);
  return 0;
}
