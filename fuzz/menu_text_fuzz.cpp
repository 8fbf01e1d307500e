// The menu's text as mibo-menu import reads it: any text is taken or refused
// with one message a problem, each naming a line; what is taken exports to a
// text that reads back to the same bytes.
#include <cstring>
#include <string>
#include <vector>

#include "commands/menu_text.h"
#include "fuzz/fuzz_drive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  MenuText menu;
  ProblemList problems;
  bool taken = import_menu_text(text, &menu, &problems);
  fuzz::expect(taken == problems.empty(), "a text is taken exactly when it has no problem");
  for (const std::string& problem : problems)
    fuzz::expect(!problem.empty() && problem[0] >= '0' && problem[0] <= '9', "each problem names its line");
  if (!taken) return 0;
  MenuText back;
  problems.clear();
  fuzz::expect(import_menu_text(export_menu_text(menu), &back, &problems), "an export reads back");
  fuzz::expect(std::memcmp(&back.image, &menu.image, sizeof menu.image) == 0, "an export reads back to the same bytes");
  fuzz::expect(back.has_options == menu.has_options, "the options come back");
  return 0;
}
