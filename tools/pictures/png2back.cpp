// png2back: writes the Menu program's 512 x 254 background picture
// (miboback.whf) from a PNG, scaled to cover that size and reduced to the 16
// colours.
//   png2back [--nearest] PICTURE.png miboback.whf
#include <cstdio>
#include <cstring>
#include <string>

#include "settings/program_options.h"
#include "formats/whf_file.h"

namespace {

// Consumes the options first, then requires exactly two file names, the PNG and the picture to
// write. The PNG is read already fitted to the background's size, reduced to the palette by
// dithering or nearest colour, and written out. Reading and writing report through one error
// string, which is printed before the run ends with 1.
const ProgramHelp HELP = {
    "png2back",
    "[--nearest] PICTURE.png miboback.whf",
    "Writes the Menu program's 512 x 254 background picture from a PNG, scaled\n"
    "to cover that size and reduced to the 16 colours.\n",
    "  --nearest    take the nearest colour instead of dithering\n",
    "  PICTURE.png  the picture, read\n"
    "  miboback.whf the background picture, written\n",
    "  0   the picture was written\n"
    "  1   a file could not be read or written\n",
    false,
};

}  // namespace

int main(int argc, char** argv) {
  Dither dither = Dither::pattern;
  int arg = 1;
  for (; arg < argc && argv[arg][0] == '-'; arg++) {
    if (int status = answer_help_or_version(argv[arg], HELP); status >= 0) return status;
    if (strcmp(argv[arg], "--nearest") != 0) return refuse_argument(HELP.name, argv[arg]);
    dither = Dither::nearest;
  }
  if (argc - arg != 2) return usage_error(HELP.name, "a PNG picture and a .whf file to write are needed");
  std::string error;
  Picture picture;
  // The || stops at the first failure, so when the PNG cannot be read, write_back_picture is not
  // called.
  if (!read_png_fitted(argv[arg], BACK_WIDTH, BACK_HEIGHT, &picture, &error) ||
      !write_back_picture(argv[arg + 1], reduce_to_palette(picture, dither, 0), &error)) {
    fprintf(stderr, "png2back: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
