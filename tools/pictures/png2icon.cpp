// png2icon: builds or extends an icon library (miboicon.whf) from PNG
// pictures. Each picture is scaled to 64 x 64 when it has another size, laid
// over light grey where transparent and reduced to the 16 colours.
//   png2icon [--new] [--nearest] [--at N] LIBRARY.whf PICTURE.png...
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "formats/icon_records.h"
#include "settings/program_options.h"
#include "formats/whf_file.h"

namespace {

// Holds the whole library in memory, puts one icon in it for each picture named, and writes it
// back once at the end. A picture that fails to convert therefore ends the run before
// write_icon_library is reached. The options settle where the work starts: --new skips loading the
// old icons, and --at chooses the first slot to fill.
const ProgramHelp HELP = {
    "png2icon",
    "[--new] [--nearest] [--at N] LIBRARY.whf PICTURE.png...",
    "Appends the pictures to the icon library (a new one when it does not exist),\n"
    "each scaled to 64 x 64, laid over light grey where transparent and reduced\n"
    "to the 16 colours.\n",
    "  --new        start the library afresh\n"
    "  --at N       replace the icons from number N on (1 is the first)\n"
    "  --nearest    take the nearest colour instead of dithering\n",
    "  LIBRARY.whf  the icon library, read and written\n"
    "  PICTURE.png  the pictures, read\n",
    "  0   the library was written\n"
    "  1   a file could not be read or written\n",
    false,
};

}  // namespace

int main(int argc, char** argv) {
  bool fresh = false;
  Dither dither = Dither::pattern;
  long at = 0;  // 1-based icon to replace, 0 to append
  int arg = 1;
  for (; arg < argc && argv[arg][0] == '-'; arg++) {
    if (int status = answer_help_or_version(argv[arg], HELP); status >= 0) return status;
    if (strcmp(argv[arg], "--new") == 0)
      fresh = true;
    else if (strcmp(argv[arg], "--nearest") == 0)
      dither = Dither::nearest;
    else if (strcmp(argv[arg], "--at") == 0 && arg + 1 < argc) {
      // ++arg steps onto the number and the loop's own arg++ then passes it. An --at that is the
      // last argument fails the test above and is refused.
      if (!option_number(HELP.name, "--at", argv[++arg], 1, 1000000, &at)) return EXIT_USAGE;
    } else
      return refuse_argument(HELP.name, argv[arg]);
  }
  if (argc - arg < 2) return usage_error(HELP.name, "a library and at least one picture are needed");
  const std::string library = argv[arg++];
  std::string error;
  std::vector<IndexedPicture> icons;
  // With --new the old file is not even opened, so one that cannot be read does no harm here.
  if (!fresh && std::filesystem::exists(library) && !read_icon_library(library, &icons, &error)) {
    fprintf(stderr, "png2icon: %s\n", error.c_str());
    return 1;
  }
  size_t next = at > 0 ? size_t(at - 1) : icons.size();
  // With 10 icons, --at 11 gives next = 10 and appends, while --at 12 gives 11 and is refused.
  // After --new only --at 1 passes.
  if (next > icons.size()) {
    fprintf(stderr, "png2icon: the library has %zu icons; icon %ld would leave a gap\n", icons.size(), at);
    return 1;
  }
  for (; arg < argc; arg++, next++) {
    IndexedPicture icon;
    if (!png_to_icon(argv[arg], dither, &icon, &error)) {
      fprintf(stderr, "png2icon: %s\n", error.c_str());
      return 1;
    }
    // Replacing runs on into appending: with 10 icons and --at 10, the first picture takes index 9
    // and the second becomes icon 11.
    if (next < icons.size())
      icons[next] = icon;
    else
      icons.push_back(icon);
  }
  if (!write_icon_library(library, icons, &error)) {
    fprintf(stderr, "png2icon: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
