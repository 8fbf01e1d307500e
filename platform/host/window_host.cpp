// The window host: an SDL2 window showing display memory integer-scaled, the
// host's mouse and keyboard turned into driver events and BIOS keystrokes, the
// click tone, and sleeping while nothing happens so an idle window costs almost
// no CPU. Owns the SDL window, its picture surface and the presenting state.
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <poll.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/bios.h"
#include "platform/config.h"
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
// At most 60 pictures a second.
constexpr uint64_t PRESENT_INTERVAL_MS = 16;
// Nothing came in: a loop that spins on the platform sleeps this long each
// pass, steadily, so that loops counting passes (the caret) keep their pace.
// Each wake-up costs some 20 us of CPU, so 5 ms keeps an idle window far
// below 1 % of a core while a key or a click still wakes it at once.
constexpr int SPIN_SLEEP_MS = 5;
// A loop that did this much work since its last pass is busy, not spinning.
constexpr uint64_t BUSY_WORK_US = 500;
// The program waits for a key: the host sleeps until an event or this long.
constexpr int WAITING_SLEEP_MS = 100;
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
  SDL_Surface* picture = nullptr;     // 640 x 480 RGB888, composed before each present
  WindowLayout layout;                // the picture's place in the window surface
  bool layout_changed = true;         // the surface was resized: paint the borders
  bool must_present = true;           // first frame, expose, resize
  uint32_t shown_vga_changes = 0;     // vga_change_count of the picture on screen
  uint32_t shown_cursor_changes = 0;  // mouse_driver_change_count of the picture on screen
  uint64_t last_present_ms = 0;
  uint64_t last_poll_end_us = 0;      // when the program got control back last time
  uint32_t vga_changes_at_last_poll = 0;
  bool report_first_frame = false;    // MIBO_REPORT_FIRST_FRAME: stamp of the first whole screen
  bool program_waited = false;        // the program has waited for input (or spun idle) once
  bool fullscreen = false;
  bool aspect_4_3 = true;             // MIBO_ASPECT: an EGA screen's rows spread to 4:3
  bool window_manager = false;        // one runs (X: _NET_SUPPORTING_WM_CHECK on the root)
  SDL_Rect windowed{};                // the window's place and size before full screen
  int window_width = 0;               // the window's real size, from its own size events
  int window_height = 0;
  int x_connection = -1;              // the X server's socket, -1 on other video drivers
  Display* x_display = nullptr;       // its Xlib connection
  bool x_queue_taken = false;         // SDL took the X events since our last other X call
  uint64_t last_pump_ms = 0;
  uint64_t press_ms[2] = {0, 0};      // when each button (left, right) last went down
  uint64_t press_poll[2] = {0, 0};    // and in which poll
  uint64_t polls = 0;                 // window_host_poll calls so far
  bool release_held = false;          // held_release waits for the shortest click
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
  int got = XGetWindowProperty(host.x_display, DefaultRootWindow(host.x_display), check, 0, 1, False, XA_WINDOW,
                               &type, &format, &items, &left, &data);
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

// Handles one event; false for events of no interest (they do not count as news).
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
      return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (window_key_event(event.key) == WindowKeyAction::toggle_fullscreen) toggle_fullscreen();
      host.x_queue_taken = false;  // a key may have asked the X server (window_keys.cpp)
      return true;
    case SDL_MOUSEMOTION:
      picture_point(event.motion.x, event.motion.y, &x, &y);
      mouse_driver_motion(x, y);
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.button != SDL_BUTTON_LEFT && event.button.button != SDL_BUTTON_RIGHT) return false;
      picture_point(event.button.x, event.button.y, &x, &y);
      mouse_driver_button(event.button.button == SDL_BUTTON_LEFT ? 0 : 1, event.type == SDL_MOUSEBUTTONDOWN,
                          x, y);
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

// Sleeps until an event comes in or sleep_ms have passed. Under X the socket
// is watched with one poll, since SDL's own wait asks the server a dozen
// times a call, which would make an idle window cost percents of a core.
void sleep_for_events(int sleep_ms) {
  if (host.release_held) {  // the queue waits behind the held release
    uint64_t wait_ms = release_wait_ms(button_of(host.held_release), window_host_clock_ms());
    SDL_Delay(static_cast<uint32_t>(std::min<uint64_t>(wait_ms, static_cast<uint64_t>(sleep_ms))));
    return;
  }
  if (events_queued()) return;  // left over by the last drain
  if (host.x_connection < 0) {
    SDL_WaitEventTimeout(nullptr, sleep_ms);
    return;
  }
  if (!host.x_queue_taken || window_host_clock_ms() - host.last_pump_ms >= PUMP_INTERVAL_MS) {
    pump_events();
    if (events_queued()) return;
  }
  pollfd server{host.x_connection, POLLIN, 0};
  if (poll(&server, 1, sleep_ms) > 0) pump_events();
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

// The first screen the program has drawn whole is the first one presented
// once it waits for input, or spins without drawing: that is when a user sees
// it ready.
void report_first_whole_screen() {
  if (!host.report_first_frame) return;
  host.report_first_frame = false;
  fprintf(stderr, "first frame presented at %llu ns\n", static_cast<unsigned long long>(monotonic_ns()));
}

void present(uint64_t now_ms) {
  SDL_Surface* surface = SDL_GetWindowSurface(host.window);
  if (surface == nullptr) return;
  if (host.layout_changed) update_window_size();
  // The surface may be larger than the window (the full screen SDL asked
  // for and did not get); the picture is laid out in what is shown.
  host.layout = window_layout_for(std::min(surface->w, host.window_width), std::min(surface->h, host.window_height),
                                  host.aspect_4_3);
  host.shown_vga_changes = vga_change_count;
  host.shown_cursor_changes = mouse_driver_change_count;
  window_picture_draw(host.picture, surface, host.layout, host.layout_changed);
  SDL_UpdateWindowSurface(host.window);
  host.x_queue_taken = false;  // events may have come in with the server's replies
  if (host.program_waited) report_first_whole_screen();
  host.layout_changed = false;
  host.must_present = false;
  host.last_present_ms = now_ms;
}

// How long until a changed picture may be presented: 0 when it may be now,
// or when nothing changed.
uint64_t present_due_in_ms() {
  if (!picture_changed() || host.last_present_ms == 0) return 0;
  uint64_t now_ms = window_host_clock_ms();
  uint64_t next_ms = host.last_present_ms + PRESENT_INTERVAL_MS;
  return now_ms >= next_ms ? 0 : next_ms - now_ms;
}

// Presents a changed picture unless the last one was too recent.
void present_if_due() {
  if (picture_changed() && present_due_in_ms() == 0) present(window_host_clock_ms());
}

}  // namespace

int window_host_start(const char* program_name) {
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
  std::string drivers = std::string(getenv("DISPLAY") != nullptr ? "x11," : "") +
                        (getenv("WAYLAND_DISPLAY") != nullptr ? "wayland" : "");
  SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.empty() ? "none" : drivers.c_str());
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    const char* display = getenv("DISPLAY");
    fprintf(stderr, "%s: no display to open a window on (%s%s%s; MIBO_HOST=script runs without a window)\n",
            program_name, display != nullptr ? "DISPLAY=" : "DISPLAY is not set",
            display != nullptr ? display : "", display != nullptr ? " cannot be reached" : "");
    return -1;
  }
  int fullscreen = window_fullscreen_setting();
  int aspect = window_aspect_setting();
  if (fullscreen < 0) return -1;
  if (aspect < 0) return -1;
  host.aspect_4_3 = aspect == 1;
  int scale = choose_scale();
  host.window = SDL_CreateWindow(WINDOW_TITLE, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 PICTURE_WIDTH * scale, PICTURE_HEIGHT * scale, SDL_WINDOW_RESIZABLE);
  host.picture = SDL_CreateRGBSurfaceWithFormat(0, PICTURE_WIDTH, PICTURE_HEIGHT, 32, SDL_PIXELFORMAT_RGB888);
  if (host.window == nullptr || host.picture == nullptr) {
    fprintf(stderr, "%s: no window: %s\n", program_name, SDL_GetError());
    window_host_stop();
    return -1;
  }
  SDL_SetWindowMinimumSize(host.window, PICTURE_WIDTH, PICTURE_HEIGHT);
  window_set_icon(host.window);
  SDL_StopTextInput();              // keys are read by position, no input method in between
  SDL_ShowCursor(SDL_DISABLE);      // the driver's cursor stands in for the host pointer
  host.report_first_frame = setting_flag("MIBO_REPORT_FIRST_FRAME", false);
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
  host.program_waited = false;
  window_keys_resync();
  return 0;
}

void window_host_poll(bool waiting) {
  if (window_x_lost()) return;  // nothing to show on: the program is ending
  WindowXLanding landing;
  if (setjmp(window_x_landing) != 0) return;  // the connection was lost in this call
  ++host.polls;
  uint64_t start_us = monotonic_ns() / 1000;
  // The program drew, or worked a while, since its last call: it is busy and
  // gets control back at once. Otherwise it spins or waits on the platform.
  bool busy =
      start_us - host.last_poll_end_us >= BUSY_WORK_US || vga_change_count != host.vga_changes_at_last_poll;
  if (busy) present_if_due();
  if ((waiting || !busy) && !host.program_waited) {
    host.program_waited = true;
    if (!picture_changed()) report_first_whole_screen();  // already on the screen whole
  }
  if ((waiting || !busy) && !pc_end_flag) {
    // Sleep until an event comes in, the sleep is over or a pending picture is
    // due; SDL takes the server's events before it waits.
    int sleep_ms = waiting ? WAITING_SLEEP_MS : SPIN_SLEEP_MS;
    uint64_t due_ms = present_due_in_ms();
    if (due_ms != 0 && due_ms < static_cast<uint64_t>(sleep_ms)) sleep_ms = static_cast<int>(due_ms);
    sleep_for_events(sleep_ms);
  } else {
    pump_events();
  }
  drain_events();
  window_audio_follow_speaker(window_host_clock_ms());
  present_if_due();
  host.vga_changes_at_last_poll = vga_change_count;
  host.last_poll_end_us = monotonic_ns() / 1000;
}

void window_host_stop() {
  window_audio_close();
  if (window_x_lost()) return;  // SDL's video end would wait on the dead connection
  WindowXLanding landing;
  if (setjmp(window_x_landing) != 0) return;
  if (host.picture != nullptr) SDL_FreeSurface(host.picture);
  if (host.window != nullptr) SDL_DestroyWindow(host.window);
  // The errors of a window already gone come in here, before SDL puts Xlib's
  // own handler back.
  if (host.x_display != nullptr) XSync(host.x_display, False);
  host.x_display = nullptr;
  host.picture = nullptr;
  host.window = nullptr;
  SDL_Quit();
}

uint64_t window_host_clock_ms() {
  return monotonic_ns() / 1000000u;
}

bool window_host_fullscreen() {
  return host.window != nullptr ? host.fullscreen : window_fullscreen_setting() == 1;
}
