// The icon library and background picture files, read and written whole on
// the build machine. No state.
#include "formats/whf_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "formats/icon_records.h"
#include "formats/menu_records.h"
#include "platform/host_file.h"

namespace {

// Bytes 0-10 and 13-14 of both headers are not read by the system: they say
// what the file is for a person who looks into it.
constexpr char ICON_HEADER_TEXT[] = "MIBO ICONS\x1a";
constexpr char BACK_HEADER_TEXT[] = "MIBO BACKDROP\x1a";

// The whole file, when it is a regular file of a size a library can have.
bool read_file(const std::string& file, std::vector<uint8_t>* bytes, std::string* error) {
  if (host_read_file(file, bytes, DATA_FILE_MAX_BYTES) == 0) return true;
  int failure = errno;
  *error = file + ": " + (failure == EINVAL ? "not a regular file" : strerror(failure));
  errno = failure;
  return false;
}

bool write_file(const std::string& file, const std::vector<uint8_t>& bytes, std::string* error) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  if (!out) *error = file + ": cannot be written";
  return bool(out);
}

}  // namespace

bool read_icon_library(const std::string& file, std::vector<IndexedPicture>* icons, std::string* error) {
  std::vector<uint8_t> bytes;
  if (!read_file(file, &bytes, error)) return false;
  if (bytes.size() < size_t(ICON_HEADER_SIZE) || bytes[11] != ICON_SIZE || bytes[12] != ICON_SIZE) {
    *error = file + ": not a library of 64 x 64 icons";
    errno = EBADMSG;  // as the Menu program refuses it
    return false;
  }
  icons->clear();
  for (size_t at = ICON_HEADER_SIZE; at + ICON_BYTES <= bytes.size(); at += ICON_BYTES)
    icons->push_back(from_planar(bytes.data() + at, ICON_SIZE, ICON_SIZE));
  return true;
}

bool write_icon_library(const std::string& file, const std::vector<IndexedPicture>& icons, std::string* error) {
  std::vector<uint8_t> bytes(ICON_HEADER_SIZE, 0);
  memcpy(bytes.data(), ICON_HEADER_TEXT, 11);
  bytes[11] = ICON_SIZE;
  bytes[12] = ICON_SIZE;
  for (const IndexedPicture& icon : icons) {
    if (icon.width != ICON_SIZE || icon.height != ICON_SIZE) {
      *error = "icons must be 64 x 64";
      return false;
    }
    std::vector<uint8_t> planes = to_planar(icon);
    bytes.insert(bytes.end(), planes.begin(), planes.end());
  }
  return write_file(file, bytes, error);
}

bool append_to_icon_library(const std::string& file, const std::vector<IndexedPicture>& icons, int* first,
                            std::string* error) {
  std::vector<uint8_t> bytes;
  std::vector<IndexedPicture> none;
  std::error_code missing;
  if (!std::filesystem::exists(file, missing) && !write_icon_library(file, none, error)) return false;
  if (!read_file(file, &bytes, error)) return false;
  if (bytes.size() < size_t(ICON_HEADER_SIZE) || bytes[11] != ICON_SIZE || bytes[12] != ICON_SIZE) {
    *error = file + ": not a library of 64 x 64 icons";
    return false;
  }
  // A partial icon at the end is not one: the new icons take its place.
  bytes.resize(ICON_HEADER_SIZE + (bytes.size() - ICON_HEADER_SIZE) / ICON_BYTES * ICON_BYTES);
  *first = int((bytes.size() - ICON_HEADER_SIZE) / ICON_BYTES) + 1;
  for (const IndexedPicture& icon : icons) {
    std::vector<uint8_t> planes = to_planar(icon);
    bytes.insert(bytes.end(), planes.begin(), planes.end());
  }
  return write_file(file, bytes, error);
}

bool png_to_icon(const std::string& file, Dither dither, IndexedPicture* icon, std::string* error) {
  Picture picture;
  if (!read_png_fitted(file, ICON_SIZE, ICON_SIZE, &picture, error)) return false;
  *icon = reduce_to_palette(picture, dither);
  return true;
}

bool read_back_picture(const std::string& file, IndexedPicture* picture, std::string* error) {
  std::vector<uint8_t> bytes;
  if (!read_file(file, &bytes, error)) return false;
  bytes.resize(BACK_FILE_SIZE, 0);
  *picture = from_planar(bytes.data() + BACK_HEADER_SIZE, BACK_WIDTH, BACK_HEIGHT);
  return true;
}

bool write_back_picture(const std::string& file, const IndexedPicture& picture, std::string* error) {
  if (picture.width != BACK_WIDTH || picture.height != BACK_HEIGHT) {
    *error = "the background picture must be 512 x 254";
    return false;
  }
  std::vector<uint8_t> bytes(BACK_HEADER_SIZE, 0);
  memcpy(bytes.data(), BACK_HEADER_TEXT, 14);
  // The two halves of 127 rows follow each other, so the planar rows of the
  // whole picture are the file as it stands.
  std::vector<uint8_t> planes = to_planar(picture);
  bytes.insert(bytes.end(), planes.begin(), planes.end());
  return write_file(file, bytes, error);
}

bool read_png_fitted(const std::string& file, int width, int height, Picture* picture, std::string* error) {
  Picture source;
  if (!read_png(file, &source, error)) return false;
  if (source.width == width && source.height == height) {
    *picture = source;
    return true;
  }
  double scale = std::max(double(width) / source.width, double(height) / source.height);
  int scaled_width = std::max(width, int(source.width * scale + 0.5));
  int scaled_height = std::max(height, int(source.height * scale + 0.5));
  Picture scaled = scale_picture(source, scaled_width, scaled_height);
  picture->width = width;
  picture->height = height;
  picture->pixels.resize(size_t(width) * height);
  int left = (scaled_width - width) / 2, top = (scaled_height - height) / 2;
  for (int y = 0; y < height; y++)
    for (int x = 0; x < width; x++) picture->at(x, y) = scaled.at(left + x, top + y);
  return true;
}
