// Group windows: geometry, the save-under in strips, the frame with the
// group's title, the member grid, closing and dropping. Owns menu_state.window
// and menu_state.group_rect.
#include "menu/group_window.h"

#include <cstring>

#include "hangul/font.h"
#include "screen/graphics.h"
#include "screen/mouse_layer.h"
#include "widgets/widgets.h"
#include "menu/item_grid.h"
#include "appcore/menu_state.h"
#include "platform/farheap.h"
#include "platform/graph.h"

namespace {

void free_strips() {
  GroupWindow& win = menu_state.window;
  for (int i = 0; i < win.strip_count; ++i) {
    far_free(win.strips[i]);
    win.strips[i] = nullptr;
  }
  win.strip_count = 0;
}

}  // namespace

GroupGeometry group_geometry(int n) {
  GroupGeometry g{};
  if (n <= 0) {
    g.columns = 2;
    g.rows = 1;
  } else if (n <= 4) {
    g.columns = n;
    g.rows = 1;
  } else {
    g.columns = 4;
    g.rows = 2;
  }
  g.w = g.columns * CELL_W + 32;
  g.h = g.rows * CELL_H + 40;
  g.x = max_x / 2 - g.w / 2;
  g.y = max_y / 2 - g.h / 2;
  return g;
}

int save_group_area(int n) {
  GroupWindow& win = menu_state.window;
  free_strips();
  GroupGeometry g = group_geometry(n);
  win.x = static_cast<int16_t>(g.x);
  win.y = static_cast<int16_t>(g.y);
  win.w = static_cast<int16_t>(g.w);
  win.h = static_cast<int16_t>(g.h);
  int strips = 1, strip_height = g.h + 1;
  while (imagesize(g.x, g.y, g.x + g.w, g.y + strip_height) > MAX_STRIP_BYTES) {
    strip_height /= 2;
    strips *= 2;
  }
  // Until the area is saved, right presses are told apart by the window itself.
  int16_t* rect = menu_state.group_rect;
  rect[0] = win.x;
  rect[1] = win.y;
  rect[2] = static_cast<int16_t>(g.x + g.w);
  rect[3] = static_cast<int16_t>(g.y + g.h);
  if (strips > MAX_GROUP_STRIPS) return -1;
  unsigned size = imagesize(g.x, g.y, g.x + g.w, g.y + strip_height);
  for (int i = 0; i < strips; ++i) {
    void* block = far_alloc(size);
    if (block == nullptr) {
      free_strips();
      return -1;
    }
    int ys = g.y + i * strip_height;
    getimage(g.x, ys, g.x + g.w, ys + strip_height, block);
    win.strips[i] = block;
    win.strip_count = static_cast<int16_t>(i + 1);
  }
  win.strip_height = static_cast<int16_t>(strip_height);
  rect[3] = static_cast<int16_t>(g.y + strips * strip_height);
  return 0;
}

void draw_group_frame(int k) {
  const GroupWindow& win = menu_state.window;
  int x = win.x, y = win.y, w = win.w, h = win.h;
  setfillstyle(SOLID_FILL, 7);
  bar(x, y, x + w, y + h);
  setcolor(8);
  line(x + w, y, x + w, y + h);
  line(x, y + h, x + w, y + h);
  setcolor(15);
  line(x, y, x + w, y);
  line(x, y, x, y + h);
  char title[sizeof(MenuItem::title)] = {};
  std::memcpy(title, menu_file.items[k - 1].title, sizeof(title) - 1);
  text_ink = 15;
  text_paper = 7;
  draw_text(x + w / 2 - static_cast<int>(std::strlen(title)) * 8 / 2, y + 6, title);
  setcolor(0);
  line(x + 1, y + 24, x + w - 1, y + 24);
  setcolor(15);
  line(x + 1, y + 25, x + w - 1, y + 25);
}

int open_group_window(int k) {
  if (k < 1 || k > MAX_TOP_ITEMS) return 0;
  int n = menu_file.items[k - 1].member_count;
  // A damaged count is held to what a block can carry.
  if (n < 0) n = 0;
  if (n > MAX_GROUP_ITEMS) n = MAX_GROUP_ITEMS;
  read_group_block(k);
  menu_state.window.shown = true;
  mouse_hide();
  save_group_area(n);  // drawn whether or not the area could be saved
  draw_group_frame(k);
  mouse_show();
  const GroupWindow& win = menu_state.window;
  draw_item_grid(win.x + 20, win.y + 36, menu_file.group_items, menu_state.member_rects, n, 1);
  return n;
}

void close_group_window() {
  GroupWindow& win = menu_state.window;
  if (!win.shown) return;
  win.shown = false;
  if (win.strip_count == 0) {
    // Nothing was saved: paint the top level afresh, the group's own box
    // inverted as it was under the window (the caller inverts it back).
    redraw_screen(0);
    invert_item(menu_state.selected);
    return;
  }
  mouse_hide();
  for (int i = 0; i < win.strip_count; ++i) putimage(win.x, win.y + i * win.strip_height, win.strips[i], COPY_PUT);
  mouse_show();
  free_strips();
}

void drop_group_window() {
  menu_state.window.shown = false;
  free_strips();
}

bool in_group_rect(int x, int y) {
  const int16_t* r = menu_state.group_rect;
  return r[0] < x && x < r[2] && r[1] < y && y < r[3];
}
