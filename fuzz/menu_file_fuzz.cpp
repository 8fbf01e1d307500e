// mibo.def and mibooptn.dat as the Menu program reads and edits them: the
// first two input bytes say how many of the rest are the options file, the
// others are the menu definition. Every group block is read, the titles
// drawn, and an edit of each kind made, as damaged files meet them at start.
#include "appcore/menu_file.h"
#include "fuzz/fuzz_drive.h"
#include "hangul/font.h"
#include "screen/graphics.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::start_drive();
  if (graphics_start(0) != 0 || font_init() != 0) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  size_t options_size = size >= 2 ? (size_t(data[0]) | size_t(data[1]) << 8) : 0;
  const uint8_t* rest = data + (size >= 2 ? 2 : size);
  size_t rest_size = size >= 2 ? size - 2 : 0;
  if (options_size > rest_size) options_size = rest_size;
  fuzz::write_file(OPTIONS_FILE_NAME, rest, options_size);
  fuzz::write_file(MENU_FILE_NAME, rest + options_size, rest_size - options_size);

  MenuOptions options{};
  if (load_options(&options) == 0) save_options(&options);
  if (load_menu_file() == 0) {
    int count = menu_file.item_count;
    fuzz::expect(count >= 0 && count <= MAX_TOP_ITEMS, "the item count is in range");
    for (int i = 0; i < count; ++i) {
      draw_text(8, 8, menu_file.items[i].title);
      if (!menu_file.items[i].is_group) continue;
      read_group_block(i + 1);
      for (const MenuItem& member : menu_file.group_items) draw_text(8, 24, member.title);
    }
    if (count > 0) {
      write_menu_record(0, 0);
      move_menu_record(0, 1, count, 0);
      move_menu_record(1, 1, MAX_GROUP_ITEMS, 1);
      remove_top_item(count);
    }
    close_menu_file();
  }
  menu_file = MenuFile{};
  return 0;
}
