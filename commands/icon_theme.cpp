// Looking icons up in the themes and drawing SVG icons with librsvg.
#include "commands/icon_theme.h"

#include <librsvg/rsvg.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "formats/icon_records.h"
#include "formats/whf_file.h"
#include "platform/dos.h"
#include "platform/host_file.h"

namespace fs = std::filesystem;

namespace {

// An SVG icon is read whole before it is drawn; one over this is no icon.
constexpr long SVG_MAX_FILE_BYTES = 8L << 20;

// A PNG outside these bounds is not taken even when the theme has no other; the search then goes
// on to an SVG or the next place.
constexpr int SMALLEST_PNG = 48;
constexpr int LARGEST_PNG = 256;

std::vector<std::string> icon_bases() {
  std::vector<std::string> bases;
  const char* data_home = getenv("XDG_DATA_HOME");
  const char* home = getenv("HOME");
  if (data_home != nullptr && data_home[0] == '/')
    bases.push_back(std::string(data_home) + "/icons");
  else if (home != nullptr && home[0] == '/')  // a relative home folder is none
    bases.push_back(std::string(home) + "/.local/share/icons");
  const char* dirs = getenv("XDG_DATA_DIRS");
  std::string list = dirs != nullptr && dirs[0] != 0 ? dirs : "/usr/local/share:/usr/share";
  size_t start = 0;
  while (start < list.size()) {
    size_t end = list.find(':', start);
    if (end == std::string::npos) end = list.size();
    if (end > start) bases.push_back(list.substr(start, end - start) + "/icons");
    start = end + 1;
  }
  return bases;
}

// The pixel size a theme folder stands for ("64x64", "64x64@2" count as 64),
// 0 for "scalable" and the like.
int folder_size(const std::string& folder) {
  size_t x = folder.find('x');
  if (x == std::string::npos || x == 0) return 0;
  int size = atoi(folder.c_str());
  // The number before the x must stand again right after it: "64x64@2" gives 64, while "48x32"
  // gives 0 and so offers no PNG.
  return folder.compare(x + 1, std::to_string(size).size(), std::to_string(size)) == 0 ? size : 0;
}

// How far a PNG size is from what the grid shows: 64 best, larger next (it
// is reduced), smaller last (it is enlarged).
int size_penalty(int size) { return size >= ICON_SIZE ? size - ICON_SIZE : (ICON_SIZE - size) * 4; }

// The best icon of one theme: a PNG of 48 to 256 pixels nearest 64, else an SVG.
std::string best_in_theme(const std::string& theme_folder, const std::string& name) {
  std::error_code error;
  std::string png, svg;
  int best = 0;
  for (const fs::directory_entry& size_folder : fs::directory_iterator(theme_folder, error)) {
    int size = folder_size(size_folder.path().filename().string());
    for (const fs::directory_entry& context : fs::directory_iterator(size_folder.path(), error)) {
      fs::path base = context.path() / name;
      fs::path as_png = base.string() + ".png", as_svg = base.string() + ".svg";
      // Only regular files count: a FIFO or a folder of the icon's name is no icon.
      if (size >= SMALLEST_PNG && size <= LARGEST_PNG && fs::is_regular_file(as_png, error) &&
          (png.empty() || size_penalty(size) < best || (size_penalty(size) == best && as_png.string() < png))) {
        png = as_png.string();
        best = size_penalty(size);
      }
      if (fs::is_regular_file(as_svg, error) && (svg.empty() || as_svg.string() < svg)) svg = as_svg.string();
    }
  }
  return !png.empty() ? png : svg;
}

bool draw_svg(const std::string& file, Picture* picture, std::string* error) {
  std::vector<uint8_t> bytes;
  if (host_read_file(file, &bytes, SVG_MAX_FILE_BYTES) != 0) {
    *error = file + ": " +
             (errno == EFBIG ? "over the " + std::to_string(SVG_MAX_FILE_BYTES >> 20) + " MB an SVG icon may have"
                             : std::string(dos_error_text(errno)));
    return false;
  }
  GError* failure = nullptr;
  RsvgHandle* handle = bytes.empty() ? nullptr : rsvg_handle_new_from_data(bytes.data(), bytes.size(), &failure);
  if (handle == nullptr) {
    *error = file + ": " + (failure != nullptr ? failure->message : "not an SVG picture");
    if (failure != nullptr) g_error_free(failure);
    return false;
  }
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, ICON_SIZE, ICON_SIZE);
  cairo_t* cairo = cairo_create(surface);
  RsvgRectangle viewport = {0, 0, ICON_SIZE, ICON_SIZE};
  bool drawn = rsvg_handle_render_document(handle, cairo, &viewport, &failure);
  cairo_surface_flush(surface);
  if (drawn) {
    picture->width = picture->height = ICON_SIZE;
    picture->pixels.assign(size_t(ICON_SIZE) * ICON_SIZE, Rgba{0, 0, 0, 0});
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < ICON_SIZE; y++) {
      for (int x = 0; x < ICON_SIZE; x++) {
        // Cairo keeps native-endian ARGB with the colours premultiplied by alpha.
        uint32_t argb = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
        uint8_t a = uint8_t(argb >> 24);
        auto straight = [a](uint32_t c) {
          return uint8_t(a == 0 ? 0 : std::min<uint32_t>(255, (c * 255 + a / 2) / a));
        };
        picture->at(x, y) = Rgba{straight((argb >> 16) & 0xFF), straight((argb >> 8) & 0xFF), straight(argb & 0xFF), a};
      }
    }
  } else {
    *error = file + ": " + (failure != nullptr ? failure->message : "cannot be drawn");
  }
  if (failure != nullptr) g_error_free(failure);
  cairo_destroy(cairo);
  cairo_surface_destroy(surface);
  g_object_unref(handle);
  return drawn;
}

}  // namespace

std::string find_theme_icon(const std::string& icon, const std::string& theme) {
  std::error_code error;
  if (icon.empty()) return "";
  if (icon[0] == '/') return fs::exists(icon, error) ? icon : "";  // what it is, its reader says
  // Some entries name the icon with its extension, which the themes add themselves.
  std::string name = icon;
  for (const char* extension : {".png", ".svg", ".xpm"})
    if (name.size() > 4 && name.ends_with(extension)) name.resize(name.size() - 4);
  std::vector<std::string> themes;
  if (!theme.empty() && theme != "hicolor") themes.push_back(theme);
  themes.push_back("hicolor");
  for (const std::string& each : themes)
    for (const std::string& base : icon_bases()) {
      std::string found = best_in_theme(base + "/" + each, name);
      if (!found.empty()) return found;
    }
  for (const char* extension : {".png", ".svg"}) {
    std::string pixmap = "/usr/share/pixmaps/" + name + extension;
    if (fs::is_regular_file(pixmap, error)) return pixmap;
  }
  return "";
}

// Goes by the ending alone: exactly ".svg" is drawn here, and everything else is handed to
// png_to_icon. Both ways use the same dithering, so icons from either kind of file are reduced
// alike.
bool icon_from_file(const std::string& file, IndexedPicture* icon, std::string* error) {
  size_t dot = file.rfind('.');
  if (dot != std::string::npos && file.substr(dot) == ".svg") {
    Picture picture;
    if (!draw_svg(file, &picture, error)) return false;
    *icon = reduce_to_palette(picture, Dither::pattern);
    return true;
  }
  return png_to_icon(file, Dither::pattern, icon, error);
}
