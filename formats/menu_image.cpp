// The menu definition and options files as whole images: the shared record
// operations and the whole-file reads and writes.
#include "formats/menu_image.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/host_file.h"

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

void insert_menu_item(MenuImage* image, const MenuItem& item, int group, int at) {
  if (group != 0) {
    MenuItem& owner = image->table[group - 1];
    int members = std::clamp(int(owner.member_count), 0, MAX_GROUP_ITEMS);
    image->blocks[group - 1][members] = item;
    move_menu_slot(image->blocks[group - 1], MENU_RECORD_SIZE, members, at - 1);
    owner.member_count = int16_t(members + 1);
    return;
  }
  int count = menu_image_count(*image);
  image->table[count] = item;
  memset(image->blocks[count], 0, MENU_BLOCK_SIZE);
  move_menu_top(image->table, image->blocks, count + 1, at);
  // A group to reopen that moved up goes on naming it; one past the records
  // in use names none of them and is left as it is.
  int16_t& reopen = image->header.reopen_group;
  if (reopen >= at && reopen <= count) reopen = int16_t(reopen + 1);
  image->header.item_count = int16_t(count + 1);
}

namespace {

// The file whole, bounded as the Menu program bounds it: its first size bytes
// into data (the rest of data stays as it was), what lies past them into
// *after. false with errno set and *error naming the file.
bool read_prefix(const std::string& file, void* data, size_t size, std::vector<uint8_t>* after, std::string* error) {
  std::vector<uint8_t> bytes;
  if (host_read_file(file, &bytes, DATA_FILE_MAX_BYTES) != 0) {
    int failure = errno;
    *error = file + ": " + (failure == EINVAL ? "not a regular file" : strerror(failure));
    errno = failure;
    return false;
  }
  if (!bytes.empty()) memcpy(data, bytes.data(), std::min(size, bytes.size()));
  if (after != nullptr) after->assign(bytes.begin() + long(std::min(size, bytes.size())), bytes.end());
  return true;
}

}  // namespace

bool read_menu_image(const std::string& file, MenuImage* image, std::vector<uint8_t>* after, std::string* error) {
  memset(image, 0, sizeof *image);
  image->header = FRESH_MENU_HEADER;
  return read_prefix(file, image, sizeof *image, after, error);
}

bool read_menu_options(const std::string& file, MenuOptions* options, std::vector<uint8_t>* after, std::string* error) {
  *options = fresh_menu_options();
  return read_prefix(file, options, sizeof *options, after, error);
}
