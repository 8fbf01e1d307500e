// make_app_icon: the desktop's icon of mibo, made from an icon of the
// package's icon library in its 16 colours. The light grey the library lays
// behind each drawing becomes transparent where it reaches the border; the
// drawing itself keeps its pixels: doubled for 128 x 128, as drawn for 64 x 64,
// averaged for 48 x 48, where whole pixels cannot be kept. With --header, the
// 64 x 64 icon as a C++ header of RGBA bytes, which the window host compiles
// in as the window's icon.
//   make_app_icon LIBRARY.whf NUMBER OUT-48.png OUT-64.png OUT-128.png
//   make_app_icon --header LIBRARY.whf NUMBER OUT.h
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "formats/picture.h"
#include "formats/whf_file.h"

namespace {

// Light grey reachable from the border through light grey is background.
Picture cut_out(const IndexedPicture& icon) {
  Picture picture = to_rgba(icon);
  std::vector<bool> seen(icon.colours.size(), false);
  std::vector<std::pair<int, int>> todo;
  for (int i = 0; i < icon.width; i++) {
    todo.push_back({i, 0});
    todo.push_back({i, icon.height - 1});
  }
  for (int i = 0; i < icon.height; i++) {
    todo.push_back({0, i});
    todo.push_back({icon.width - 1, i});
  }
  while (!todo.empty()) {
    auto [x, y] = todo.back();
    todo.pop_back();
    if (x < 0 || y < 0 || x >= icon.width || y >= icon.height) continue;
    size_t at = size_t(y) * icon.width + x;
    if (seen[at] || icon.colours[at] != LIGHT_GREY) continue;
    seen[at] = true;
    picture.pixels[at].a = 0;
    todo.insert(todo.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
  }
  return picture;
}

Picture doubled(const Picture& source) {
  Picture out{source.width * 2, source.height * 2, {}};
  out.pixels.resize(size_t(out.width) * out.height);
  for (int y = 0; y < out.height; y++)
    for (int x = 0; x < out.width; x++) out.at(x, y) = source.at(x / 2, y / 2);
  return out;
}

bool write_header(const char* file, const Picture& icon, int number) {
  FILE* out = std::fopen(file, "w");
  if (out == nullptr) return false;
  std::fprintf(out, "// Made by make_app_icon from icon %d of the package's icon library.\n#pragma once\n", number);
  std::fprintf(out, "constexpr int WINDOW_ICON_SIZE = %d;\n", icon.width);
  std::fprintf(out, "// RGBA, row by row.\nconstexpr unsigned char WINDOW_ICON_RGBA[] = {\n");
  for (size_t i = 0; i < icon.pixels.size(); i++) {
    const Rgba& p = icon.pixels[i];
    std::fprintf(out, "%u,%u,%u,%u,%s", p.r, p.g, p.b, p.a, i % 8 == 7 ? "\n" : "");
  }
  std::fprintf(out, "};\n");
  return std::fclose(out) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  const bool header = argc == 5 && std::string(argv[1]) == "--header";
  if (header) argv++;
  if (argc != 6 && !header) {
    std::fprintf(stderr,
                 "usage: make_app_icon LIBRARY.whf NUMBER OUT-48.png OUT-64.png OUT-128.png\n"
                 "       make_app_icon --header LIBRARY.whf NUMBER OUT.h\n");
    return 2;
  }
  std::vector<IndexedPicture> icons;
  std::string error;
  int number = std::atoi(argv[2]);
  if (!read_icon_library(argv[1], &icons, &error)) {
    std::fprintf(stderr, "make_app_icon: %s\n", error.c_str());
    return 1;
  }
  if (number < 1 || size_t(number) > icons.size()) {
    std::fprintf(stderr, "make_app_icon: %s has no icon %s\n", argv[1], argv[2]);
    return 1;
  }
  Picture icon = cut_out(icons[size_t(number) - 1]);
  if (header) {
    if (write_header(argv[3], icon, number)) return 0;
    std::perror(argv[3]);
    return 1;
  }
  const Picture sizes[] = {scale_picture(icon, 48, 48), icon, doubled(icon)};
  for (int i = 0; i < 3; i++) {
    if (!write_png(argv[3 + i], sizes[i], &error)) {
      std::fprintf(stderr, "make_app_icon: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}
