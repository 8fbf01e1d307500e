// make_window_icon: the window's icon, compiled into the window host, made
// from an icon of the package's icon library: its 16 colours as RGBA, with
// the light grey the library lays behind each drawing transparent where it
// reaches the border, so the task bar shows the drawing alone.
//   make_window_icon LIBRARY.whf NUMBER OUT.h
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "tools/pictures/picture.h"
#include "tools/pictures/whf_file.h"

namespace {

// Clears the alpha of light grey that the border reaches through light grey.
void clear_background(const IndexedPicture& icon, Picture* picture) {
  std::vector<std::pair<int, int>> todo;
  for (int i = 0; i < icon.width; i++) todo.insert(todo.end(), {{i, 0}, {i, icon.height - 1}});
  for (int i = 0; i < icon.height; i++) todo.insert(todo.end(), {{0, i}, {icon.width - 1, i}});
  while (!todo.empty()) {
    auto [x, y] = todo.back();
    todo.pop_back();
    if (x < 0 || y < 0 || x >= icon.width || y >= icon.height) continue;
    Rgba& pixel = picture->at(x, y);
    if (pixel.a == 0 || icon.at(x, y) != LIGHT_GREY) continue;
    pixel.a = 0;
    todo.insert(todo.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: make_window_icon LIBRARY.whf NUMBER OUT.h\n");
    return 2;
  }
  std::vector<IndexedPicture> icons;
  std::string error;
  if (!read_icon_library(argv[1], &icons, &error)) {
    std::fprintf(stderr, "make_window_icon: %s\n", error.c_str());
    return 1;
  }
  int number = std::atoi(argv[2]);
  if (number < 1 || size_t(number) > icons.size()) {
    std::fprintf(stderr, "make_window_icon: %s has no icon %s\n", argv[1], argv[2]);
    return 1;
  }
  const IndexedPicture& icon = icons[size_t(number) - 1];
  Picture picture = to_rgba(icon);
  clear_background(icon, &picture);
  FILE* out = std::fopen(argv[3], "w");
  if (out == nullptr) {
    std::perror(argv[3]);
    return 1;
  }
  std::fprintf(out, "// Made by make_window_icon from icon %d of the package's icon library.\n#pragma once\n", number);
  std::fprintf(out, "constexpr int WINDOW_ICON_SIZE = %d;\n", icon.width);
  std::fprintf(out, "// RGBA, row by row.\nconstexpr unsigned char WINDOW_ICON_RGBA[] = {\n");
  for (size_t i = 0; i < picture.pixels.size(); i++) {
    const Rgba& p = picture.pixels[i];
    std::fprintf(out, "%u,%u,%u,%u,%s", p.r, p.g, p.b, p.a, i % 8 == 7 ? "\n" : "");
  }
  std::fprintf(out, "};\n");
  return std::fclose(out) == 0 ? 0 : 1;
}
