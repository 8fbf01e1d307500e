// mibo.def and mibooptn.dat: open or create them, read and write records and
// group blocks, remove and reorder top-level records with their blocks. Each
// edit replaces the file whole and the end of a run writes both as one set,
// so the disk always holds the state before or after an edit. Owns menu_file
// (the tables, the group buffer, the header) and the files' bytes in memory.
#include "appcore/menu_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "formats/menu_image.h"
#include "platform/dos.h"
#include "platform/farheap.h"

MenuFile menu_file{};

namespace {

// The bytes of mibo.def as the last whole write left them, and the same with
// the edit in progress: each edit changes `pending` and then replaces the
// file with it whole, so the disk holds one state or the next, never a mix.
// The file is named from its drive's root when it is read: the current
// directory moves to a program's folder before the last write of a launch.
struct MenuFileImage {
  std::string name;
  std::vector<uint8_t> saved;
  std::vector<uint8_t> pending;
};
MenuFileImage def_image;

// Reads up to size bytes at offset; what the file does not hold stays as it was.
void read_at(long offset, void* data, size_t size) {
  const std::vector<uint8_t>& bytes = def_image.pending;
  if (offset < 0 || size_t(offset) >= bytes.size()) return;
  std::memcpy(data, bytes.data() + offset, std::min(size, bytes.size() - size_t(offset)));
}

// As a write into the file: past its end the gap reads as zeros.
void write_at(long offset, const void* data, size_t size) {
  std::vector<uint8_t>& bytes = def_image.pending;
  if (bytes.size() < size_t(offset) + size) bytes.resize(size_t(offset) + size, 0);
  std::memcpy(bytes.data() + offset, data, size);
}

// The whole header as the file holds it (the count written last).
MenuFileHeader header_on_disk() {
  MenuFileHeader header = FRESH_MENU_HEADER;
  const std::vector<uint8_t>& bytes = def_image.saved;
  if (!bytes.empty()) std::memcpy(&header, bytes.data(), std::min(bytes.size(), sizeof header));
  return header;
}

// The tables in memory as the file last held them whole: the edit that could
// not be written is taken back, so the screen never shows it as done.
void take_back_tables(int open_group) {
  def_image.pending = def_image.saved;
  MenuFileHeader header = header_on_disk();
  int16_t count = std::clamp(int16_t(header.item_count), int16_t(0), int16_t(MAX_TOP_ITEMS));
  memset(menu_file.items, 0, sizeof menu_file.items);
  read_at(MENU_TABLE_OFFSET, menu_file.items, count * sizeof(MenuItem));
  for (MenuItem& item : menu_file.items) make_menu_record_safe(&item);
  menu_file.item_count = count;
  menu_file.count_on_disk = header.item_count;
  if (open_group >= 1 && open_group <= MAX_TOP_ITEMS) {
    memset(menu_file.group_items, 0, sizeof menu_file.group_items);
    read_at(menu_block_offset(open_group), menu_file.group_items, sizeof menu_file.group_items);
    for (MenuItem& member : menu_file.group_items) make_menu_record_safe(&member);
  }
}

// Ends an edit: the file is replaced with the pending bytes whole. A failed
// write keeps the last whole state on disk and in memory (group block
// open_group in group_items) and returns -1 with menu_file.write_error set
// for the caller to report.
int commit_edit(int open_group) {
  if (def_image.pending == def_image.saved) return 0;  // nothing changed: no write
  if (dos_replace_file(def_image.name.c_str(), def_image.pending.data(), def_image.pending.size()) == 0) {
    def_image.saved = def_image.pending;
    return 0;
  }
  int error = errno != 0 ? errno : EIO;
  take_back_tables(open_group);
  menu_file.write_error = error;
  return -1;
}

// The header goes into the pending bytes with the given count. The group to
// reopen is written as 0: it only means something when set at the orderly end.
void put_header_with_count(int16_t count) {
  MenuFileHeader header = menu_file.header;
  header.item_count = count;
  header.reopen_group = 0;
  write_at(0, &header, sizeof header);
  menu_file.count_on_disk = count;
}

// With a record write: the header follows whenever the number of records in
// use differs from what the file says.
void keep_count_on_disk(int16_t count) {
  if (count != menu_file.count_on_disk) put_header_with_count(count);
}

// A file bigger than this is no menu definition (18187 bytes) but something
// else in its place; it is not taken into memory.
constexpr long MAX_DATA_FILE_BYTES = 16L << 20;

int create_menu_file() {
  static MenuImage fresh;
  fresh_menu_image(&fresh);
  return dos_replace_file(def_image.name.c_str(), &fresh, sizeof fresh);
}

// The bytes of mibooptn.dat as read, carried whole when the options are written back.
std::vector<uint8_t> options_image;
std::string options_name;

}  // namespace

int load_menu_file() {
  memset(menu_file.items, 0, sizeof menu_file.items);
  memset(menu_file.group_items, 0, sizeof menu_file.group_items);
  menu_file.item_count = 0;
  menu_file.def_open = false;
  def_image.name = MENU_FILE_NAME;
  dos_full_name(MENU_FILE_NAME, &def_image.name);  // the name as given when it cannot be resolved
  if (dos_access(def_image.name.c_str()) != 0 && create_menu_file() != 0) return -1;
  if (dos_read_file(def_image.name.c_str(), &def_image.saved, MAX_DATA_FILE_BYTES) != 0) return -1;
  // A menu that cannot be written is not taken: its edits would be lost.
  FILE* writable = dos_fopen(def_image.name.c_str(), "r+b");
  if (writable == nullptr) return -1;
  fclose(writable);
  def_image.pending = def_image.saved;
  menu_file.def_open = true;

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
  if (g < 1 || g > MAX_TOP_ITEMS || !menu_file.def_open) return 0;
  memset(menu_file.group_items, 0, sizeof menu_file.group_items);
  read_at(menu_block_offset(g), menu_file.group_items, sizeof menu_file.group_items);
  for (MenuItem& member : menu_file.group_items) make_menu_record_safe(&member);
  return 0;
}

int write_menu_record(int g, int i) {
  menu_file.write_error = 0;
  if (!menu_file.def_open) return -1;
  if (g != 0) {
    if (g < 1 || g > MAX_TOP_ITEMS || i < 0 || i >= MAX_GROUP_ITEMS) return -1;
    write_at(menu_block_offset(g) + i * MENU_RECORD_SIZE, &menu_file.group_items[i], sizeof(MenuItem));
    write_at(menu_record_offset(g), &menu_file.items[g - 1], sizeof(MenuItem));
    keep_count_on_disk(menu_file.item_count);
    return commit_edit(g);
  }
  if (i < 0 || i >= MAX_TOP_ITEMS) return -1;
  write_at(menu_record_offset(i + 1), &menu_file.items[i], sizeof(MenuItem));
  // A record written just past the ones in use is a new registration: the
  // count on disk takes it in at once (the caller raises item_count after).
  keep_count_on_disk(std::max<int16_t>(menu_file.item_count, int16_t(i + 1)));
  return commit_edit(0);
}

int write_record_block(int g) {
  menu_file.write_error = 0;
  if (!menu_file.def_open) return -1;
  if (g < 0 || g > MAX_TOP_ITEMS) return -1;
  if (g == 0)
    write_at(MENU_TABLE_OFFSET, menu_file.items, sizeof menu_file.items);
  else
    write_at(menu_block_offset(g), menu_file.group_items, sizeof menu_file.group_items);
  keep_count_on_disk(menu_file.item_count);
  return commit_edit(g);
}

int write_group_with_table(int g) {
  menu_file.write_error = 0;
  if (!menu_file.def_open || g < 1 || g > MAX_TOP_ITEMS) return -1;
  write_at(menu_block_offset(g), menu_file.group_items, sizeof menu_file.group_items);
  write_at(MENU_TABLE_OFFSET, menu_file.items, sizeof menu_file.items);
  keep_count_on_disk(menu_file.item_count);
  return commit_edit(g);
}

namespace {

// The top-level table and every group block, read whole into the work
// buffer, reordered by reorder(table, blocks) and written back; the table's
// records are then made safe. -1 with nothing changed when there is no
// memory for the buffer.
template <typename Reorder>
int reorder_top_level(Reorder reorder) {
  auto* blocks = static_cast<MenuItem(*)[MAX_GROUP_ITEMS]>(far_alloc(MENU_WORK_BUFFER_SIZE));
  if (blocks == nullptr) return -1;
  memset(blocks, 0, MENU_WORK_BUFFER_SIZE);
  memset(menu_file.items, 0, sizeof menu_file.items);
  read_at(MENU_TABLE_OFFSET, menu_file.items, sizeof menu_file.items);
  read_at(MENU_BLOCKS_OFFSET, blocks, MENU_WORK_BUFFER_SIZE);
  reorder(menu_file.items, blocks);
  write_at(MENU_TABLE_OFFSET, menu_file.items, sizeof menu_file.items);
  write_at(MENU_BLOCKS_OFFSET, blocks, MENU_WORK_BUFFER_SIZE);
  far_free(blocks);
  for (MenuItem& item : menu_file.items) make_menu_record_safe(&item);
  return 0;
}

}  // namespace

int remove_top_item(int k) {
  menu_file.write_error = 0;
  const int n = menu_file.item_count;
  if (!menu_file.def_open || k < 1 || k > n) return -1;
  auto remove = [k, n](MenuItem* table, MenuItem(*blocks)[MAX_GROUP_ITEMS]) { remove_menu_slot(table, blocks, k, n); };
  if (reorder_top_level(remove) != 0) return -1;
  menu_file.item_count = int16_t(n - 1);
  keep_count_on_disk(menu_file.item_count);
  return commit_edit(0);
}

int move_menu_record(int g, int from, int to, int in_group) {
  menu_file.write_error = 0;
  if (!menu_file.def_open) return -1;
  if (in_group != 0) {
    if (g < 1 || g > MAX_TOP_ITEMS || from < 1 || from > MAX_GROUP_ITEMS || to < 1 || to > MAX_GROUP_ITEMS) return -1;
    if (from == to) return 0;
    read_group_block(g);
    move_menu_slot(menu_file.group_items, MENU_RECORD_SIZE, from - 1, to - 1);
    write_at(menu_block_offset(g), menu_file.group_items, sizeof menu_file.group_items);
    return commit_edit(g);
  }

  const int n = menu_file.item_count;
  if (from < 1 || from > n || to < 1 || to > n) return -1;
  if (from == to) return 0;
  auto move = [from, to](MenuItem* table, MenuItem(*blocks)[MAX_GROUP_ITEMS]) {
    move_menu_top(table, blocks, from, to);
  };
  if (reorder_top_level(move) != 0) return -1;
  return commit_edit(0);
}

int write_menu_header() {
  menu_file.write_error = 0;
  if (!menu_file.def_open) return -1;
  put_header_with_count(menu_file.item_count);
  return commit_edit(0);
}

namespace {

// The header (item count := item_count) into the pending bytes, mibo.def
// closed: true when the file is to be written, its bytes changed.
bool put_closing_header() {
  if (!menu_file.def_open) return false;
  menu_file.header.item_count = menu_file.item_count;
  write_at(0, &menu_file.header, sizeof menu_file.header);
  menu_file.def_open = false;
  menu_file.count_on_disk = menu_file.item_count;
  return def_image.pending != def_image.saved;  // nothing changed: no write
}

// The options into the bytes of mibooptn.dat as read, which is closed: true
// when it is to be written (load_options left it open).
bool put_options(const MenuOptions* options) {
  if (!menu_file.options_open) return false;
  menu_file.options_open = false;
  if (options_image.size() < sizeof *options) options_image.resize(sizeof *options, 0);
  memcpy(options_image.data(), options, sizeof *options);
  return true;
}

}  // namespace

int close_menu_file() {
  menu_file.write_error = 0;
  if (!menu_file.def_open) return -1;
  if (!put_closing_header()) return 0;
  if (dos_replace_file(def_image.name.c_str(), def_image.pending.data(), def_image.pending.size()) != 0) {
    menu_file.write_error = errno != 0 ? errno : EIO;
    return -1;
  }
  def_image.saved = def_image.pending;
  return 0;
}

FileSetResult close_menu_files(const MenuOptions* options, std::string* failed) {
  menu_file.write_error = 0;
  std::vector<DosFileSetPart> parts;
  // The options first, mibo.def last, as every edit of several files here.
  if (put_options(options)) parts.push_back({options_name.c_str(), options_image.data(), options_image.size()});
  if (put_closing_header())
    parts.push_back({def_image.name.c_str(), def_image.pending.data(), def_image.pending.size()});
  FileSetResult result = dos_replace_file_set(parts, failed);
  if (result == FileSetResult::done) {
    def_image.saved = def_image.pending;
    return result;
  }
  menu_file.write_error = errno != 0 ? errno : EIO;
  return result;
}

int load_options(MenuOptions* options) {
  *options = fresh_menu_options();
  menu_file.options_open = false;
  options_image.clear();
  options_name = OPTIONS_FILE_NAME;
  dos_full_name(OPTIONS_FILE_NAME, &options_name);
  const char* name = options_name.c_str();

  if (dos_access(name) != 0) {
    options_image.assign(reinterpret_cast<const uint8_t*>(options),
                         reinterpret_cast<const uint8_t*>(options) + sizeof *options);
    if (dos_replace_file(name, options_image.data(), options_image.size()) != 0) return -1;
    menu_file.options_open = true;
    return 0;
  }
  // A file that cannot be read keeps the defaults; one that cannot be written
  // still gives its settings and is then left as it is at the end of the run.
  if (dos_read_file(name, &options_image, MAX_DATA_FILE_BYTES) != 0) return -1;
  if (!options_image.empty())  // a short file keeps the defaults for the rest
    memcpy(options, options_image.data(), std::min(options_image.size(), sizeof *options));
  if (options->frame_style > 3) options->frame_style = 3;
  FILE* writable = dos_fopen(name, "r+b");
  if (writable == nullptr) return -1;
  fclose(writable);
  menu_file.options_open = true;
  return 0;
}

int save_options(const MenuOptions* options) {
  if (!put_options(options)) {
    errno = 0;  // nothing to write: no failure
    return -1;
  }
  return dos_replace_file(options_name.c_str(), options_image.data(), options_image.size());
}

const char* menu_file_full_name() { return def_image.name.c_str(); }
const char* options_file_full_name() { return options_name.c_str(); }
