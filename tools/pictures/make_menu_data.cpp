// make_menu_data: writes the package's fresh data files (an empty menu
// definition, the default options, an empty phone book) and a demo menu
// definition with a few host programs and a group, in the files' own layouts.
//   make_menu_data OUT_DIR        (writes OUT_DIR/demo/mibo.def too)
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "hangul/johab_text.h"
#include "formats/menu_image.h"
#include "formats/phone_image.h"

namespace {

// Icon numbers in the package's icon library (tools/pictures/icons.txt).
constexpr int ICON_TERMINAL = 1;
constexpr int ICON_EDITOR = 2;
constexpr int ICON_MONITOR = 3;
constexpr int ICON_FOLDER = 4;
constexpr int ICON_CALCULATOR = 5;
constexpr int ICON_PYTHON = 14;  // the development icon
constexpr int ICON_HELP = 17;

MenuItem program(int icon, const char* title, const char* workdir, const char* command) {
  MenuItem item;
  memset(&item, 0, sizeof item);
  item.icon = int16_t(icon);
  strncpy(item.title, title, MENU_TITLE_MAX);
  strncpy(item.workdir, workdir, MENU_PATH_MAX);
  strncpy(item.program, command, MENU_PATH_MAX);
  return item;
}

MenuItem group(int icon, const char* title, int members) {
  MenuItem item = program(icon, title, "", "");
  item.is_group = 1;
  item.member_count = int16_t(members);
  return item;
}

bool write_bytes(const std::filesystem::path& file, const void* data, size_t size) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(data), std::streamsize(size));
  if (!out) fprintf(stderr, "make_menu_data: %s cannot be written\n", file.string().c_str());
  return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: make_menu_data OUT_DIR\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  std::error_code ignored;
  std::filesystem::create_directories(out / "demo", ignored);

  static MenuImage fresh;
  fresh_menu_image(&fresh);
  const MenuOptions options = fresh_menu_options();
  const std::vector<uint8_t> fresh_book = phone_image_bytes(PhoneBookImage{});

  // The demo: host programs named as DOS paths on drive Z:, which stands for
  // the host's root, started in C:\.
  static MenuImage demo;
  fresh_menu_image(&demo);
  demo.table[0] = program(ICON_TERMINAL, "터미널"_johab, "c:\\", "z:\\bin\\bash");
  demo.table[1] = program(ICON_MONITOR, "시스템감시"_johab, "c:\\", "z:\\usr\\bin\\top");
  demo.table[2] = program(ICON_EDITOR, "편집기"_johab, "c:\\", "z:\\usr\\bin\\nano");
  demo.table[3] = group(ICON_FOLDER, "도구"_johab, 3);
  demo.blocks[3][0] = program(ICON_CALCULATOR, "계산기"_johab, "c:\\", "z:\\usr\\bin\\bc -q");
  demo.blocks[3][1] = program(ICON_PYTHON, "파이썬"_johab, "c:\\", "z:\\usr\\bin\\python3");
  demo.blocks[3][2] = program(ICON_HELP, "안내"_johab, "c:\\", "z:\\usr\\bin\\less /etc/os-release");
  demo.header.item_count = 4;

  bool ok = write_bytes(out / MENU_FILE_NAME, &fresh, sizeof fresh) &&
            write_bytes(out / OPTIONS_FILE_NAME, &options, sizeof options) &&
            write_bytes(out / PHONE_BOOK_FILE_NAME, fresh_book.data(), fresh_book.size()) &&
            write_bytes(out / "demo" / MENU_FILE_NAME, &demo, sizeof demo);
  return ok ? 0 : 1;
}
