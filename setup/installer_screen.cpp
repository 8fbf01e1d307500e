// The Installer's screen: the patterned background, the white panel with the
// three title lines, the message area of 11 lines and the status line at the
// bottom. Owns the InstallerScreen record (layout origins, line counter).
#include <cstdarg>
#include <cstdio>
#include <string_view>

#include "hangul/font.h"
#include "screen/graphics.h"
#include "platform/graph.h"
#include "platform/pc.h"
#include "setup/installer.h"

namespace {

struct InstallerScreen {
  int16_t x0 = 0;        // left of the title and message texts: max_x / 2 - 208
  int16_t y0 = 0;        // top of the first title line: max_y / 2 - 136
  int line_counter = 1;  // the message line the next text goes to: 1 after a clear, 0 after the 11th
};

InstallerScreen screen;

constexpr int WHITE = 15;
constexpr int BLUE = 1;
// Every other pixel blue, in a checkerboard.
constexpr char BACKGROUND_PATTERN[8] = {'\xAA', '\x55', '\xAA', '\x55', '\xAA', '\x55', '\xAA', '\x55'};

static_assert(std::string_view(TITLE_NAME).size() == 42);
static_assert(std::string_view(TITLE_VERSION).size() == 42);
static_assert(std::string_view(TITLE_NOTICE).size() == 42);
static_assert(std::string_view(TEXT_HINT).size() == 49);
static_assert(std::string_view(TEXT_AUTOEXEC_QUESTION).size() == 45);
static_assert(std::string_view(TEXT_USER_FILES_KEPT).size() <= MESSAGE_TEXT_BYTES);

void white_bar(int left, int top, int right, int bottom) {
  setfillstyle(SOLID_FILL, WHITE);
  bar(left, top, right, bottom);
}

}  // namespace

void draw_installer_screen() {
  screen.x0 = int16_t(max_x / 2 - 208);
  screen.y0 = int16_t(max_y / 2 - 136);
  setfillpattern(BACKGROUND_PATTERN, BLUE);
  bar(0, 0, max_x, max_y);
  white_bar(screen.x0 - 16, screen.y0 - 16, screen.x0 + 400, screen.y0 + 256);
  text_ink = 0;
  draw_text(int16_t(screen.x0 + 16), screen.y0, TITLE_NAME);
  draw_text(int16_t(screen.x0 + 16), int16_t(screen.y0 + 16), TITLE_VERSION);
  draw_text(int16_t(screen.x0 + 16), int16_t(screen.y0 + 32), TITLE_NOTICE);
  show_status("%s", TEXT_HINT);
  clear_message_area();
}

void clear_message_area() {
  white_bar(screen.x0, screen.y0 + 64, screen.x0 + 384, screen.y0 + 240);
  screen.line_counter = 1;
}

void print_message(int column, const char* text) {
  char line[INSTALL_DIRECTORY_BYTES + MESSAGE_TEXT_BYTES];
  std::snprintf(line, sizeof line, "%-*s", MESSAGE_TEXT_BYTES, text);
  text_ink = 0;
  draw_text(int16_t(screen.x0 + 8 * column), int16_t(screen.y0 + 16 * (screen.line_counter + 4)), line);
  // After the 11th line the area is cleared and the next line goes to its
  // very top, one line above where the first line after a clear goes.
  if (screen.line_counter == MESSAGE_LINES) {
    clear_message_area();
    screen.line_counter = 0;
  } else {
    ++screen.line_counter;
  }
  // The PC shows each line as it is drawn; here the host presents it.
  pc_poll();
}

int message_line_counter() { return screen.line_counter; }

void show_status(const char* format, ...) {
  char text[STATUS_TEXT_BYTES];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  white_bar(0, max_y - 17, max_x, max_y);
  text_ink = 0;
  text_paper = 7;
  draw_text(8, int16_t(max_y - 16), text);
  pc_poll();
}
