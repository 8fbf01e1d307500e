// Moving an item: its box dragged as an image over the screen by the mouse or
// stepped over the grid by the keyboard, then the record moved to the place it
// was dropped on and the screen drawn again. Owns no state; the two image
// buffers come from the far heap for the drag only.
#include "screen/graphics.h"
#include "screen/keyboard.h"
#include "screen/mouse_layer.h"
#include "menu/group_window.h"
#include "menu/item_commands.h"
#include "menu/item_grid.h"
#include "appcore/menu_state.h"
#include "appcore/write_failure.h"
#include "platform/bios.h"
#include "platform/farheap.h"
#include "platform/graph.h"
#include "platform/pc.h"

namespace {

MenuState& ms = menu_state;

constexpr int MOVE_THRESHOLD = 10;       // pixels the pointer must move on an axis
constexpr int GRAB_X = 63, GRAB_Y = 49;  // where the pointer holds the dragged box
constexpr int KEY_STEP_OFFSET = 8;       // the box lies this far right of and below its target

// The dragged image A, what lies under it B, and where it lies now.
struct Drag {
  void* image;
  void* under;
  int x, y;  // top-left of the drag image
  int w, h;  // the box's size less one (112 and 88)
};

// Puts back what lay under the image, keeps what lies at the new place and
// draws the image there.
void move_drag_image(Drag& d, int x, int y) {
  mouse_hide();
  putimage(d.x, d.y, d.under, COPY_PUT);
  getimage(x, y, x + d.w, y + d.h, d.under);
  putimage(x, y, d.image, COPY_PUT);
  mouse_show();
  d.x = x;
  d.y = y;
}

// The keyboard's target after an arrow; other keys leave it.
int step_target(uint16_t key, int t, int n, int columns) {
  if (key == KEY_LEFT) return t > 1 ? t - 1 : n;
  if (key == KEY_RIGHT) return t < n ? t + 1 : 1;
  if (key == KEY_UP && t > columns) return t - columns;
  if (key == KEY_DOWN && t + columns <= n) return t + columns;
  return t;
}

// The drag itself: the item dropped on (1 ... n), or 0 when it was dropped
// outside every item or the drag was cancelled.
int run_drag(Drag& d, const HitRect* rects, int n, int s, int columns) {
  int t = s;
  int last_x = mouse_x(), last_y = mouse_y();
  for (;;) {
    if (pc_end_requested()) return 0;
    int mx = mouse_x(), my = mouse_y();
    uint16_t waiting = 0;
    if (bios_key_peek(&waiting)) {
      uint16_t key = read_key();
      move_drag_image(d, rects[t - 1].x1 + KEY_STEP_OFFSET, rects[t - 1].y1 + KEY_STEP_OFFSET);
      int result = key == KEY_ENTER ? t : key == KEY_ESC ? 0 : -1;
      t = step_target(key, t, n, columns);
      move_drag_image(d, rects[t - 1].x1 + KEY_STEP_OFFSET, rects[t - 1].y1 + KEY_STEP_OFFSET);
      last_x = rects[t - 1].x1 + GRAB_X;
      last_y = rects[t - 1].y1 + GRAB_Y;
      mouse_move(int16_t(last_x), int16_t(last_y));
      if (result >= 0) return result;  // Enter drops on the target, Esc cancels
    } else if (mouse_event.condition == MOUSE_LEFT_PRESSED) {
      // The press that drops the item is taken here, so that the event loop
      // does not take it again as a press on the item now under the pointer.
      int hit = hit_test(rects, mouse_event.x, mouse_event.y, n);
      mouse_event.condition = 0;
      return hit;
    } else if (mouse_event.condition == MOUSE_RIGHT_PRESSED) {
      return 0;
    } else if (mx - last_x >= MOVE_THRESHOLD || last_x - mx >= MOVE_THRESHOLD || my - last_y >= MOVE_THRESHOLD ||
               last_y - my >= MOVE_THRESHOLD) {
      int x = mx - GRAB_X, y = my - GRAB_Y;
      if (x < 0) x = 0;
      if (y < 0) y = 0;
      if (x + d.w > max_x - 1) x = max_x - 1 - d.w;
      if (y + d.h > max_y - 1) y = max_y - 1 - d.h;
      move_drag_image(d, x, y);
      last_x = mx;
      last_y = my;
    } else {
      pc_poll();
    }
  }
}

}  // namespace

int move_item(int k, int member, int in_group) {
  unsigned size = imagesize(0, 0, BOX_W, BOX_H);
  Drag d{far_alloc(size), far_alloc(size), 0, 0, 0, 0};
  if (d.image == nullptr || d.under == nullptr) {
    if (d.image != nullptr) far_free(d.image);
    if (d.under != nullptr) far_free(d.under);
    return -1;
  }
  const HitRect* rects = in_group ? ms.member_rects : ms.item_rects;
  int n = in_group ? ms.group_count : menu_file.item_count;
  int s = in_group ? member : k;
  int columns = in_group ? GROUP_COLUMNS : TOP_COLUMNS;
  int result = 0;
  if (s >= 1 && s <= n) {
    const HitRect& r = rects[s - 1];
    d.w = r.x2 - r.x1;
    d.h = r.y2 - r.y1;
    d.x = r.x1;
    d.y = r.y1;
    mouse_hide();
    getimage(r.x1, r.y1, r.x1 + d.w, r.y1 + d.h, d.image);
    getimage(r.x1, r.y1, r.x1 + d.w, r.y1 + d.h, d.under);
    mouse_show();
    result = run_drag(d, rects, n, s, columns);
    mouse_hide();
    putimage(d.x, d.y, d.under, COPY_PUT);
    mouse_show();
  }
  far_free(d.image);
  far_free(d.under);
  // Dropped outside every item, or cancelled: the move mode stays.
  if (result == 0 || result > n) return 0;

  selection_click();
  if (in_group) {
    if (move_menu_record(ms.selected, member, result, 1) != 0) report_menu_file_failure();
    close_group_window();
    ms.group_count = static_cast<int16_t>(open_group_window(ms.selected));
    ms.command_mode = 1;
    highlight_member(ms.group_selected, 1);  // the member selection number stays
  } else {
    if (move_menu_record(0, k, result, 0) != 0) report_menu_file_failure();
    redraw_top_level();
  }
  return 0;
}
