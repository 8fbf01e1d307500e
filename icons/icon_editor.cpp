// The icon editor: its panel with the grid, the palette, the six buttons and
// the preview; the keyboard areas; the drag with its XOR rubber bands; the
// dot, line, filled box and circle tools; storing the preview into the icon
// library. Owns icon_editor_state.
#include "icons/icon_editor.h"

#include <cerrno>
#include <cstdlib>

#include "appcore/menu_state.h"
#include "appcore/write_failure.h"
#include "hangul/font.h"
#include "screen/graphics.h"
#include "hangul/johab_text.h"
#include "screen/keyboard.h"
#include "widgets/widgets.h"
#include "icons/form_input.h"
#include "icons/icon_library.h"
#include "platform/graph.h"
#include "platform/pc.h"

IconEditor icon_editor_state{};

namespace {

IconEditor& ed = icon_editor_state;

constexpr int BUTTON_STORE = 1;   // 진  행
constexpr int BUTTON_CANCEL = 2;  // 취  소
constexpr uint8_t BAND_COLOUR = 15;
constexpr HitRect PALETTE_AREA = {280, 16, 343, 271};

// clang-format off
const char* const BUTTON_LABELS[EDITOR_BUTTONS] = {
    " 진  행 "_johab,  // 1 store the icon and close
    " 취  소 "_johab,  // 2 close without storing
    " 점찍기 "_johab,  // 3 the dot tool
    " 직  선 "_johab,  // 4 the line tool
    " 네모칠 "_johab,  // 5 the filled box tool
    "원그리기"_johab,  // 6 the circle tool
};
// clang-format on

enum Ending : uint8_t { RUNNING, STORED, CANCELLED };

bool inside_grid(int16_t x, int16_t y) { return point_in_box(GRID_LEFT, GRID_TOP, GRID_RIGHT, GRID_BOTTOM, x, y) != 0; }

// The element drawn sunken before is raised again, the new one sunk.
void raise_and_sink(HitRect was, HitRect now) {
  mouse_hide();
  bevel_out(was.x1, was.y1, was.x2, was.y2);
  bevel_in(now.x1, now.y1, now.x2, now.y2);
  mouse_show();
}

void sink_slot() {
  raise_and_sink(palette_slot_rect(ed.prev_slot), palette_slot_rect(ed.slot));
  ed.prev_slot = ed.slot;
  ed.colour = uint8_t(ed.slot - 1);
}

void sink_button() {
  raise_and_sink(editor_button_rect(ed.prev_button), editor_button_rect(ed.button));
  ed.prev_button = ed.button;
}

void draw_editor() {
  mouse_hide();
  set_write_mode(COPY_PUT);
  setfillstyle(SOLID_FILL, 7);
  bar(8, 8, 440, 312);
  setcolor(0);
  rectangle(8, 8, 440, 312);
  bar(GRID_LEFT, GRID_TOP, GRID_RIGHT, GRID_BOTTOM);
  rectangle(GRID_LEFT - 1, GRID_TOP - 1, GRID_RIGHT + 1, GRID_BOTTOM + 1);
  for (int s = 1; s <= PALETTE_SLOTS; ++s) {
    HitRect r = palette_slot_rect(s);
    setfillstyle(SOLID_FILL, s - 1);
    bar(r.x1, r.y1, r.x2, r.y2);
    bevel_out(r.x1, r.y1, r.x2, r.y2);
  }
  for (int k = 1; k <= EDITOR_BUTTONS; ++k) {
    HitRect r = editor_button_rect(k);
    bevel_out(r.x1, r.y1, r.x2, r.y2);
    text_ink = 0;
    text_paper = 7;
    draw_text(int16_t(r.x1 + 8), int16_t(r.y1 + 8), BUTTON_LABELS[k - 1]);
  }
  setfillstyle(SOLID_FILL, 7);
  bar(PREVIEW_X, PREVIEW_Y, PREVIEW_X + EDITOR_CELLS - 1, PREVIEW_Y + EDITOR_CELLS - 1);
  setcolor(0);
  rectangle(PREVIEW_X - 1, PREVIEW_Y - 1, PREVIEW_X + EDITOR_CELLS, PREVIEW_Y + EDITOR_CELLS);
  mouse_show();
}

void fill_grid_cell(int x, int y, int colour) {
  setfillstyle(SOLID_FILL, colour);
  bar(GRID_LEFT + CELL_PIXELS * x, GRID_TOP + CELL_PIXELS * y, GRID_LEFT + CELL_PIXELS * x + 3,
      GRID_TOP + CELL_PIXELS * y + 3);
}

// The icon being changed, drawn into the preview and copied from there onto
// the grid, once.
void load_icon(uint16_t n) {
  read_icon(uint16_t(n - 1));
  mouse_hide();
  draw_icon(PREVIEW_X, PREVIEW_Y, 0);
  for (int y = 0; y < EDITOR_CELLS; ++y)
    for (int x = 0; x < EDITOR_CELLS; ++x) fill_grid_cell(x, y, int(getpixel(PREVIEW_X + x, PREVIEW_Y + y)));
  mouse_show();
}

// Captures the preview into the library's image and writes it: over icon n,
// or after the last icon for a new one (also for a number the library does
// not hold, so that the count always describes the file).
void store_icon() {
  if (icon_library.image == nullptr) return;
  mouse_hide();
  getimage(PREVIEW_X, PREVIEW_Y, PREVIEW_X + EDITOR_CELLS - 1, PREVIEW_Y + EDITOR_CELLS - 1, icon_library.image);
  mouse_show();
  int written = 0;
  if (ed.icon != 0 && ed.icon <= icon_library.count) {
    written = write_icon(uint16_t(ed.icon - 1));
  } else if ((written = write_icon(icon_library.count)) == 0) {
    icon_library.count++;
  }
  if (written != 0) report_write_failure(ICON_LIBRARY_NAME, errno);
}

void act_on_button(int k) {
  if (k == BUTTON_STORE) {
    store_icon();
    ed.ended = STORED;
  } else if (k == BUTTON_CANCEL) {
    ed.ended = CANCELLED;
  } else {
    ed.tool = uint8_t(k);
  }
}

// ---- keys ----

void palette_key(uint16_t key) {
  int16_t s = ed.slot;
  if (key == KEY_UP && s - 2 > 0)
    s = int16_t(s - 2);
  else if (key == KEY_DOWN && s + 2 < PALETTE_SLOTS + 1)
    s = int16_t(s + 2);
  else if (key == KEY_LEFT && s > 1)
    s--;
  else if (key == KEY_RIGHT && s < PALETTE_SLOTS)
    s++;
  else if (key != KEY_UP && key != KEY_DOWN && key != KEY_LEFT && key != KEY_RIGHT)
    return;
  ed.slot = s;
  sink_slot();
}

void button_key(uint16_t key) {
  if (key == KEY_UP && ed.button > 1)
    ed.button--;
  else if (key == KEY_DOWN && ed.button == 1)
    ed.button = 2;
  else
    return;
  sink_button();
}

void grid_key(uint16_t key) {
  // The pointer stands on the cursor's cell, so that the mouse goes on from there.
  mouse_move(int16_t(GRID_LEFT + CELL_PIXELS * ed.cursor_x), int16_t(GRID_TOP + CELL_PIXELS * ed.cursor_y));
  if (key == KEY_UP && ed.cursor_y > 0) ed.cursor_y--;
  if (key == KEY_DOWN && ed.cursor_y < EDITOR_CELLS - 1) ed.cursor_y++;
  if (key == KEY_LEFT && ed.cursor_x > 0) ed.cursor_x--;
  if (key == KEY_RIGHT && ed.cursor_x < EDITOR_CELLS - 1) ed.cursor_x++;
  if (key == KEY_SPACE) {
    mouse_hide();
    paint_cell(ed.cursor_x, ed.cursor_y);
    mouse_show();
  }
}

void handle_key(uint16_t key) {
  if (key == KEY_TAB || key == KEY_F10) {
    ed.focus = uint8_t((ed.focus + 1) % 3);
    return;
  }
  if (key == KEY_F8) {
    toggle_click_sound();
    return;
  }
  if (ed.focus == FOCUS_PALETTE)
    palette_key(key);
  else if (ed.focus == FOCUS_GRID)
    grid_key(key);
  else
    button_key(key);
  if (key == KEY_ESC)
    ed.ended = CANCELLED;
  else if (key == KEY_ENTER && ed.focus == FOCUS_BUTTONS)
    act_on_button(ed.button);
}

// ---- the drag ----

// The rubber band of a shape tool from the press P0 to the pointer P, in the
// XOR mode, so that drawing it again removes it.
void draw_band(int16_t x0, int16_t y0, int16_t px, int16_t py) {
  mouse_hide();
  setcolor(BAND_COLOUR);
  if (ed.tool == TOOL_LINE) {
    line(x0, y0, px, py);
  } else if (ed.tool == TOOL_BOX) {
    rectangle(x0, y0, px, py);
  } else {
    // Only the horizontal distance counts: a square about P0 with its axes.
    auto held = [](int v) { return v < GRID_LEFT ? GRID_LEFT : v > GRID_RIGHT ? GRID_RIGHT : v; };
    int r = px - x0;
    int left = held(x0 - r), top = held(y0 - r), bottom = held(y0 + r);
    line(left, y0, px, y0);
    line(x0, top, x0, bottom);
    rectangle(left, top, px, bottom);
  }
  mouse_show();
}

void commit_shape(int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
  mouse_hide();
  if (ed.tool == TOOL_LINE)
    paint_line(cell_at(x0, y0), cell_at(x1, y1));
  else if (ed.tool == TOOL_BOX)
    paint_box(cell_at(x0, y0), cell_at(x1, y1));
  else if (ed.tool == TOOL_CIRCLE)
    paint_circle(x0, y0, x1, y1);
  mouse_show();
}

// From a press inside the grid until the release, or until the pointer leaves
// the grid (which abandons the shape).
void drag(int16_t x0, int16_t y0) {
  set_write_mode(XOR_PUT);
  bool band = false;
  int16_t last_x = x0, last_y = y0;
  bool used = false;
  while (mouse_event.condition != MOUSE_LEFT_RELEASED && inside_grid(mouse_x(), mouse_y()) && !pc_end_requested()) {
    int16_t px = mouse_x(), py = mouse_y();
    if (inside_grid(px, py)) {
      if (ed.tool == TOOL_DOT) {
        Cell c = cell_at(px, py);
        mouse_hide();
        paint_cell(c.x, c.y);
        mouse_show();
      } else if (!used || px != last_x || py != last_y) {
        if (band) draw_band(x0, y0, last_x, last_y);
        draw_band(x0, y0, px, py);
        band = true;
      }
      last_x = px;
      last_y = py;
      used = true;
    }
    pc_poll();
  }
  if (band) draw_band(x0, y0, last_x, last_y);
  set_write_mode(COPY_PUT);
  if (inside_grid(mouse_x(), mouse_y()) && ed.tool != TOOL_DOT) commit_shape(x0, y0, last_x, last_y);
}

void handle_press() {
  int16_t x = mouse_event.x, y = mouse_event.y;
  if (inside_grid(x, y)) {
    drag(x, y);
    x = mouse_event.x;
    y = mouse_event.y;
  }
  if (mouse_event.condition != MOUSE_LEFT_PRESSED && mouse_event.condition != MOUSE_LEFT_RELEASED) return;
  if (hit_test(&PALETTE_AREA, x, y, 1)) {
    selection_click();
    int colour = (x - PALETTE_AREA.x1) / 32 + 2 * ((y - PALETTE_AREA.y1) / 32);
    ed.slot = int16_t(colour + 1);
    sink_slot();
    wait_mouse_condition(MOUSE_LEFT_RELEASED);
  }
  HitRect buttons[EDITOR_BUTTONS];
  for (int k = 1; k <= EDITOR_BUTTONS; ++k) buttons[k - 1] = editor_button_rect(k);
  int k = hit_test(buttons, x, y, EDITOR_BUTTONS);
  if (k != 0) {
    selection_click();
    ed.button = int16_t(k);
    sink_button();
    // Without a release (the program is asked to end) there is no click.
    if (wait_mouse_condition(MOUSE_LEFT_RELEASED) &&
        hit_test(buttons, mouse_event.x, mouse_event.y, EDITOR_BUTTONS) == k)
      act_on_button(k);
  }
}

void start_editor(uint16_t n) {
  ed = IconEditor{};
  ed.icon = n;
  ed.colour = 0;
  ed.slot = ed.prev_slot = 1;
  ed.tool = TOOL_DOT;
  ed.button = ed.prev_button = 1;
  ed.focus = FOCUS_GRID;
  ed.cursor_x = ed.cursor_y = EDITOR_CELLS / 2;
  draw_editor();
  if (n != 0) load_icon(n);
  HitRect slot = palette_slot_rect(1), button = editor_button_rect(1);
  mouse_hide();
  bevel_in(slot.x1, slot.y1, slot.x2, slot.y2);
  bevel_in(button.x1, button.y1, button.x2, button.y2);
  mouse_show();
}

// A step of the line toward the end: -1, 0 or 1.
int16_t toward(int d) { return int16_t(d > 0 ? 1 : d < 0 ? -1 : 0); }

// The eight points of (x, y) about the centre c, in the circle's order.
void plot_eight(Cell c, int x, int y) {
  const int points[8][2] = {{c.x + x, c.y + y}, {c.x + x, c.y - y}, {c.x - x, c.y - y}, {c.x - x, c.y + y},
                            {c.x + y, c.y + x}, {c.x + y, c.y - x}, {c.x - y, c.y - x}, {c.x - y, c.y + x}};
  for (const auto& p : points) paint_cell(int16_t(p[0]), int16_t(p[1]));
}

}  // namespace

// ---- shapes ----

Cell cell_at(int16_t screen_x, int16_t screen_y) {
  auto floor_div = [](int v) { return int16_t(v >= 0 ? v / CELL_PIXELS : -((-v + CELL_PIXELS - 1) / CELL_PIXELS)); };
  return {floor_div(screen_x - GRID_LEFT), floor_div(screen_y - GRID_TOP)};
}

void paint_cell(int16_t x, int16_t y) {
  if (x < 0 || x >= EDITOR_CELLS || y < 0 || y >= EDITOR_CELLS) return;
  putpixel(PREVIEW_X + x, PREVIEW_Y + y, ed.colour);
  fill_grid_cell(x, y, ed.colour);
}

// x steps when its error passes n, y already when it reaches n: the start
// cell is painted only when the pointer never left it, and a line may reach
// one row beyond its end.
void paint_line(Cell a, Cell b) {
  int dx = b.x - a.x, dy = b.y - a.y;
  int ax = std::abs(dx), ay = std::abs(dy);
  int n = ax > ay ? ax : ay;
  int x = a.x, y = a.y, ex = 0, ey = 0;
  for (int i = 0; i <= n; ++i) {
    ex += ax;
    ey += ay;
    bool stepped = false;
    if (ex > n) {
      ex -= n;
      x += toward(dx);
      stepped = true;
    }
    if (ey >= n) {
      ey -= n;
      y += toward(dy);
      stepped = true;
    }
    if (stepped) paint_cell(int16_t(x), int16_t(y));
  }
}

void paint_box(Cell a, Cell b) {
  int x1 = a.x < b.x ? a.x : b.x, x2 = a.x < b.x ? b.x : a.x;
  int y1 = a.y < b.y ? a.y : b.y, y2 = a.y < b.y ? b.y : a.y;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) paint_cell(int16_t(x), int16_t(y));
}

void paint_circle(int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
  (void)y1;  // only the horizontal distance counts
  if (x1 < x0) x1 = int16_t(2 * x0 - x1);
  int d = x1 - x0;
  if (d == 0) {
    paint_line(cell_at(x0, y0), cell_at(x0, int16_t(y0 + 1)));
    return;
  }
  Cell c = cell_at(x0, y0);
  int r = d / CELL_PIXELS;
  int x = 0, y = r, e = 3 - 2 * r;
  while (x < y) {
    plot_eight(c, x, y);
    if (e < 0) {
      e += 4 * x + 6;
    } else {
      e += 4 * (x - y) + 10;
      y -= 1;
    }
    x += 1;
  }
  if (x == y) plot_eight(c, x, y);
}

HitRect editor_button_rect(int k) {
  int16_t y = int16_t(16 + 32 * (k - 1));
  return {352, y, 431, int16_t(y + 31)};
}

HitRect palette_slot_rect(int s) {
  int16_t x = int16_t(280 + 32 * ((s - 1) % 2)), y = int16_t(16 + 32 * ((s - 1) / 2));
  return {x, y, int16_t(x + 31), int16_t(y + 31)};
}

void icon_editor(uint16_t n) {
  start_editor(n);
  while (ed.ended == RUNNING) {
    if (pc_end_requested()) break;  // the window was closed: nothing is stored
    if (icon_key_waiting()) {
      handle_key(read_key());
      continue;
    }
    if (mouse_event.condition == MOUSE_LEFT_PRESSED) handle_press();
    if (ed.ended == RUNNING) pc_poll_waiting();
  }
  set_write_mode(COPY_PUT);
}
