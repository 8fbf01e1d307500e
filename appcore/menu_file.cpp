// The menu definition file mibo.def and the options file mibooptn.dat: open or
// create them, read and write records and group blocks, remove and reorder
// top-level records with their blocks, and write back at the end of a run.
// Owns menu_file: the top-level table, the group buffer, the header, the streams.
#include "appcore/menu_file.h"

#include <algorithm>
#include <cstring>

#include "formats/menu_image.h"
#include "platform/dos.h"
#include "platform/farheap.h"

MenuFile menu_file{};

namespace {

// Reads up to size bytes at offset; what the file does not hold stays as it was.
void read_at(long offset, void* data, size_t size) {
  if (fseek(menu_file.def_stream, offset, SEEK_SET) == 0) fread(data, 1, size, menu_file.def_stream);
}

void write_at(long offset, const void* data, size_t size) {
  if (fseek(menu_file.def_stream, offset, SEEK_SET) == 0) fwrite(data, 1, size, menu_file.def_stream);
}

// The header goes to the file with the given count. The group to reopen is
// written as 0: it only means something when set at the orderly end.
int write_header_with_count(int16_t count) {
  if (menu_file.def_stream == nullptr) return -1;
  MenuFileHeader header = menu_file.header;
  header.item_count = count;
  header.reopen_group = 0;
  write_at(0, &header, sizeof header);
  fflush(menu_file.def_stream);
  menu_file.count_on_disk = count;
  return 0;
}

// After a record write: the header follows whenever the number of records in
// use differs from what the file says.
void keep_count_on_disk(int16_t count) {
  if (count != menu_file.count_on_disk) write_header_with_count(count);
  fflush(menu_file.def_stream);
}

int create_menu_file() {
  FILE* file = dos_fopen(MENU_FILE_NAME, "w+b");
  if (file == nullptr) return -1;
  static MenuImage fresh;
  fresh_menu_image(&fresh);
  fwrite(&fresh, sizeof fresh, 1, file);
  fclose(file);
  return 0;
}

}  // namespace

int load_menu_file() {
  memset(menu_file.items, 0, sizeof menu_file.items);
  memset(menu_file.group_items, 0, sizeof menu_file.group_items);
  menu_file.item_count = 0;
  if (dos_access(MENU_FILE_NAME) != 0 && create_menu_file() != 0) return -1;
  menu_file.def_stream = dos_fopen(MENU_FILE_NAME, "r+b");
  if (menu_file.def_stream == nullptr) return -1;

  // A file too short for its header reads as a fresh one.
  menu_file.header = FRESH_MENU_HEADER;
  read_at(0, &menu_file.header, sizeof menu_file.header);
  menu_file.count_on_disk = menu_file.header.item_count;
  int16_t count = std::clamp(int16_t(menu_file.header.item_count), int16_t(0), int16_t(MAX_TOP_ITEMS));
  menu_file.header.item_count = count;
  menu_file.item_count = count;
  read_at(MENU_TABLE_OFFSET, menu_file.items, count * sizeof(MenuItem));
  for (int i = 0; i < count; i++) make_menu_record_safe(&menu_file.items[i]);

  // Only a group in use can be reopened.
  int16_t reopen = menu_file.header.reopen_group;
  if (reopen < 1 || reopen > count || menu_file.items[reopen - 1].is_group != 1) menu_file.header.reopen_group = 0;
  return 0;
}

int read_group_block(int g) {
  if (g < 1 || g > MAX_TOP_ITEMS || menu_file.def_stream == nullptr) return 0;
  memset(menu_file.group_items, 0, sizeof menu_file.group_items);
  read_at(menu_block_offset(g), menu_file.group_items, sizeof menu_file.group_items);
  for (MenuItem& member : menu_file.group_items) make_menu_record_safe(&member);
  return 0;
}

int write_menu_record(int g, int i) {
  if (menu_file.def_stream == nullptr) return -1;
  if (g != 0) {
    if (g < 1 || g > MAX_TOP_ITEMS || i < 0 || i >= MAX_GROUP_ITEMS) return -1;
    write_at(menu_block_offset(g) + i * MENU_RECORD_SIZE, &menu_file.group_items[i], sizeof(MenuItem));
    write_at(menu_record_offset(g), &menu_file.items[g - 1], sizeof(MenuItem));
    keep_count_on_disk(menu_file.item_count);
    return 0;
  }
  if (i < 0 || i >= MAX_TOP_ITEMS) return -1;
  write_at(menu_record_offset(i + 1), &menu_file.items[i], sizeof(MenuItem));
  // A record written just past the ones in use is a new registration: the
  // count on disk takes it in at once (the caller raises item_count after).
  keep_count_on_disk(std::max<int16_t>(menu_file.item_count, int16_t(i + 1)));
  return 0;
}

int write_record_block(int g) {
  if (menu_file.def_stream == nullptr) return -1;
  if (g == 0)
    write_at(MENU_TABLE_OFFSET, menu_file.items, sizeof menu_file.items);
  else if (g >= 1 && g <= MAX_TOP_ITEMS)
    write_at(menu_block_offset(g), menu_file.group_items, sizeof menu_file.group_items);
  else
    return -1;
  keep_count_on_disk(menu_file.item_count);
  return 0;
}

int remove_top_item(int k) {
  const int n = menu_file.item_count;
  if (menu_file.def_stream == nullptr || k < 1 || k > n) return -1;
  auto* blocks = static_cast<MenuItem(*)[MAX_GROUP_ITEMS]>(far_alloc(MENU_WORK_BUFFER_SIZE));
  if (blocks == nullptr) return -1;
  memset(blocks, 0, MENU_WORK_BUFFER_SIZE);

  memset(menu_file.items, 0, sizeof menu_file.items);
  read_at(MENU_TABLE_OFFSET, menu_file.items, sizeof menu_file.items);
  read_at(MENU_BLOCKS_OFFSET, blocks, MENU_WORK_BUFFER_SIZE);
  remove_menu_slot(menu_file.items, blocks, k, n);
  write_at(MENU_TABLE_OFFSET, menu_file.items, sizeof menu_file.items);
  write_at(MENU_BLOCKS_OFFSET, blocks, MENU_WORK_BUFFER_SIZE);
  far_free(blocks);

  for (MenuItem& item : menu_file.items) make_menu_record_safe(&item);
  menu_file.item_count = int16_t(n - 1);
  keep_count_on_disk(menu_file.item_count);
  return 0;
}

int move_menu_record(int g, int from, int to, int in_group) {
  if (menu_file.def_stream == nullptr) return -1;
  if (in_group != 0) {
    if (g < 1 || g > MAX_TOP_ITEMS || from < 1 || from > MAX_GROUP_ITEMS || to < 1 || to > MAX_GROUP_ITEMS) return -1;
    if (from == to) return 0;
    read_group_block(g);
    move_menu_slot(menu_file.group_items, MENU_RECORD_SIZE, from - 1, to - 1);
    write_at(menu_block_offset(g), menu_file.group_items, sizeof menu_file.group_items);
    fflush(menu_file.def_stream);
    return 0;
  }

  const int n = menu_file.item_count;
  if (from < 1 || from > n || to < 1 || to > n) return -1;
  if (from == to) return 0;
  auto* blocks = static_cast<MenuItem(*)[MAX_GROUP_ITEMS]>(far_alloc(MENU_WORK_BUFFER_SIZE));
  if (blocks == nullptr) return -1;
  memset(blocks, 0, MENU_WORK_BUFFER_SIZE);

  memset(menu_file.items, 0, sizeof menu_file.items);
  read_at(MENU_TABLE_OFFSET, menu_file.items, sizeof menu_file.items);
  read_at(MENU_BLOCKS_OFFSET, blocks, MENU_WORK_BUFFER_SIZE);
  move_menu_top(menu_file.items, blocks, from, to);
  write_at(MENU_TABLE_OFFSET, menu_file.items, sizeof menu_file.items);
  write_at(MENU_BLOCKS_OFFSET, blocks, MENU_WORK_BUFFER_SIZE);
  far_free(blocks);
  for (MenuItem& item : menu_file.items) make_menu_record_safe(&item);
  fflush(menu_file.def_stream);
  return 0;
}

int write_menu_header() { return write_header_with_count(menu_file.item_count); }

int close_menu_file() {
  if (menu_file.def_stream == nullptr) return -1;
  menu_file.header.item_count = menu_file.item_count;
  write_at(0, &menu_file.header, sizeof menu_file.header);
  fclose(menu_file.def_stream);
  menu_file.def_stream = nullptr;
  menu_file.count_on_disk = menu_file.item_count;
  return 0;
}

int load_options(MenuOptions* options) {
  *options = fresh_menu_options();
  menu_file.options_stream = nullptr;

  if (dos_access(OPTIONS_FILE_NAME) != 0) {
    menu_file.options_stream = dos_fopen(OPTIONS_FILE_NAME, "w+b");
    if (menu_file.options_stream == nullptr) return -1;
    fwrite(options, sizeof *options, 1, menu_file.options_stream);
    fflush(menu_file.options_stream);
    return 0;
  }
  menu_file.options_stream = dos_fopen(OPTIONS_FILE_NAME, "r+b");
  // A file that cannot be written still gives its settings; it is then left
  // as it is at the end of the run.
  FILE* file = menu_file.options_stream != nullptr ? menu_file.options_stream : dos_fopen(OPTIONS_FILE_NAME, "rb");
  if (file != nullptr) fread(options, 1, sizeof *options, file);  // a short file keeps the defaults for the rest
  if (file != nullptr && file != menu_file.options_stream) fclose(file);
  if (options->frame_style > 3) options->frame_style = 3;
  return menu_file.options_stream != nullptr ? 0 : -1;
}

int save_options(const MenuOptions* options) {
  if (menu_file.options_stream == nullptr) return -1;
  if (fseek(menu_file.options_stream, 0, SEEK_SET) == 0) fwrite(options, sizeof *options, 1, menu_file.options_stream);
  fclose(menu_file.options_stream);
  menu_file.options_stream = nullptr;
  return 0;
}
