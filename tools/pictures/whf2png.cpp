// whf2png: shows an icon library or a background picture as a PNG in the 16
// colours, to look at what the Menu program will draw. Several files are
// stacked one below the other; icons are laid out in rows on light grey.
//   whf2png [--scale N] [--columns N] FILE.whf... OUT.png
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "formats/icon_records.h"
#include "settings/program_options.h"
#include "formats/whf_file.h"

namespace {

// Turns each input into one indexed picture, stacks these, and only then converts to RGBA,
// enlarges and writes the PNG. The look of a file, not its name, decides its path: icon libraries
// are read and laid out by icon_sheet, and anything else is read as a background picture. The
// first file that cannot be read ends the run before the PNG is written.
const ProgramHelp HELP = {
    "whf2png",
    "[--scale N] [--columns N] FILE.whf... OUT.png",
    "Shows icon libraries and background pictures as one PNG in the 16 colours,\n"
    "stacked one below the other; icons are laid out in rows on light grey.\n",
    "  --scale N    each pixel as N x N pixels (1 to 16)\n"
    "  --columns N  icons in a row (1 to 64; 8 without it)\n",
    "  FILE.whf     an icon library or a background picture, read\n"
    "  OUT.png      the picture, written\n",
    "  0   the picture was written\n"
    "  1   a file could not be read or written\n",
    false,
};

constexpr int GAP = 8;

// A file whose header gives 64 x 64 icons and whose length is not that of a
// background picture is taken for an icon library.
bool looks_like_library(const std::string& file) {
  FILE* f = fopen(file.c_str(), "rb");
  // A file that cannot be opened counts as no library, so main goes on to try it as a background
  // picture.
  if (f == nullptr) return false;
  unsigned char header[ICON_HEADER_SIZE] = {};
  size_t got = fread(header, 1, sizeof header, f);
  fseek(f, 0, SEEK_END);
  long length = ftell(f);
  fclose(f);
  // The length test matters when a background's own bytes 11 and 12 happen to equal ICON_SIZE; a
  // file shorter than the header fails on got.
  return got == sizeof header && header[11] == ICON_SIZE && header[12] == ICON_SIZE && length != BACK_FILE_SIZE;
}

IndexedPicture icon_sheet(const std::vector<IndexedPicture>& icons, int columns) {
  // Rounds up, so 17 icons in 8 columns give (17 + 7) / 8 = 3 rows. The max keeps one blank row
  // for an empty library.
  int rows = std::max<int>(1, int((icons.size() + columns - 1) / columns));
  IndexedPicture sheet;
  sheet.width = GAP + columns * (ICON_SIZE + GAP);
  sheet.height = GAP + rows * (ICON_SIZE + GAP);
  sheet.colours.assign(size_t(sheet.width) * sheet.height, LIGHT_GREY);
  for (size_t i = 0; i < icons.size(); i++) {
    // In 8 columns, index 9 falls in column 1 of row 1, so left and top are both 8 + 72 = 80.
    int left = GAP + int(i % columns) * (ICON_SIZE + GAP), top = GAP + int(i / columns) * (ICON_SIZE + GAP);
    for (int y = 0; y < ICON_SIZE; y++)
      for (int x = 0; x < ICON_SIZE; x++) sheet.colours[size_t(top + y) * sheet.width + left + x] = icons[i].at(x, y);
  }
  return sheet;
}

}  // namespace

int main(int argc, char** argv) {
  long scale_number = 1, columns_number = 8;
  int arg = 1;
  // Each option with its number: two arguments a step.
  while (arg < argc && argv[arg][0] == '-') {
    if (int status = answer_help_or_version(argv[arg], HELP); status >= 0) return status;
    bool is_scale = strcmp(argv[arg], "--scale") == 0;
    if ((!is_scale && strcmp(argv[arg], "--columns") != 0) || arg + 1 == argc)
      return refuse_argument(HELP.name, argv[arg]);
    // is_scale picks both the upper limit and the variable that receives the number.
    if (!option_number(HELP.name, argv[arg], argv[arg + 1], 1, is_scale ? 16 : 64,
                       is_scale ? &scale_number : &columns_number))
      return EXIT_USAGE;
    arg += 2;
  }
  if (argc - arg < 2) return usage_error(HELP.name, "at least one .whf file and the PNG to write are needed");
  int scale = int(scale_number), columns = int(columns_number);
  std::vector<IndexedPicture> parts;
  std::string error;
  // Stops one short of argc because the last argument is the PNG to write.
  for (; arg < argc - 1; arg++) {
    IndexedPicture part;
    std::vector<IndexedPicture> icons;
    if (looks_like_library(argv[arg])) {
      if (!read_icon_library(argv[arg], &icons, &error)) break;
      part = icon_sheet(icons, columns);
    } else if (!read_back_picture(argv[arg], &part, &error)) {
      break;
    }
    parts.push_back(part);
  }
  // Both breaks above land here, and only a non-empty error tells them from a finished loop, so
  // the readers must set it whenever they fail.
  if (!error.empty()) {
    fprintf(stderr, "whf2png: %s\n", error.c_str());
    return 1;
  }

  IndexedPicture all;
  // The widest part sets the width. A 512-wide background above a 584-wide icon sheet keeps 72
  // columns of the light grey fill at its right.
  for (const IndexedPicture& part : parts) all.width = std::max(all.width, part.width);
  for (const IndexedPicture& part : parts) all.height += part.height;
  all.colours.assign(size_t(all.width) * all.height, LIGHT_GREY);
  int top = 0;
  for (const IndexedPicture& part : parts) {
    // Copies row by row, since a part's rows may be shorter than those of the stack.
    for (int y = 0; y < part.height; y++)
      std::copy_n(part.colours.begin() + size_t(y) * part.width, part.width,
                  all.colours.begin() + size_t(top + y) * all.width);
    top += part.height;
  }
  Picture shown = to_rgba(all);
  Picture scaled = scale == 1 ? shown : Picture{all.width * scale, all.height * scale, {}};
  if (scale != 1) {
    scaled.pixels.resize(size_t(scaled.width) * scaled.height);
    // Integer division repeats each source pixel: at scale 3, columns 3 to 5 all read source
    // column 1.
    for (int y = 0; y < scaled.height; y++)
      for (int x = 0; x < scaled.width; x++) scaled.at(x, y) = shown.at(x / scale, y / scale);
  }
  if (!write_png(argv[argc - 1], scaled, &error)) {
    fprintf(stderr, "whf2png: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
