// The window host: an SDL2 window showing display memory integer-scaled, the
// host's mouse and keyboard turned into driver events and BIOS keystrokes, the
// click tone, and sleeping while nothing happens so an idle window costs almost
// no CPU. Owns the SDL window and the presenting state.
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

#include "platform/bios.h"
#include "platform/folder_watch.h"
#include "settings/config.h"
#include "platform/host/host.h"
#include "platform/host/window_parts.h"
#include "platform/mouse.h"
#include "platform/vga.h"

namespace {

constexpr int PICTURE_WIDTH = 640;
constexpr int PICTURE_HEIGHT = 480;
// Every program's window is the system's, whatever its file is called.
constexpr const char* WINDOW_TITLE = "미보";
constexpr const char* WINDOW_CLASS = "mibo";
// What SDL's start is given so that it opens no input method: Xlib's own
// with an empty compose table and no input method server, and no IBus or
// Fcitx over the desktop bus (any module but fcitx means IBus to SDL, and
// IBus is named an address that cannot be reached).
struct InputMethodSetting {
  const char* variable;
  const char* none;
};
constexpr InputMethodSetting NO_INPUT_METHOD[] = {
    {"XCOMPOSEFILE", "/dev/null"},
    {"XMODIFIERS", "@im=none"},
    {"SDL_IM_MODULE", "none"},
    {"IBUS_ADDRESS", "unix:path=/dev/null"},
};
// At most 60 pictures a second.
constexpr uint64_t PRESENT_INTERVAL_MS = 16;
// A program that got input (took a key, or an event it sees came in) is
// answering it: this many of its next polls return at once, enough for a
// pass that asks for the pointer's place and checks the keys before it draws.
constexpr int POLLS_AFTER_INPUT = 4;
// A program that keeps keys in the buffer without taking one is not reading
// them: after this many polls it is left to sleep as if the buffer were empty.
constexpr int POLLS_PAST_UNREAD_KEYS = 64;
// Without an X connection (other video drivers) SDL's own wait is used,
// which a signal may not cut short: it is woken this often to look.
constexpr int OTHER_DRIVER_WAIT_MS = 1000;
// While idle the X connection is watched directly, which costs one system
// call; SDL still takes its events at least this often, for any that a reply
// brought in without the connection becoming readable.
constexpr uint64_t PUMP_INTERVAL_MS = 50;
// A button is down at least this long, and over at least this many polls
// after the one that handed its press on, as under a finger on a real mouse.
// The programs watch only the driver's last event and look at it once a pass,
// which may poll twice, so a release that came right behind its press (a
// synthetic click, a touchpad tap) would hide the press; such a release is
// held back until both are over. The polls count for a program that was
// kept waiting for the processor longer than the time.
constexpr uint64_t SHORTEST_CLICK_MS = 40;
constexpr uint64_t SHORTEST_CLICK_POLLS = 2;

struct WindowHost {
  SDL_Window* window = nullptr;
  WindowLayout layout;                // the picture's place in the window surface
  bool layout_changed = true;         // the surface was resized: paint the borders
  bool must_present = true;           // first frame, expose, resize
  uint32_t shown_vga_changes = 0;     // vga_change_count of the picture on screen
  uint32_t shown_cursor_changes = 0;  // mouse_driver_change_count of the picture on screen
  SDL_Rect shown_cursor{};            // the cursor's area on screen (empty: hidden)
  uint64_t last_present_ms = 0;
  uint64_t changing_since_ms = 0;  // when the picture first changed after the last present, 0: not yet
  uint32_t vga_changes_at_last_poll = 0;
  int keys_at_last_poll = 0;  // the BIOS buffer's fill as the last poll left it
  int free_polls = 0;         // polls that return at once before the program counts as waiting
  int polls_keys_unread = 0;  // polls that found keys in the buffer and none taken
  bool fullscreen = false;
  bool aspect_4_3 = true;       // MIBO_ASPECT: an EGA screen's rows spread to 4:3
  bool window_manager = false;  // one runs (X: _NET_SUPPORTING_WM_CHECK on the root)
  SDL_Rect windowed{};          // the window's place and size before full screen
  int window_width = 0;         // the window's real size, from its own size events
  int window_height = 0;
  int x_connection = -1;         // the X server's socket, -1 on other video drivers
  Display* x_display = nullptr;  // its Xlib connection
  bool x_queue_taken = false;    // SDL took the X events since our last other X call
  uint64_t last_pump_ms = 0;
  uint64_t press_ms[2] = {0, 0};    // when each button (left, right) last went down
  uint64_t press_poll[2] = {0, 0};  // and in which poll
  uint64_t polls = 0;               // window_host_poll calls so far
  bool release_held = false;        // held_release waits for the shortest click
  SDL_Event held_release{};
};

WindowHost host;

uint64_t monotonic_ns() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1000000000u + static_cast<uint64_t>(now.tv_nsec);
}

// The scale the window opens with: MIBO_SCALE, or the largest that fits the
// desktop with room for the title bar.
int choose_scale() {
  long wanted = 0;
  if (setting_number("MIBO_SCALE", &wanted)) return int(wanted);
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  constexpr int TITLE_BAR = 40;
  int scale = std::min(usable.w / PICTURE_WIDTH, (usable.h - TITLE_BAR) / PICTURE_HEIGHT);
  return scale < 1 ? 1 : scale;
}

// A window position in picture coordinates (0-639, and the screen's rows).
void picture_point(int window_x, int window_y, int* x, int* y) {
  int scale = host.layout.scale;
  *x = std::clamp((window_x - host.layout.x) / scale, 0, PICTURE_WIDTH - 1);
  int row = std::clamp((window_y - host.layout.y) / scale, 0, PICTURE_HEIGHT - 1);
  *y = window_source_row(host.layout, row);
}

// Whether a window manager runs: it names its own window on the root. Other
// video drivers than X always have one.
bool window_manager_runs() {
  if (host.x_display == nullptr) return true;
  Atom check = XInternAtom(host.x_display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long items = 0, left = 0;
  unsigned char* data = nullptr;
  int got = XGetWindowProperty(host.x_display, DefaultRootWindow(host.x_display), check, 0, 1, False, XA_WINDOW, &type,
                               &format, &items, &left, &data);
  bool runs = got == Success && type == XA_WINDOW && items == 1;
  if (data != nullptr) XFree(data);
  return runs;
}

// Full screen asks the window manager for it. Without one nobody would act on
// the request, so the window makes itself the screen's size, at its corner.
// Back from full screen the window takes its place and size again.
void toggle_fullscreen() {
  host.fullscreen = !host.fullscreen;
  if (host.fullscreen) {
    SDL_GetWindowPosition(host.window, &host.windowed.x, &host.windowed.y);
    SDL_GetWindowSize(host.window, &host.windowed.w, &host.windowed.h);
  }
  host.window_manager = window_manager_runs();
  if (host.window_manager) {
    SDL_SetWindowFullscreen(host.window, host.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  } else if (host.fullscreen) {
    SDL_Rect screen{};
    SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(host.window)), &screen);
    SDL_SetWindowPosition(host.window, screen.x, screen.y);
    SDL_SetWindowSize(host.window, screen.w, screen.h);
  } else {
    SDL_SetWindowSize(host.window, host.windowed.w, host.windowed.h);
    SDL_SetWindowPosition(host.window, host.windowed.x, host.windowed.y);
  }
  host.x_queue_taken = false;
  host.layout_changed = true;
  host.must_present = true;
}

// The window's size as the window system has made it. Under X that is the X
// window's own geometry: SDL reports the size it asked for in full screen
// before (and whether or not) the window manager gives it.
void update_window_size() {
  SDL_Window* window = host.window;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (host.x_display != nullptr && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(host.x_display, info.info.x11.window, &attributes) != 0) {
      host.window_width = attributes.width;
      host.window_height = attributes.height;
      return;
    }
  }
  SDL_GetWindowSize(window, &host.window_width, &host.window_height);
}

// Handles one event; true when the program sees it (keys, buttons, a motion
// with a button held, which a drag follows, and the window's closing). Other
// motions and window events are the host's own: the cursor and the picture.
bool handle_event(const SDL_Event& event) {
  int x = 0;
  int y = 0;
  switch (event.type) {
    case SDL_QUIT:  // the window was closed
      pc_end_flag = true;
      return true;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) host.layout_changed = true;
      if (event.window.event == SDL_WINDOWEVENT_RESIZED) host.layout_changed = true;
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) window_keys_resync();
      host.must_present = true;
      return false;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (window_key_event(event.key) == WindowKeyAction::toggle_fullscreen) toggle_fullscreen();
      host.x_queue_taken = false;  // a key may have asked the X server (window_keys.cpp)
      return true;
    case SDL_MOUSEMOTION:
      picture_point(event.motion.x, event.motion.y, &x, &y);
      mouse_driver_motion(x, y);
      return event.motion.state != 0;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.button != SDL_BUTTON_LEFT && event.button.button != SDL_BUTTON_RIGHT) return false;
      picture_point(event.button.x, event.button.y, &x, &y);
      mouse_driver_button(event.button.button == SDL_BUTTON_LEFT ? 0 : 1, event.type == SDL_MOUSEBUTTONDOWN, x, y);
      return true;
    default:
      return false;
  }
}

int button_of(const SDL_Event& event) {
  if (event.type != SDL_MOUSEBUTTONDOWN && event.type != SDL_MOUSEBUTTONUP) return -1;
  if (event.button.button == SDL_BUTTON_LEFT) return 0;
  if (event.button.button == SDL_BUTTON_RIGHT) return 1;
  return -1;
}

// How long a release of the button must still wait, in ms; 0 when the time
// is over, though the polls may not be.
uint64_t release_wait_ms(int button, uint64_t now_ms) {
  uint64_t due_ms = host.press_ms[button] + SHORTEST_CLICK_MS;
  return due_ms > now_ms ? due_ms - now_ms : 0;
}

bool release_too_early(int button, uint64_t now_ms) {
  return release_wait_ms(button, now_ms) > 0 || host.polls < host.press_poll[button] + SHORTEST_CLICK_POLLS;
}

// A release that comes too soon after its press is held back: true when the
// event was taken for later.
bool hold_early_release(const SDL_Event& event, uint64_t now_ms) {
  int button = button_of(event);
  if (button < 0) return false;
  if (event.type == SDL_MOUSEBUTTONDOWN) {
    host.press_ms[button] = now_ms;
    host.press_poll[button] = host.polls;
    return false;
  }
  if (!release_too_early(button, now_ms)) return false;
  host.held_release = event;
  host.release_held = true;
  return true;
}

// Keys wait in SDL's queue while the BIOS buffer is full, so that keys that
// come in together (sent by a tool, or typed while the program was busy) are
// all read as the program makes room, instead of every one past the sixteenth
// being lost. A repeat of a held key that finds the buffer full is lost, as the
// BIOS loses it, so that a key held down does not run on after its release.
// Mouse and window events go on past the waiting keys.
bool keys_must_wait() {
  if (!bios_key_buffer_full()) return false;
  SDL_Event first_key;
  if (SDL_PeepEvents(&first_key, 1, SDL_PEEKEVENT, SDL_KEYDOWN, SDL_KEYUP) != 1) return false;
  return first_key.type != SDL_KEYDOWN || first_key.key.repeat == 0;
}

// Peeks at or takes (action) the next event that may be handled now, into
// event; with no event, counts them. Keys waiting for room are passed over.
int peep_ready(SDL_Event* event, SDL_eventaction action) {
  int wanted = event != nullptr ? 1 : 0;
  if (!keys_must_wait()) return SDL_PeepEvents(event, wanted, action, SDL_FIRSTEVENT, SDL_LASTEVENT);
  int found = SDL_PeepEvents(event, wanted, action, SDL_FIRSTEVENT, SDL_KEYDOWN - 1);
  if (found != 0) return found;
  return SDL_PeepEvents(event, wanted, action, SDL_KEYUP + 1, SDL_LASTEVENT);
}

// Takes the next event that may be handled now; false when there is none.
bool take_event(SDL_Event* event) { return peep_ready(event, SDL_GETEVENT) == 1; }

// Handles the events SDL has queued, without asking the X server again. A
// button event ends the pass: the program only ever sees the last one, so a
// quick click whose press and release came in together would otherwise lose
// its press. While a release is held back the queue waits behind it, so that
// the events keep their order.
bool drain_events() {
  uint64_t now_ms = window_host_clock_ms();
  if (host.release_held) {
    if (release_too_early(button_of(host.held_release), now_ms)) return false;
    host.release_held = false;
    handle_event(host.held_release);
    return true;
  }
  bool news = false;
  SDL_Event event;
  while (take_event(&event)) {
    if (hold_early_release(event, now_ms)) break;
    news |= handle_event(event);
    if (button_of(event) >= 0) break;
  }
  return news;
}

// Events that may be handled now are queued (keys waiting for room are not).
bool events_queued() { return peep_ready(nullptr, SDL_PEEKEVENT) > 0; }

// SDL asks the X server (or whatever it runs on) for its events.
void pump_events() {
  SDL_PumpEvents();
  host.x_queue_taken = true;
  host.last_pump_ms = window_host_clock_ms();
}

// The next event in the queue is a pointer motion with no button held:
// the host only moves the cursor, and the program need not wake.
bool cursor_motion_first() {
  SDL_Event first;
  if (SDL_PeepEvents(&first, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != 1) return false;
  return first.type == SDL_MOUSEMOTION && first.motion.state == 0;
}

// How long to wait from now_ms for wake_ms (0: no time set), -1 for no limit.
int wait_for_ms(uint64_t wake_ms, uint64_t now_ms) {
  if (wake_ms == 0) return -1;
  return wake_ms > now_ms ? static_cast<int>(std::min<uint64_t>(wake_ms - now_ms, INT32_MAX)) : 0;
}

uint64_t earlier_wake(uint64_t a_ms, uint64_t b_ms) {
  if (a_ms == 0) return b_ms;
  if (b_ms == 0) return a_ms;
  return std::min(a_ms, b_ms);
}

void present_if_due();
uint64_t present_due_at_ms();
bool picture_changed();
void present(uint64_t now_ms);

// Sleeps until an event the program sees comes in or wake_ms (0: no time
// set) has come. Meanwhile the host moves and presents the cursor for the
// pointer's motions. Under X the socket is watched with one poll, since
// SDL's own wait asks the server a dozen times a call, which would make an
// idle window cost percents of a core.
void sleep_for_events(uint64_t wake_ms) {
  // The program has drawn what it had to: its picture goes out now, not
  // when the pace of presents would allow, since nothing follows it.
  if (picture_changed()) present(window_host_clock_ms());
  for (;;) {
    SDL_Event motion;
    while (cursor_motion_first() && take_event(&motion)) handle_event(motion);
    present_if_due();
    uint64_t now_ms = window_host_clock_ms();
    uint64_t until_ms = earlier_wake(wake_ms, present_due_at_ms());
    if (host.release_held) {  // the queue waits behind the held release
      uint64_t release_wait = release_wait_ms(button_of(host.held_release), now_ms);
      if (release_wait == 0) return;
      until_ms = earlier_wake(until_ms, now_ms + release_wait);
    } else if (events_queued()) {
      return;
    }
    if (pc_end_flag || (wake_ms != 0 && now_ms >= wake_ms)) return;
    int timeout_ms = wait_for_ms(until_ms, now_ms);
    if (host.x_connection < 0) {
      SDL_WaitEventTimeout(nullptr, timeout_ms < 0 ? OTHER_DRIVER_WAIT_MS : timeout_ms);
      continue;
    }
    if (!host.x_queue_taken || now_ms - host.last_pump_ms >= PUMP_INTERVAL_MS) {
      pump_events();
      if (events_queued()) continue;
    }
    // The folder watch's news ends the wait too: the program has a file to
    // look at (it takes the news itself).
    pollfd watched[2] = {{host.x_connection, POLLIN, 0}, {folder_watch_fd(), POLLIN, 0}};
    if (poll(watched, watched[1].fd >= 0 ? 2 : 1, timeout_ms) > 0) {
      if (watched[0].revents != 0) pump_events();
      if (watched[1].revents != 0) return;
    }
  }
}

// An X error means the window is gone (destroyed from outside, as a tool
// without a window manager does) or unusable: the program is asked to end,
// and ends in order, writing its files back, as when its window is closed.
// Xlib's own handler would end the process there and then.
int on_x_error(Display*, XErrorEvent*) {
  pc_end_flag = true;
  return 0;
}

// The X server's socket, so that an idle window can wait on it directly.
int x_connection_of(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return -1;
  XSetErrorHandler(on_x_error);
  window_x_watch();
  host.x_display = info.info.x11.display;
  return ConnectionNumber(info.info.x11.display);
}

bool picture_changed() {
  return host.must_present || vga_change_count != host.shown_vga_changes ||
         mouse_driver_change_count != host.shown_cursor_changes;
}

bool same_layout(const WindowLayout& a, const WindowLayout& b) {
  return a.scale == b.scale && a.x == b.x && a.y == b.y && a.source_rows == b.source_rows;
}

// Draws the areas that changed since the last present (runs of changed
// bands, and the cursor where it was and where it is) and presents only them.
void present_parts(SDL_Surface* surface, uint32_t bands, const SDL_Rect& cursor) {
  constexpr int BANDS = VGA_MAX_LINES / VGA_BAND_LINES;
  SDL_Rect drawn[BANDS + 2];
  int count = 0;
  auto draw = [&](const SDL_Rect& area) {
    if (area.w <= 0 || area.h <= 0) return;
    SDL_Rect part = window_picture_draw(surface, host.layout, area);
    if (part.w > 0 && part.h > 0) drawn[count++] = part;
  };
  for (int band = 0; band < BANDS;) {
    int end = band;
    while (end < BANDS && (bands & (1u << end)) != 0) end++;
    if (end > band) draw(window_band_area(host.layout, band, end));
    band = end + 1;
  }
  if (!SDL_RectEquals(&cursor, &host.shown_cursor)) {
    draw(host.shown_cursor);
    draw(cursor);
  }
  if (count > 0) SDL_UpdateWindowSurfaceRects(host.window, drawn, count);
}

void present(uint64_t now_ms) {
  host.last_present_ms = now_ms;  // a surface that cannot be had is asked for again when due
  host.changing_since_ms = 0;
  SDL_Surface* surface = SDL_GetWindowSurface(host.window);
  if (surface == nullptr) return;
  if (host.layout_changed) update_window_size();
  // The surface may be larger than the window (the full screen SDL asked
  // for and did not get); the picture is laid out in what is shown.
  WindowLayout before = host.layout;
  host.layout = window_layout_for(std::min(surface->w, host.window_width), std::min(surface->h, host.window_height),
                                  host.aspect_4_3);
  bool whole = host.must_present || host.layout_changed || !same_layout(before, host.layout) ||
               !window_picture_draws_parts(surface);
  uint32_t bands = whole ? VGA_ALL_BANDS : vga_dirty_bands;
  vga_dirty_bands = 0;
  host.shown_vga_changes = vga_change_count;
  host.shown_cursor_changes = mouse_driver_change_count;
  SDL_Rect cursor = window_cursor_area(host.layout);
  if (whole) {
    if (host.layout_changed) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    window_picture_draw(surface, host.layout, SDL_Rect{0, 0, PICTURE_WIDTH, PICTURE_HEIGHT});
    SDL_UpdateWindowSurface(host.window);
  } else {
    present_parts(surface, bands, cursor);
  }
  host.shown_cursor = cursor;
  host.x_queue_taken = false;  // events may have come in with the server's replies
  host.layout_changed = false;
  host.must_present = false;
}

// When a changed picture may be presented, 0 when nothing changed.
uint64_t present_due_at_ms() {
  if (!picture_changed()) return 0;
  return host.last_present_ms == 0 ? 1 : host.last_present_ms + PRESENT_INTERVAL_MS;
}

// Presents a changed picture unless the last one was too recent.
void present_if_due() {
  uint64_t due_ms = present_due_at_ms();
  uint64_t now_ms = window_host_clock_ms();
  if (due_ms != 0 && now_ms >= due_ms) present(now_ms);
}

// While the program is busy its picture goes out only once it has been
// changing for a while (progress shown at the pace of presents): a screen
// drawn in one go is presented once, whole, when the program waits.
void present_if_busy_long() {
  if (!picture_changed()) return;
  uint64_t now_ms = window_host_clock_ms();
  if (host.changing_since_ms == 0) host.changing_since_ms = now_ms;
  if (now_ms - host.changing_since_ms >= PRESENT_INTERVAL_MS) present_if_due();
}

// Whether the program waits: it said so (read_key with an empty buffer), or
// it polls on without having taken input or drawn since the polls that
// followed its last input. A poll right after drawing returns at once, and
// so do polls while keys it has not yet taken are in the buffer.
bool program_waits(bool waiting) {
  int keys = bios_keys_waiting();
  if (keys < host.keys_at_last_poll) host.free_polls = POLLS_AFTER_INPUT;  // it took a key
  host.polls_keys_unread = keys == 0 || keys < host.keys_at_last_poll ? 0 : host.polls_keys_unread + 1;
  if (vga_change_count != host.vga_changes_at_last_poll) host.free_polls = std::max(host.free_polls, 1);
  if (waiting) return true;
  if (keys > 0 && host.polls_keys_unread <= POLLS_PAST_UNREAD_KEYS) return false;
  if (host.free_polls == 0) return true;
  host.free_polls--;
  return false;
}

}  // namespace

namespace {

// SDL_Init with video and no input method. SDL opens one as it starts:
// Xlib's, which parses the locale's whole compose table (most of the start's
// time), and on a desktop with IBus or Fcitx a context of theirs over the
// desktop bus (some milliseconds more). The programs read keys by their place
// and stop text input as soon as the window is open, so nothing an input
// method makes is ever taken. The user's settings are put back at once, for
// the programs the menu starts.
bool init_video_without_input_method() {
  std::string users[std::size(NO_INPUT_METHOD)];
  bool had[std::size(NO_INPUT_METHOD)] = {};
  for (size_t i = 0; i < std::size(NO_INPUT_METHOD); ++i) {
    const char* value = getenv(NO_INPUT_METHOD[i].variable);
    had[i] = value != nullptr;
    if (had[i]) users[i] = value;
    setenv(NO_INPUT_METHOD[i].variable, NO_INPUT_METHOD[i].none, 1);
  }
  const bool started = SDL_Init(SDL_INIT_VIDEO) == 0;
  for (size_t i = 0; i < std::size(NO_INPUT_METHOD); ++i) {
    if (had[i])
      setenv(NO_INPUT_METHOD[i].variable, users[i].c_str(), 1);
    else
      unsetenv(NO_INPUT_METHOD[i].variable);
  }
  return started;
}

// SDL's video on a display that is named, with the hints every start of it
// takes; false, after the one line that says there is no display, without one.
bool start_video(const char* program_name) {
  // The class the desktop groups the window with its launcher by
  // (StartupWMClass=mibo; the application id on Wayland); SDL reads it as it
  // starts.
  setenv("SDL_VIDEO_X11_WMCLASS", WINDOW_CLASS, 0);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", WINDOW_CLASS, 0);
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // SIGTERM and SIGINT are the PC's
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // Only a display that is named, X before Wayland: SDL would otherwise fall
  // back to an invisible window and the program would wait there for ever.
  std::string drivers =
      std::string(getenv("DISPLAY") != nullptr ? "x11," : "") + (getenv("WAYLAND_DISPLAY") != nullptr ? "wayland" : "");
  SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.empty() ? "none" : drivers.c_str());
  // A launcher that waits for the user leaves the desktop's screen saver be.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  if (init_video_without_input_method()) return true;
  const char* display = getenv("DISPLAY");
  fprintf(stderr, "%s: no display to open a window on (%s%s%s; MIBO_HOST=script runs without a window)\n", program_name,
          display != nullptr ? "DISPLAY=" : "DISPLAY is not set", display != nullptr ? display : "",
          display != nullptr ? " cannot be reached" : "");
  SDL_Quit();
  return false;
}

}  // namespace

int window_host_probe(const char* program_name) {
  // An X display that lets itself be opened is the one SDL opens first: a
  // connection is enough, without starting SDL's video for it.
  if (getenv("DISPLAY") != nullptr) {
    if (Display* x = XOpenDisplay(nullptr)) {
      XCloseDisplay(x);
      return 0;
    }
  }
  if (!start_video(program_name)) return -1;
  SDL_Quit();
  return 0;
}

int window_host_start(const char* program_name) {
  if (!start_video(program_name)) return -1;
  int fullscreen = window_fullscreen_setting();
  int aspect = window_aspect_setting();
  if (fullscreen < 0) return -1;
  if (aspect < 0) return -1;
  host.aspect_4_3 = aspect == 1;
  int scale = choose_scale();
  host.window = SDL_CreateWindow(WINDOW_TITLE, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, PICTURE_WIDTH * scale,
                                 PICTURE_HEIGHT * scale, SDL_WINDOW_RESIZABLE);
  if (host.window == nullptr) {
    fprintf(stderr, "%s: no window: %s\n", program_name, SDL_GetError());
    window_host_stop();
    return -1;
  }
  SDL_SetWindowMinimumSize(host.window, PICTURE_WIDTH, PICTURE_HEIGHT);
  window_set_icon(host.window);
  SDL_StopTextInput();          // keys are read by position, no input method in between
  SDL_ShowCursor(SDL_DISABLE);  // the driver's cursor stands in for the host pointer
  host.window_width = PICTURE_WIDTH * scale;
  host.window_height = PICTURE_HEIGHT * scale;
  host.layout = window_layout_for(host.window_width, host.window_height, host.aspect_4_3);
  host.layout_changed = true;
  host.must_present = true;
  host.last_present_ms = 0;
  host.x_connection = x_connection_of(host.window);
  window_keys_start(host.x_display);
  if (fullscreen == 1) toggle_fullscreen();
  host.x_queue_taken = false;
  host.release_held = false;
  host.free_polls = 0;
  host.polls_keys_unread = 0;
  window_keys_resync();
  return 0;
}

bool window_host_waits_on_descriptors() { return host.x_connection >= 0; }

void window_host_poll(bool waiting_for_input, uint64_t wake_ms) {
  if (window_x_lost()) return;  // nothing to show on: the program is ending
  WindowXLanding landing;
  if (setjmp(window_x_landing) != 0) return;  // the connection was lost in this call
  ++host.polls;
  // Keys in the buffer end any wait for input: the program is not waiting,
  // only not reading them yet.
  const bool waiting = waiting_for_input && bios_keys_waiting() == 0;
  if (program_waits(waiting) && !pc_end_flag) {
    // A loop that waits by polling (the caret counts its passes) runs once a
    // tick; one that said it waits for input sleeps until input comes.
    sleep_for_events(waiting ? wake_ms : earlier_wake(wake_ms, bios_next_tick_ms()));
  } else {
    pump_events();
  }
  if (drain_events()) host.free_polls = POLLS_AFTER_INPUT;
  // A pass that waited goes on to its key check.
  if (waiting) host.free_polls = std::max(host.free_polls, 1);
  window_audio_follow_speaker(window_host_clock_ms());
  present_if_busy_long();
  host.vga_changes_at_last_poll = vga_change_count;
  host.keys_at_last_poll = bios_keys_waiting();
}

void window_host_stop() {
  window_audio_close();
  if (window_x_lost()) return;  // SDL's video end would wait on the dead connection
  WindowXLanding landing;
  if (setjmp(window_x_landing) != 0) return;
  if (host.window != nullptr) SDL_DestroyWindow(host.window);
  // The errors of a window already gone come in here, before SDL puts Xlib's
  // own handler back.
  if (host.x_display != nullptr) XSync(host.x_display, False);
  host.x_display = nullptr;
  host.window = nullptr;
  SDL_Quit();
}

uint16_t window_host_reads_per_tick() { return 1; }

uint64_t window_host_clock_ms() { return monotonic_ns() / 1000000u; }

bool window_host_fullscreen() { return host.window != nullptr ? host.fullscreen : window_fullscreen_setting() == 1; }
