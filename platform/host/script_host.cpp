// The script host: no window, virtual time, and the input of a script file, one
// step at a time, each given when the program waits for input or has polled
// 200 times without taking anything. A script may span several runs: the place
// is kept in FILE.pos beside it. Owns the ScriptHost record.
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/bios.h"
#include "platform/host_file.h"
#include "settings/config.h"
#include "platform/host/host.h"
#include "platform/bios_keys.h"
#include "platform/mouse.h"

namespace {

// Polls without news after which the program counts as waiting.
constexpr int IDLE_POLLS = 200;
// Exit statuses of the host itself.
constexpr int EXIT_SCRIPT_ERROR = 2;
constexpr int EXIT_SCRIPT_RAN_OUT = 3;
constexpr int EXIT_SNAP_FAILED = 4;
// A script larger than this is no script (a device, a mistaken file).
constexpr size_t SCRIPT_MAX_BYTES = 16u << 20;

enum class StepKind {
  key,     // a keystroke into the type-ahead buffer
  caps,    // Caps Lock on or off
  button,  // a mouse button pressed or released
  move,    // the pointer moves
  wait,    // virtual time passes
  snap,    // the screen into a PNG
  paste,   // the clipboard holds a text, and Ctrl-V is typed
};

struct ScriptStep {
  int line = 0;             // line of the script (1-based)
  bool starts_line = true;  // the first step of its line (click and type make several)
  StepKind kind = StepKind::key;
  uint16_t key = 0;   // key: the keystroke
  uint8_t flags = 0;  // key: the shift flags while it is down
  bool on = false;    // caps: on; button: pressed
  int button = 0;     // button: 0 left, 1 right
  int x = 0;          // button, move: the pointer
  int y = 0;
  uint64_t ms = 0;   // wait
  std::string file;  // snap: host path; paste: the clipboard's text (UTF-8)
};

struct ScriptHost {
  std::string program;  // for messages
  std::string script_path;
  std::string folder;    // the script's folder, for snap files
  std::string pos_path;  // FILE.pos beside the script
  std::vector<ScriptStep> steps;
  size_t next = 0;        // the next step to give
  uint64_t clock_ms = 0;  // virtual time: 1 ms a poll, plus every wait
  int idle_polls = 0;     // polls since the last step or keystroke taken
  int keys_waiting = 0;   // buffer fill at the previous poll
  bool caps_lock = false;
  bool finished = false;  // the script is over or the host has stopped
  std::string clipboard;  // the text of the last paste step
};

ScriptHost host;

// The words of a line; for a word starting with '#' the rest is a comment.
std::vector<std::string> split_words(const std::string& text) {
  std::vector<std::string> words;
  size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) at++;
    if (at == text.size()) break;
    size_t end = at;
    while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) end++;
    words.push_back(text.substr(at, end - at));
    at = end;
  }
  return words;
}

bool equal_nocase(const std::string& a, const char* b) {
  if (a.size() != std::strlen(b)) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

bool parse_number(const std::string& word, long low, long high, long* value) {
  if (word.empty()) return false;
  char* end = nullptr;
  errno = 0;
  long number = std::strtol(word.c_str(), &end, 10);
  if (errno != 0 || *end != 0 || number < low || number > high) return false;
  *value = number;
  return true;
}

// The error of one script line, thrown out of the parse to script_host_parse.
struct ScriptLineError {
  int line;
  std::string message;
};
[[noreturn]] void script_error(int line, const std::string& message) { throw ScriptLineError{line, message}; }

// The error of the script file as a whole; nothing is run.
[[noreturn]] void script_file_error(const std::string& message) {
  std::fprintf(stderr, "%s: error: %s\n", host.script_path.c_str(), message.c_str());
  pc_mark_host_end();
  std::exit(EXIT_SCRIPT_ERROR);
}

// A name of the script as an error message shows it, in quotes, cut short
// as every message of the PC cuts what it echoes.
std::string echoed(const std::string& name) {
  std::string quoted(1, '"');
  quoted += shown_in_message(name);
  quoted += '"';
  return quoted;
}

// A control character other than a tab in a line is an error on that line,
// rather than a word cut at a NUL or a blank a vertical tab became.
void check_line_characters(int line, const std::string& text) {
  for (char c : text) {
    unsigned char byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && byte != '\t') || byte == 0x7F) {
      char message[64];
      std::snprintf(message, sizeof message, "control character 0x%02X in the line", byte);
      script_error(line, message);
    }
  }
}

// BUTTON X Y of press, release and click.
void parse_button(int line, const std::vector<std::string>& words, ScriptStep* step) {
  long x = 0;
  long y = 0;
  if (words.size() != 4) script_error(line, words[0] + " takes BUTTON X Y");
  if (equal_nocase(words[1], "left")) {
    step->button = 0;
  } else if (equal_nocase(words[1], "right")) {
    step->button = 1;
  } else {
    script_error(line, "no mouse button " + echoed(words[1]) + " (left or right)");
  }
  if (!parse_number(words[2], -32768, 32767, &x) || !parse_number(words[3], -32768, 32767, &y)) {
    script_error(line, "X and Y must be whole numbers");
  }
  step->kind = StepKind::button;
  step->x = static_cast<int>(x);
  step->y = static_cast<int>(y);
}

// One keystroke step for each character of a type line.
void parse_type(int line, const std::string& text, bool caps_lock) {
  if (text.empty()) script_error(line, "type needs a text");
  bool first = true;
  for (char c : text) {
    ScriptStep step;
    step.line = line;
    step.starts_line = first;
    char name[2] = {c, 0};
    if (!key_table_parse(name, caps_lock, &step.key, &step.flags)) {
      script_error(line, "type takes printable ASCII only");
    }
    host.steps.push_back(step);
    first = false;
  }
}

// The text of a paste line, its escapes undone: \\n, \\t, \\\\ and \\xHH (a
// byte, so a text may hold control characters and broken UTF-8).
std::string paste_text(int line, const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    const char next = i + 1 < text.size() ? text[i + 1] : 0;
    if (next == 'n' || next == 't' || next == '\\') {
      out += next == 'n' ? '\n' : next == 't' ? '\t' : '\\';
      ++i;
    } else if (next == 'x' && i + 3 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 2])) &&
               std::isxdigit(static_cast<unsigned char>(text[i + 3]))) {
      out += static_cast<char>(std::stoi(text.substr(i + 2, 2), nullptr, 16));
      i += 3;
    } else {
      script_error(line, "paste knows the escapes \\n \\t \\\\ and \\xHH");
    }
  }
  return out;
}

// Turns one line into its steps. caps_lock is the Caps Lock state the line
// will find, since a character's Shift depends on it.
void parse_line(int line, const std::string& text, bool* caps_lock) {
  std::vector<std::string> words = split_words(text);
  if (words.empty() || words[0][0] == '#') return;
  const std::string& command = words[0];
  if (equal_nocase(command, "type")) {
    size_t start = text.find_first_not_of(" \t");
    parse_type(line, text.substr(start + 4 + 1 <= text.size() ? start + 4 + 1 : text.size()), *caps_lock);
    return;
  }
  if (equal_nocase(command, "paste")) {
    size_t start = text.find_first_not_of(" \t");
    ScriptStep step;
    step.line = line;
    step.kind = StepKind::paste;
    step.file = paste_text(line, text.substr(start + 5 + 1 <= text.size() ? start + 5 + 1 : text.size()));
    key_table_parse("Ctrl-V", false, &step.key, &step.flags);
    host.steps.push_back(step);
    return;
  }
  // A word starting with '#' after the command's own words begins a comment,
  // except as the key of a key line ("key #").
  size_t keep = words.size();
  for (size_t i = equal_nocase(command, "key") ? 2 : 1; i < words.size(); ++i) {
    if (words[i][0] == '#') {
      keep = i;
      break;
    }
  }
  words.resize(keep);
  ScriptStep step;
  step.line = line;
  long number = 0;
  if (equal_nocase(command, "key")) {
    if (words.size() != 2) script_error(line, "key takes one key name");
    if (!key_table_parse(words[1].c_str(), *caps_lock, &step.key, &step.flags)) {
      script_error(line, "no key " + echoed(words[1]) + " (or it gives no keystroke)");
    }
    step.kind = StepKind::key;
  } else if (equal_nocase(command, "caps")) {
    if (words.size() != 2 || !(equal_nocase(words[1], "on") || equal_nocase(words[1], "off"))) {
      script_error(line, "caps takes on or off");
    }
    step.kind = StepKind::caps;
    step.on = equal_nocase(words[1], "on");
    *caps_lock = step.on;
  } else if (equal_nocase(command, "press") || equal_nocase(command, "release")) {
    parse_button(line, words, &step);
    step.on = equal_nocase(command, "press");
  } else if (equal_nocase(command, "click")) {
    parse_button(line, words, &step);
    step.on = true;
    host.steps.push_back(step);
    step.on = false;
    step.starts_line = false;  // the release is a step of its own
  } else if (equal_nocase(command, "move")) {
    long x = 0;
    if (words.size() != 3 || !parse_number(words[1], -32768, 32767, &x) ||
        !parse_number(words[2], -32768, 32767, &number)) {
      script_error(line, "move takes X Y as whole numbers");
    }
    step.kind = StepKind::move;
    step.x = static_cast<int>(x);
    step.y = static_cast<int>(number);
  } else if (equal_nocase(command, "wait")) {
    if (words.size() != 2 || !parse_number(words[1], 0, 1000000000L, &number)) {
      script_error(line, "wait takes the milliseconds as a whole number");
    }
    step.kind = StepKind::wait;
    step.ms = static_cast<uint64_t>(number);
  } else if (equal_nocase(command, "snap")) {
    if (words.size() != 2) script_error(line, "snap takes one file name");
    step.kind = StepKind::snap;
    step.file = words[1][0] == '/' ? words[1] : host.folder + words[1];
  } else {
    script_error(line, "unknown command " + echoed(command));
  }
  host.steps.push_back(step);
}

bool read_script(const char* path) {
  // Opened without blocking: a FIFO in the script's place is refused, not waited on.
  FILE* file = host_open_regular(path, long(SCRIPT_MAX_BYTES));
  if (file == nullptr) {
    if (errno == EISDIR) script_file_error("is a directory, not a script");
    if (errno == EINVAL) script_file_error("not a regular file, not a script");
    if (errno == EFBIG) script_file_error("larger than 16 MB, not a script");
    return false;
  }
  std::string text;
  char block[4096];
  for (size_t got = std::fread(block, 1, sizeof block, file); got > 0; got = std::fread(block, 1, sizeof block, file)) {
    // Read no further than the limit, though the file grows meanwhile.
    if (text.size() + got > SCRIPT_MAX_BYTES) script_file_error("larger than 16 MB, not a script");
    text.append(block, got);
  }
  bool read_failed = std::ferror(file) != 0;
  std::fclose(file);
  if (read_failed) script_file_error(std::string("cannot be read: ") + std::strerror(errno));
  std::string error;
  if (!script_host_parse(text, &error)) {
    // The script is not run at all.
    std::fprintf(stderr, "%s:%s\n", host.script_path.c_str(), error.c_str());
    pc_mark_host_end();
    std::exit(EXIT_SCRIPT_ERROR);
  }
  return true;
}

// The place a previous run left in FILE.pos: the first step of that line on.
void read_place() {
  FILE* file = host_open_regular(host.pos_path, 32);
  if (file == nullptr && errno != ENOENT) {
    std::fprintf(stderr, "%s: %s; remove it to start the script anew\n", host.pos_path.c_str(),
                 errno == EINVAL  ? "not a regular file"
                 : errno == EFBIG ? "not a line number"
                                  : std::strerror(errno));
    pc_mark_host_end();
    std::exit(EXIT_SCRIPT_ERROR);
  }
  if (file == nullptr) return;
  char text[32] = {};
  size_t got = std::fread(text, 1, sizeof text - 1, file);
  std::fclose(file);
  text[got] = 0;
  char* end = nullptr;
  long line = std::strtol(text, &end, 10);
  if (end == text || line < 1 || (*end != 0 && *end != '\n')) {
    std::fprintf(stderr, "%s: not a line number; remove it to start the script anew\n", host.pos_path.c_str());
    pc_mark_host_end();
    std::exit(EXIT_SCRIPT_ERROR);
  }
  while (host.next < host.steps.size() && host.steps[host.next].line < line) host.next++;
  // Virtual time and Caps Lock start anew with each run; Caps Lock as the
  // earlier lines left it.
  for (size_t i = 0; i < host.next; ++i) {
    if (host.steps[i].kind == StepKind::caps) host.caps_lock = host.steps[i].on;
  }
}

void apply_step(const ScriptStep& step) {
  bios_set_shift_flags(host.caps_lock ? BIOS_CAPS_LOCK : 0);  // no key is held between steps
  switch (step.kind) {
    case StepKind::key:
      bios_key_push(step.key, step.flags);
      break;
    case StepKind::caps:
      host.caps_lock = step.on;
      bios_set_shift_flags(host.caps_lock ? BIOS_CAPS_LOCK : 0);
      break;
    case StepKind::button:
      mouse_driver_button(step.button, step.on, step.x, step.y);
      break;
    case StepKind::move:
      mouse_driver_motion(step.x, step.y);
      break;
    case StepKind::wait:
      host.clock_ms += step.ms;
      break;
    case StepKind::paste:
      host.clipboard = step.file;
      bios_key_push(step.key, static_cast<uint8_t>(step.flags | (host.caps_lock ? BIOS_CAPS_LOCK : 0)));
      break;
    case StepKind::snap:
      if (png_write_screen(step.file.c_str()) != 0) {
        std::fprintf(stderr, "%s:%d: cannot write %s\n", host.script_path.c_str(), step.line, step.file.c_str());
        host.finished = true;
        pc_mark_host_end();
        std::exit(EXIT_SNAP_FAILED);
      }
      break;
  }
}

void next_step() {
  if (host.next == host.steps.size()) {
    std::fprintf(stderr, "%s: the script %s ran out while the program still runs\n", host.program.c_str(),
                 host.script_path.c_str());
    std::remove(host.pos_path.c_str());
    host.finished = true;
    pc_mark_host_end();
    std::exit(EXIT_SCRIPT_RAN_OUT);
  }
  apply_step(host.steps[host.next]);
  host.next++;
  host.idle_polls = 0;
  host.keys_waiting = bios_keys_waiting();
}

}  // namespace

bool script_host_parse(const std::string& text, std::string* error) {
  host.steps.clear();
  try {
    bool caps_lock = false;
    int line = 1;
    size_t at = 0;
    while (at < text.size()) {
      size_t end = text.find('\n', at);
      if (end == std::string::npos) end = text.size();
      std::string one = text.substr(at, end - at);
      if (!one.empty() && one.back() == '\r') one.pop_back();
      check_line_characters(line, one);
      parse_line(line, one, &caps_lock);
      at = end + 1;
      line++;
    }
  } catch (const ScriptLineError& failure) {
    host.steps.clear();
    *error = std::to_string(failure.line) + ": error: " + failure.message;
    return false;
  }
  return true;
}

int script_host_start(const char* program_name, const char* script_path) {
  host = ScriptHost{};
  host.program = program_name;
  host.script_path = script_path;
  // The folder and FILE.pos are kept as absolute paths: an exec in overlay
  // mode changes the working folder before the host stops and writes FILE.pos.
  std::string absolute = script_path;
  if (absolute[0] != '/') {
    char working[PATH_MAX];
    if (getcwd(working, sizeof working) != nullptr) absolute = std::string(working) + "/" + absolute;
  }
  size_t slash = absolute.rfind('/');
  host.folder = slash == std::string::npos ? "" : absolute.substr(0, slash + 1);
  host.pos_path = absolute + ".pos";
  if (!read_script(script_path)) {
    std::fprintf(stderr, "%s: cannot read the script %s: %s\n", program_name, script_path, std::strerror(errno));
    return -1;
  }
  read_place();
  bios_set_shift_flags(host.caps_lock ? BIOS_CAPS_LOCK : 0);
  return 0;
}

void script_host_poll(bool waiting) {
  if (host.finished) return;
  host.clock_ms++;
  int keys = bios_keys_waiting();
  if (keys < host.keys_waiting) host.idle_polls = 0;  // the program took a keystroke
  host.keys_waiting = keys;
  host.idle_polls++;
  if ((waiting && keys == 0) || host.idle_polls >= IDLE_POLLS) next_step();
}

void script_host_stop() {
  if (host.finished) return;
  host.finished = true;
  size_t place = host.next;
  while (place < host.steps.size() && !host.steps[place].starts_line) place++;
  if (place == host.steps.size()) {
    std::remove(host.pos_path.c_str());  // the script is done
    return;
  }
  // Without blocking: a FIFO without a reader in the place of FILE.pos
  // refuses at once (ENXIO), and one with a reader is no file to keep it in.
  int fd = open(host.pos_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
  struct stat info {};
  if (fd >= 0 && (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
    close(fd);
    fd = -1;
  }
  FILE* file = fd >= 0 ? fdopen(fd, "wb") : nullptr;
  if (file == nullptr) {
    if (fd >= 0) close(fd);
    std::fprintf(stderr, "%s: cannot keep the script's place in %s\n", host.program.c_str(), host.pos_path.c_str());
    return;
  }
  std::fprintf(file, "%d\n", host.steps[place].line);
  std::fclose(file);
}

uint64_t script_host_clock_ms() { return host.clock_ms; }

std::string script_host_clipboard_text() { return host.clipboard; }
