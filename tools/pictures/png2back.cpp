// png2back: writes the Menu program's 512 x 254 background picture
// (miboback.whf) from a PNG, scaled to cover that size and reduced to the 16
// colours.
//   png2back [--nearest] PICTURE.png miboback.whf
#include <cstdio>
#include <cstring>
#include <string>

#include "formats/whf_file.h"

int main(int argc, char** argv) {
  Dither dither = Dither::pattern;
  int arg = 1;
  if (arg < argc && strcmp(argv[arg], "--nearest") == 0) dither = Dither::nearest, arg++;
  if (argc - arg != 2) {
    fprintf(stderr, "usage: png2back [--nearest] PICTURE.png miboback.whf\n");
    return 2;
  }
  std::string error;
  Picture picture;
  if (!read_png_fitted(argv[arg], BACK_WIDTH, BACK_HEIGHT, &picture, &error) ||
      !write_back_picture(argv[arg + 1], reduce_to_palette(picture, dither, 0), &error)) {
    fprintf(stderr, "png2back: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
