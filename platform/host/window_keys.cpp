// The window's keyboard: host keys by position turned into the scan codes of a
// PC keyboard, then into BIOS keystrokes through the key table, with the shift
// flags the BIOS keeps (left and right Shift apart, Ctrl, Alt, Caps Lock). A
// printable key carries the character the desktop's layout gives it, as KEYB
// gave it on the PC, read from the X key event with its modifiers. The Hangul
// key (and Right Alt where the layout does not make it AltGr) gives the
// Hangul/English switch, Left Shift + Space; the Hanja key and a Right Ctrl
// pressed alone give F9, the line editor's Hanja key. Owns the X key event
// that waits for its SDL key event, and whether Right Ctrl is down alone.
#include <SDL_syswm.h>
#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <cctype>

#include "platform/bios.h"
#include "platform/bios_keys.h"
#include "platform/host/window_parts.h"

namespace {

// What the layout gives a key, stamped into its SDL key event (whose
// keysym.unused SDL leaves to us) as SDL queues it: the X event that came
// just before it is the same key press with the desktop's modifiers.
constexpr uint32_t LAYOUT_LOOKED_UP = 0x80000000u;  // an X key press was read for this key
constexpr uint32_t LAYOUT_DEAD = 0x100;             // a dead key: it gives no keystroke
constexpr uint32_t LAYOUT_LEVEL3 = 0x200;           // the key is the layout's AltGr
constexpr uint32_t LAYOUT_ASCII = 0xFF;             // the ASCII it types (a control code with Ctrl), 0 for none

uint32_t pending_layout = 0;   // the last X key press, for the SDL key event behind it
Display* x_display = nullptr;  // the X connection, when SDL runs on X

bool is_dead(KeySym symbol) { return symbol >= XK_dead_grave && symbol <= XK_dead_greek; }

uint32_t layout_of_x_key(XKeyEvent* key) {
  char text[8] = {};
  KeySym symbol = NoSymbol;
  int length = XLookupString(key, text, sizeof text, &symbol, nullptr);
  uint32_t layout = LAYOUT_LOOKED_UP;
  if (symbol == XK_ISO_Level3_Shift || symbol == XK_Mode_switch) layout |= LAYOUT_LEVEL3;
  if (is_dead(symbol)) layout |= LAYOUT_DEAD;
  if (length == 1 && text[0] >= 0x01 && text[0] <= 0x7E) layout |= static_cast<uint8_t>(text[0]);
  return layout;
}

// Runs as SDL queues each event: reads the layout from the X key press and
// stamps it into the key event SDL makes of it next; the X events themselves
// are not queued.
int stamp_layout(void*, SDL_Event* event) {
  if (event->type == SDL_SYSWMEVENT) {
    XEvent& x = event->syswm.msg->msg.x11.event;
    pending_layout = x.type == KeyPress ? layout_of_x_key(&x.xkey) : 0;
    return 0;
  }
  if (event->type == SDL_KEYDOWN) {
    event->key.keysym.unused = pending_layout;
    pending_layout = 0;
  }
  return 1;
}

// The Hanja key (and Right Ctrl alone), as the line editor reads it: F9.
constexpr uint16_t HANJA_KEYSTROKE = 0x4300;
// Right Ctrl is down and no other key has come since.
bool right_ctrl_down_alone = false;

// The Hangul/English switch, as a US keyboard types it: Left Shift + Space.
constexpr uint16_t HANGUL_SWITCH_KEYSTROKE = 0x3920;

struct HostKey {
  SDL_Scancode host;  // the key's place on the host keyboard
  uint8_t scan;       // the PC scan code at that place
};

// Keys of the main block, the editing block and the keypad. Gray keys give the
// scan codes of their keypad twins, as the BIOS keyboard service returns them.
const HostKey HOST_KEYS[] = {
    {SDL_SCANCODE_ESCAPE, 0x01},          // Esc
    {SDL_SCANCODE_1, 0x02},               // 1 !
    {SDL_SCANCODE_2, 0x03},               // 2 @
    {SDL_SCANCODE_3, 0x04},               // 3 #
    {SDL_SCANCODE_4, 0x05},               // 4 $
    {SDL_SCANCODE_5, 0x06},               // 5 %
    {SDL_SCANCODE_6, 0x07},               // 6 ^
    {SDL_SCANCODE_7, 0x08},               // 7 &
    {SDL_SCANCODE_8, 0x09},               // 8 *
    {SDL_SCANCODE_9, 0x0A},               // 9 (
    {SDL_SCANCODE_0, 0x0B},               // 0 )
    {SDL_SCANCODE_MINUS, 0x0C},           // - _
    {SDL_SCANCODE_EQUALS, 0x0D},          // = +
    {SDL_SCANCODE_BACKSPACE, 0x0E},       // Backspace
    {SDL_SCANCODE_TAB, 0x0F},             // Tab
    {SDL_SCANCODE_Q, 0x10},               // Q
    {SDL_SCANCODE_W, 0x11},               // W
    {SDL_SCANCODE_E, 0x12},               // E
    {SDL_SCANCODE_R, 0x13},               // R
    {SDL_SCANCODE_T, 0x14},               // T
    {SDL_SCANCODE_Y, 0x15},               // Y
    {SDL_SCANCODE_U, 0x16},               // U
    {SDL_SCANCODE_I, 0x17},               // I
    {SDL_SCANCODE_O, 0x18},               // O
    {SDL_SCANCODE_P, 0x19},               // P
    {SDL_SCANCODE_LEFTBRACKET, 0x1A},     // [ {
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B},    // ] }
    {SDL_SCANCODE_RETURN, 0x1C},          // Enter
    {SDL_SCANCODE_KP_ENTER, 0x1C},        // keypad Enter
    {SDL_SCANCODE_LCTRL, 0x1D},           // Ctrl
    {SDL_SCANCODE_RCTRL, 0x1D},           // right Ctrl
    {SDL_SCANCODE_A, 0x1E},               // A
    {SDL_SCANCODE_S, 0x1F},               // S
    {SDL_SCANCODE_D, 0x20},               // D
    {SDL_SCANCODE_F, 0x21},               // F
    {SDL_SCANCODE_G, 0x22},               // G
    {SDL_SCANCODE_H, 0x23},               // H
    {SDL_SCANCODE_J, 0x24},               // J
    {SDL_SCANCODE_K, 0x25},               // K
    {SDL_SCANCODE_L, 0x26},               // L
    {SDL_SCANCODE_SEMICOLON, 0x27},       // ; :
    {SDL_SCANCODE_APOSTROPHE, 0x28},      // ' "
    {SDL_SCANCODE_GRAVE, 0x29},           // ` ~
    {SDL_SCANCODE_LSHIFT, 0x2A},          // left Shift
    {SDL_SCANCODE_BACKSLASH, 0x2B},       // \ |
    {SDL_SCANCODE_NONUSHASH, 0x2B},       // the same key on ISO keyboards
    {SDL_SCANCODE_Z, 0x2C},               // Z
    {SDL_SCANCODE_X, 0x2D},               // X
    {SDL_SCANCODE_C, 0x2E},               // C
    {SDL_SCANCODE_V, 0x2F},               // V
    {SDL_SCANCODE_B, 0x30},               // B
    {SDL_SCANCODE_N, 0x31},               // N
    {SDL_SCANCODE_M, 0x32},               // M
    {SDL_SCANCODE_COMMA, 0x33},           // , <
    {SDL_SCANCODE_PERIOD, 0x34},          // . >
    {SDL_SCANCODE_SLASH, 0x35},           // / ?
    {SDL_SCANCODE_KP_DIVIDE, 0x35},       // keypad /
    {SDL_SCANCODE_RSHIFT, 0x36},          // right Shift
    {SDL_SCANCODE_KP_MULTIPLY, 0x37},     // keypad *
    {SDL_SCANCODE_LALT, 0x38},            // Alt
    {SDL_SCANCODE_SPACE, 0x39},           // Space
    {SDL_SCANCODE_CAPSLOCK, 0x3A},        // Caps Lock
    {SDL_SCANCODE_F1, 0x3B},              // F1
    {SDL_SCANCODE_F2, 0x3C},              // F2
    {SDL_SCANCODE_F3, 0x3D},              // F3
    {SDL_SCANCODE_F4, 0x3E},              // F4
    {SDL_SCANCODE_F5, 0x3F},              // F5
    {SDL_SCANCODE_F6, 0x40},              // F6
    {SDL_SCANCODE_F7, 0x41},              // F7
    {SDL_SCANCODE_F8, 0x42},              // F8
    {SDL_SCANCODE_F9, 0x43},              // F9
    {SDL_SCANCODE_F10, 0x44},             // F10
    {SDL_SCANCODE_HOME, 0x47},            // Home
    {SDL_SCANCODE_KP_7, 0x47},            // keypad 7 / Home
    {SDL_SCANCODE_UP, 0x48},              // Up
    {SDL_SCANCODE_KP_8, 0x48},            // keypad 8 / Up
    {SDL_SCANCODE_PAGEUP, 0x49},          // PgUp
    {SDL_SCANCODE_KP_9, 0x49},            // keypad 9 / PgUp
    {SDL_SCANCODE_KP_MINUS, 0x4A},        // keypad -
    {SDL_SCANCODE_LEFT, 0x4B},            // Left
    {SDL_SCANCODE_KP_4, 0x4B},            // keypad 4 / Left
    {SDL_SCANCODE_KP_5, 0x4C},            // keypad 5
    {SDL_SCANCODE_RIGHT, 0x4D},           // Right
    {SDL_SCANCODE_KP_6, 0x4D},            // keypad 6 / Right
    {SDL_SCANCODE_KP_PLUS, 0x4E},         // keypad +
    {SDL_SCANCODE_END, 0x4F},             // End
    {SDL_SCANCODE_KP_1, 0x4F},            // keypad 1 / End
    {SDL_SCANCODE_DOWN, 0x50},            // Down
    {SDL_SCANCODE_KP_2, 0x50},            // keypad 2 / Down
    {SDL_SCANCODE_PAGEDOWN, 0x51},        // PgDn
    {SDL_SCANCODE_KP_3, 0x51},            // keypad 3 / PgDn
    {SDL_SCANCODE_INSERT, 0x52},          // Insert
    {SDL_SCANCODE_KP_0, 0x52},            // keypad 0 / Insert
    {SDL_SCANCODE_DELETE, 0x53},          // Delete
    {SDL_SCANCODE_KP_PERIOD, 0x53},       // keypad . / Delete
    {SDL_SCANCODE_NONUSBACKSLASH, 0x56},  // the extra key of ISO keyboards
    {SDL_SCANCODE_F11, 0x57},             // F11
    {SDL_SCANCODE_F12, 0x58},             // F12
};

// The keypad's digits and point, which Num Lock (inverted by Shift) turns
// into characters that keep the keypad's scan code.
struct KeypadDigit {
  SDL_Scancode host;
  uint8_t scan;
  char ascii;
};

const KeypadDigit KEYPAD_DIGITS[] = {
    {SDL_SCANCODE_KP_0, 0x52, '0'},       // keypad 0
    {SDL_SCANCODE_KP_1, 0x4F, '1'},       // keypad 1
    {SDL_SCANCODE_KP_2, 0x50, '2'},       // keypad 2
    {SDL_SCANCODE_KP_3, 0x51, '3'},       // keypad 3
    {SDL_SCANCODE_KP_4, 0x4B, '4'},       // keypad 4
    {SDL_SCANCODE_KP_5, 0x4C, '5'},       // keypad 5
    {SDL_SCANCODE_KP_6, 0x4D, '6'},       // keypad 6
    {SDL_SCANCODE_KP_7, 0x47, '7'},       // keypad 7
    {SDL_SCANCODE_KP_8, 0x48, '8'},       // keypad 8
    {SDL_SCANCODE_KP_9, 0x49, '9'},       // keypad 9
    {SDL_SCANCODE_KP_PERIOD, 0x53, '.'},  // keypad .
};

uint8_t pc_scan_code(SDL_Scancode host) {
  for (const HostKey& key : HOST_KEYS) {
    if (key.host == host) return key.scan;
  }
  return 0;
}

// The BIOS's shift flags from SDL's modifier state at the time of an event.
// Right Alt is the Hangul key, not an Alt.
uint8_t shift_flags_from(uint16_t modifiers) {
  uint8_t flags = 0;
  if (modifiers & KMOD_RSHIFT) flags |= BIOS_RIGHT_SHIFT;
  if (modifiers & KMOD_LSHIFT) flags |= BIOS_LEFT_SHIFT;
  if (modifiers & KMOD_CTRL) flags |= BIOS_CTRL;
  if (modifiers & KMOD_LALT) flags |= BIOS_ALT;
  if (modifiers & KMOD_CAPS) flags |= BIOS_CAPS_LOCK;
  return flags;
}

// The input method keeps the X event of a dead key and of the key after it
// (to compose the two), and SDL then sends the key without one: its symbol
// is looked up by its key code, which is the PC scan code + 8 on X's
// keyboards, at the level Shift and AltGr choose, Caps Lock inverting a
// letter's case.
uint32_t layout_of_kept_key(uint8_t scan, uint16_t modifiers) {
  XkbStateRec state;
  if (x_display == nullptr || scan == 0 || XkbGetState(x_display, XkbUseCoreKbd, &state) != Success) return 0;
  int level = (modifiers & KMOD_SHIFT) ? 1 : 0;
  if (modifiers & (KMOD_RALT | KMOD_MODE)) level += 2;
  KeySym symbol = XkbKeycodeToKeysym(x_display, static_cast<KeyCode>(scan + 8), state.group, level);
  if (is_dead(symbol)) return LAYOUT_LOOKED_UP | LAYOUT_DEAD;
  if (symbol < 0x20 || symbol > 0x7E) return LAYOUT_LOOKED_UP;
  int c = static_cast<int>(symbol);
  if ((modifiers & KMOD_CAPS) && std::isalpha(c)) c = std::islower(c) ? std::toupper(c) : std::tolower(c);
  return LAYOUT_LOOKED_UP | static_cast<uint32_t>(c);
}

// Right Alt switches too where Korean keyboards put the Hangul key, unless
// the layout types with it (AltGr).
bool is_hangul_key(SDL_Scancode host, uint32_t layout) {
  return host == SDL_SCANCODE_LANG1 || (host == SDL_SCANCODE_RALT && !(layout & LAYOUT_LEVEL3));
}

// The keystroke of the key at this scan code: the US keyboard's, with the
// layout's character where the key types printable ASCII on both. Alt keeps
// the US keystroke, whose scan code names the key; Ctrl with a letter gives
// the control code of the letter the layout has there (Ctrl-Y where the Y
// is), as KEYB gave it. A key whose character is not ASCII (é, a Cyrillic
// letter) types the US one; a dead key gives none.
uint16_t layout_keystroke(uint8_t scan, uint8_t flags, uint32_t layout) {
  uint16_t us = key_table_keystroke(scan, flags);
  if (!(layout & LAYOUT_LOOKED_UP) || (flags & BIOS_ALT)) return us;
  uint8_t ascii = static_cast<uint8_t>(layout & LAYOUT_ASCII);
  uint8_t us_ascii = static_cast<uint8_t>(us & 0xFF);
  if (flags & BIOS_CTRL) {
    uint8_t letter = static_cast<uint8_t>(key_table_keystroke(scan, 0) & 0xFF);
    bool letters = letter >= 'a' && letter <= 'z' && ascii >= 0x01 && ascii <= 0x1A;
    return letters ? static_cast<uint16_t>(scan << 8 | ascii) : us;
  }
  if (layout & LAYOUT_DEAD) return 0;
  // A key the US keyboard lacks (the ISO key beside the left Shift) types too.
  bool types = us == 0 || (us_ascii >= 0x20 && us_ascii <= 0x7E);
  if (ascii < 0x20 || !types) return us;
  return static_cast<uint16_t>(scan << 8 | ascii);
}

// The keystroke of a keypad digit under Num Lock, 0 for any other key.
uint16_t keypad_digit_keystroke(SDL_Scancode host, uint16_t modifiers) {
  bool shifted = (modifiers & KMOD_SHIFT) != 0;
  bool num_lock = (modifiers & KMOD_NUM) != 0;
  if (num_lock == shifted || (modifiers & (KMOD_CTRL | KMOD_LALT))) return 0;
  for (const KeypadDigit& digit : KEYPAD_DIGITS) {
    if (digit.host == host) return static_cast<uint16_t>(digit.scan << 8 | static_cast<uint8_t>(digit.ascii));
  }
  return 0;
}

}  // namespace

WindowKeyAction window_key_event(const SDL_KeyboardEvent& event) {
  SDL_Scancode host = event.keysym.scancode;
  uint8_t flags = shift_flags_from(event.keysym.mod);
  bios_set_shift_flags(flags);
  // Right Ctrl pressed and let go with no key between is the Hanja key of
  // Korean keyboards; with a key it is a Ctrl as any other.
  const bool right_ctrl_alone = host == SDL_SCANCODE_RCTRL && right_ctrl_down_alone;
  right_ctrl_down_alone = event.type == SDL_KEYDOWN && host == SDL_SCANCODE_RCTRL;
  if (event.type != SDL_KEYDOWN) {
    if (right_ctrl_alone) bios_key_push(HANJA_KEYSTROKE, flags);
    return WindowKeyAction::none;
  }
  if (host == SDL_SCANCODE_LANG2) {
    if (!event.repeat) bios_key_push(HANJA_KEYSTROKE, flags);
    return WindowKeyAction::none;
  }

  if (host == SDL_SCANCODE_RETURN && (flags & BIOS_ALT)) return WindowKeyAction::toggle_fullscreen;
  uint32_t layout = event.keysym.unused;
  if (layout == 0) layout = layout_of_kept_key(pc_scan_code(host), event.keysym.mod);
  if (is_hangul_key(host, layout)) {
    // One switch a press: holding the key does not flip the mode back and forth.
    if (!event.repeat) bios_key_push(HANGUL_SWITCH_KEYSTROKE, flags | BIOS_LEFT_SHIFT);
    return WindowKeyAction::none;
  }
  uint16_t keystroke = keypad_digit_keystroke(host, event.keysym.mod);
  if (keystroke == 0) {
    uint8_t scan = pc_scan_code(host);
    if (scan != 0) keystroke = layout_keystroke(scan, flags, layout);
  }
  // Held keys repeat as the keyboard's typematic repeat does.
  if (keystroke != 0) bios_key_push(keystroke, flags);
  return WindowKeyAction::none;
}

void window_keys_start(Display* x) {
  x_display = x;
  if (x == nullptr) return;  // other desktops: keys as a US keyboard gives them
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  SDL_SetEventFilter(stamp_layout, nullptr);
}

void window_keys_resync() { bios_set_shift_flags(shift_flags_from(static_cast<uint16_t>(SDL_GetModState()))); }
