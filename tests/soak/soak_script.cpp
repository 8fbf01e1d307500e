// The soak's script from its seed: see soak_script.h.
#include "tests/soak/soak_script.h"

#include <cstdlib>
#include <vector>

#include "platform/host/host.h"

namespace soak {
namespace {

constexpr int SCREEN_W = 640, SCREEN_H = 480;

// Every key name the script host takes, found by asking its own parser, so
// that the script never holds a name it refuses.
const std::vector<std::string>& key_names() {
  static std::vector<std::string> names;
  if (!names.empty()) return names;
  std::vector<std::string> bases = {"Enter", "Esc",  "Tab", "Backspace", "Space", "Up",     "Down",  "Left",
                                    "Right", "Home", "End", "PgUp",      "PgDn",  "Insert", "Delete"};
  for (const char* f : {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"}) bases.push_back(f);
  for (char c = 'a'; c <= 'z'; ++c) bases.push_back(std::string(1, c));
  for (char c : std::string("0123456789,./;'[]-=`\\")) bases.push_back(std::string(1, c));
  std::vector<std::string> candidates = bases;
  for (const char* prefix : {"Shift-", "LShift-", "RShift-", "Ctrl-", "Alt-"})
    for (const std::string& base : bases) candidates.push_back(prefix + base);
  std::string error;
  for (const std::string& name : candidates)
    if (script_host_parse("key " + name + "\n", &error)) names.push_back(name);
  if (names.size() < bases.size()) std::abort();  // the host's key names changed
  return names;
}

// The keys that open a window from the menu's pop-up command menu (entry n).
std::string command(int entry) {
  std::string keys = "key F10\n";
  for (int i = 1; i < entry; ++i) keys += "key Down\n";
  return keys + "key Enter\n";
}

struct Writer {
  Random random;
  std::string script;
  int events = 0;

  void line(const std::string& text, int counted = 1) {
    script += text + "\n";
    events += counted;
  }
  int x() { return random.below(SCREEN_W); }
  int y() { return random.below(SCREEN_H); }
  std::string at() { return std::to_string(x()) + " " + std::to_string(y()); }

  void key() {
    const std::vector<std::string>& names = key_names();
    // The keys that work every window come more often than the others.
    static const char* const common[] = {"Enter", "Esc", "Tab", "Up", "Down", "Left", "Right", "Space", "y", "n"};
    if (random.below(2) == 0)
      line(std::string("key ") + common[random.below(10)]);
    else
      line("key " + names[size_t(random.below(int(names.size())))]);
  }
  void type() {
    std::string text;
    for (int n = 1 + random.below(10); n > 0; --n) text += char(' ' + random.below(95));
    if (text[0] == ' ') text[0] = 'x';       // the host takes the text after one blank
    line("type " + text, int(text.size()));  // a keystroke each
  }
  void click() { line(std::string("click ") + (random.below(5) == 0 ? "right " : "left ") + at()); }
  // Press, a few moves, release: one event.
  void drag() {
    line("press left " + at(), 0);
    for (int n = random.below(5); n > 0; --n) line("move " + at(), 0);
    line("release left " + at());
  }
  // A window opened by its keys; the random events after it fall on it.
  void open_window() {
    switch (random.below(6)) {
      case 0:
        line(command(1), 3);
        break;  // the form, registering
      case 1:
        line(command(3), 5);
        break;  // the form, changing the item
      case 2:
        line(command(5), 7);
        break;  // the dialer
      case 3:
        line(command(1) + "click left 390 184", 4);
        break;  // the icon editor, a new icon
      case 4:
        line(command(1) + "click left 390 216", 4);
        break;  // the icon editor, this icon
      default:
        line(command(4 + 2 * random.below(2)), 6);
        break;  // grouping or moving
    }
  }
};

}  // namespace

std::string soak_script(uint64_t seed, int events) {
  Writer writer{Random{seed}, "# soak, seed " + std::to_string(seed) + "\n"};
  while (writer.events < events) {
    int pick = writer.random.below(1000);
    if (pick < 380) {
      writer.key();
    } else if (pick < 480) {
      writer.type();
    } else if (pick < 780) {
      writer.click();
    } else if (pick < 880) {
      writer.drag();
    } else if (pick < 970) {
      writer.open_window();
    } else if (pick < 997) {
      writer.line("wait " + std::to_string(writer.random.below(3000)), 0);
    } else {
      writer.line(command(7) + "key y", 9);  // quit: the loader is started again
    }
  }
  // Out of every window, then quit.
  for (int i = 0; i < 6; ++i) writer.line("key Esc", 0);
  writer.line("key n", 0);
  writer.line(command(7) + "key y", 0);
  return writer.script;
}

}  // namespace soak
