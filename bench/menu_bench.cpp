// Speed of the menu screen: a full redraw with 20 items (desktop, picture read
// from miboback.whf, grid, mark, message line), and opening and closing a
// group window of 8 members with its save-under. Runs on the PC model without
// a host, with the package's pictures on a temporary drive C:.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "hangul/font.h"
#include "screen/graphics.h"
#include "widgets/widgets.h"
#include "icons/icon_library.h"
#include "menu/group_window.h"
#include "menu/item_grid.h"
#include "appcore/menu_file.h"
#include "appcore/menu_state.h"
#include "platform/dos.h"

namespace {

namespace fs = std::filesystem;

MenuItem bench_item(int k, bool group) {
  MenuItem item{};
  item.icon = int16_t(k);
  std::snprintf(item.title, sizeof item.title, "ITEM%02d", k);
  std::strcpy(item.workdir, "c:\\");
  std::strcpy(item.program, group ? "" : "prog");
  item.is_group = group ? 1 : 0;
  item.member_count = int16_t(group ? 8 : 0);
  return item;
}

// The menu as it stands after start-up: 20 items, item 1 a group of 8.
bool set_up_menu() {
  static bool ready = false;
  if (ready) return true;
  std::string pattern = (fs::temp_directory_path() / "mibo-bench-XXXXXX").string();
  fs::path drive = mkdtemp(pattern.data());
  for (const char* name : {"miboback.whf", "miboicon.whf"})
    fs::copy_file(fs::path(MIBO_PACKAGE_DIR) / name, drive / name);
  if (chdir(drive.c_str()) != 0) return false;
  setenv("MIBO_DRIVES", ("C=" + drive.string()).c_str(), 1);
  dos_init();
  if (graphics_start(0) != 0 || font_init() != 0) return false;
  reset_widget_colours();
  if (load_menu_file() != 0 || open_icon_library() != 0) return false;
  for (int k = 1; k <= MAX_TOP_ITEMS; ++k) menu_file.items[k - 1] = bench_item(k, k == 1);
  for (int m = 0; m < MAX_GROUP_ITEMS; ++m) menu_file.group_items[m] = bench_item(21 + m, false);
  write_record_block(1);
  menu_file.item_count = MAX_TOP_ITEMS;
  write_record_block(0);
  menu_state.popup_mode = 1;
  menu_state.frame_style = 3;
  menu_state.selected = 1;
  ready = true;
  return true;
}

void BM_RedrawScreenWithTwentyItems(benchmark::State& state) {
  if (!set_up_menu()) return state.SkipWithError("no package files (build mibo_package_data)");
  for (auto _ : state) redraw_screen(0);
}
BENCHMARK(BM_RedrawScreenWithTwentyItems)->Unit(benchmark::kMicrosecond);

void BM_OpenFullGroupWindow(benchmark::State& state) {
  if (!set_up_menu()) return state.SkipWithError("no package files (build mibo_package_data)");
  for (auto _ : state) {
    benchmark::DoNotOptimize(open_group_window(1));
    state.PauseTiming();
    close_group_window();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenFullGroupWindow)->Unit(benchmark::kMicrosecond);

void BM_CloseFullGroupWindow(benchmark::State& state) {
  if (!set_up_menu()) return state.SkipWithError("no package files (build mibo_package_data)");
  for (auto _ : state) {
    state.PauseTiming();
    open_group_window(1);
    state.ResumeTiming();
    close_group_window();
  }
}
BENCHMARK(BM_CloseFullGroupWindow)->Unit(benchmark::kMicrosecond);

}  // namespace
