// The menu definition and options files as whole images: the shared record
// operations and the whole-file reads and writes.
#include "formats/menu_image.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

// Builds the default menu files, edits their records in place and loads them from disk. Each
// reader lays down the defaults first and copies the file's bytes over them, so a short file keeps
// the defaults past its end. The table and the group blocks are parallel arrays, so a removal or
// move shifts both by the same slot numbers. Loading leaves texts and counts as they were on disk;
// make_menu_record_safe and menu_image_count bound them afterwards.
MenuOptions fresh_menu_options() {
  MenuOptions options;
  memset(&options, 0, sizeof options);
  options.popup_mode = 1;
  options.bar_open = 0;
  options.frame_style = 3;
  return options;
}

void fresh_menu_image(MenuImage* image) {
  memset(image, 0, sizeof *image);
  image->header = FRESH_MENU_HEADER;
}

void make_menu_record_safe(MenuItem* item) {
  item->title[sizeof item->title - 1] = 0;
  item->workdir[sizeof item->workdir - 1] = 0;
  item->program[sizeof item->program - 1] = 0;
  if (item->member_count < 0) item->member_count = 0;
  if (item->member_count > MAX_GROUP_ITEMS) item->member_count = MAX_GROUP_ITEMS;
}

void move_menu_slot(void* slots, long size, int from, int to) {
  auto* base = static_cast<uint8_t*>(slots);
  // Rotating only the span between the two slots leaves the others alone. With slots A B C D, from
  // 1 to 3 gives A C D B, and from 3 to 1 gives A D B C; equal slots change nothing.
  if (to > from)
    std::rotate(base + from * size, base + (from + 1) * size, base + (to + 1) * size);
  else if (to < from)
    std::rotate(base + to * size, base + from * size, base + (from + 1) * size);
}

int menu_image_count(const MenuImage& image) { return std::clamp(int(image.header.item_count), 0, MAX_TOP_ITEMS); }

void remove_menu_slot(MenuItem* table, MenuItem (*blocks)[MAX_GROUP_ITEMS], int k, int n) {
  // The doomed record goes to slot n first, so clearing slot n removes it and closes the gap. With
  // k equal to n only the clearing happens. The header's item_count is not touched here, so the
  // caller has to lower it.
  move_menu_slot(table, MENU_RECORD_SIZE, k - 1, n - 1);
  memset(&table[n - 1], 0, sizeof(MenuItem));
  move_menu_slot(blocks, MENU_BLOCK_SIZE, k - 1, n - 1);
  memset(blocks[n - 1], 0, MENU_BLOCK_SIZE);
}

void move_menu_top(MenuItem* table, MenuItem (*blocks)[MAX_GROUP_ITEMS], int from, int to) {
  move_menu_slot(table, MENU_RECORD_SIZE, from - 1, to - 1);
  move_menu_slot(blocks, MENU_BLOCK_SIZE, from - 1, to - 1);
}

namespace {

// Up to size bytes of file into data; the rest stays as it was.
bool read_up_to(const std::string& file, void* data, size_t size, std::string* error) {
  FILE* in = fopen(file.c_str(), "rb");
  if (in == nullptr) {
    *error = file + ": " + strerror(errno);
    return false;
  }
  size_t got = fread(data, 1, size, in);
  (void)got;
  // A short read is no failure; only a stream error is, and by then part of data may already be
  // overwritten.
  bool ok = ferror(in) == 0;
  fclose(in);
  if (!ok) *error = file + ": cannot be read";
  return ok;
}

}  // namespace

bool read_menu_image(const std::string& file, MenuImage* image, std::string* error) {
  memset(image, 0, sizeof *image);
  image->header = FRESH_MENU_HEADER;
  return read_up_to(file, image, sizeof *image, error);
}

bool read_menu_options(const std::string& file, MenuOptions* options, std::string* error) {
  *options = fresh_menu_options();
  return read_up_to(file, options, sizeof *options, error);
}
