// xkb_type TEXT: types printable ASCII text through XTest on whatever layout
// the X server's keyboard has: each character's key is looked up in the
// layout's first group and pressed by its key code with Shift, AltGr or both
// as the layout wants, as a person on that keyboard would type it. Ends with
// status 1 naming a character the layout cannot type.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <cstdio>

namespace {

struct Stroke {
  KeyCode code = 0;
  int level = 0;  // 0 alone, 1 Shift, 2 AltGr, 3 Shift + AltGr
};

bool find_stroke(Display* display, char c, Stroke* stroke) {
  int min_code = 0;
  int max_code = 0;
  XDisplayKeycodes(display, &min_code, &max_code);
  KeySym wanted = static_cast<unsigned char>(c);  // Latin-1 key symbols are their codes
  for (int level = 0; level < 4; ++level) {
    for (int code = min_code; code <= max_code; ++code) {
      if (XkbKeycodeToKeysym(display, static_cast<KeyCode>(code), 0, level) == wanted) {
        stroke->code = static_cast<KeyCode>(code);
        stroke->level = level;
        return true;
      }
    }
  }
  return false;
}

void key(Display* display, KeyCode code, bool down) {
  XTestFakeKeyEvent(display, code, down ? True : False, 0);
  XFlush(display);
  usleep(10000);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: xkb_type TEXT\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "xkb_type: no X display\n");
    return 2;
  }
  const KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
  const KeyCode altgr = XKeysymToKeycode(display, XK_ISO_Level3_Shift);
  for (const char* c = argv[1]; *c != 0; ++c) {
    Stroke stroke;
    if (!find_stroke(display, *c, &stroke) || (stroke.level >= 2 && altgr == 0)) {
      std::fprintf(stderr, "xkb_type: the layout types no '%c'\n", *c);
      return 1;
    }
    if (stroke.level & 1) key(display, shift, true);
    if (stroke.level & 2) key(display, altgr, true);
    key(display, stroke.code, true);
    key(display, stroke.code, false);
    if (stroke.level & 2) key(display, altgr, false);
    if (stroke.level & 1) key(display, shift, false);
  }
  XCloseDisplay(display);
  return 0;
}
