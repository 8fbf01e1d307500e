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
#include "formats/picture_files.h"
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

// The build's own picture files (png2icon, png2back): made whole or said to fail.
bool write_file(const std::string& file, const std::vector<uint8_t>& bytes, std::string* error) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  out.close();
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

std::vector<uint8_t> icon_library_bytes(const std::vector<IndexedPicture>& icons) {
  std::vector<uint8_t> bytes(ICON_HEADER_SIZE, 0);
  memcpy(bytes.data(), ICON_HEADER_TEXT, 11);
  bytes[11] = ICON_SIZE;
  bytes[12] = ICON_SIZE;
  for (const IndexedPicture& icon : icons) {
    std::vector<uint8_t> planes = to_planar(icon);
    bytes.insert(bytes.end(), planes.begin(), planes.end());
  }
  return bytes;
}

bool write_icon_library(const std::string& file, const std::vector<IndexedPicture>& icons, std::string* error) {
  for (const IndexedPicture& icon : icons) {
    if (icon.width != ICON_SIZE || icon.height != ICON_SIZE) {
      *error = "icons must be 64 x 64";
      return false;
    }
  }
  return write_file(file, icon_library_bytes(icons), error);
}

bool icon_library_appended(const std::string& file, const std::vector<IndexedPicture>& icons,
                           std::vector<uint8_t>* bytes, int* first, std::string* error) {
  std::error_code missing;
  if (!std::filesystem::exists(file, missing)) {
    *bytes = icon_library_bytes({});
  } else {
    if (!read_file(file, bytes, error)) return false;
    if (bytes->size() < size_t(ICON_HEADER_SIZE) || (*bytes)[11] != ICON_SIZE || (*bytes)[12] != ICON_SIZE) {
      *error = file + ": not a library of 64 x 64 icons";
      return false;
    }
  }
  // A partial icon at the end is not one: the new icons take its place.
  bytes->resize(ICON_HEADER_SIZE + (bytes->size() - ICON_HEADER_SIZE) / ICON_BYTES * ICON_BYTES);
  *first = int((bytes->size() - ICON_HEADER_SIZE) / ICON_BYTES) + 1;
  for (const IndexedPicture& icon : icons) {
    std::vector<uint8_t> planes = to_planar(icon);
    bytes->insert(bytes->end(), planes.begin(), planes.end());
  }
  return true;
}

// Transparent areas take reduce_to_palette's default, light grey. *icon is assigned only after the
// PNG was read, so a failure leaves it as it was.
bool png_to_icon(const std::string& file, Dither dither, IndexedPicture* icon, std::string* error) {
  Picture picture;
  if (!read_png_fitted(file, ICON_SIZE, ICON_SIZE, &picture, error)) return false;
  *icon = reduce_to_palette(picture, dither);
  return true;
}

bool read_back_picture(const std::string& file, IndexedPicture* picture, std::string* error) {
  std::vector<uint8_t> bytes;
  if (!read_file(file, &bytes, error)) return false;
  // Brings the data to exactly 65039 bytes, so from_planar cannot read past the end. Added zeros
  // become colour 0, black, and surplus bytes are dropped; the header is not checked.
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
  // 254 rows of 4 planes x 64 bytes are 65024 bytes, which with the header make BACK_FILE_SIZE.
  bytes.insert(bytes.end(), planes.begin(), planes.end());
  return write_file(file, bytes, error);
}

bool read_png_fitted(const std::string& file, int width, int height, Picture* picture, std::string* error) {
  Picture source;
  if (!read_png(file, &source, error)) return false;
  *picture = fit_picture(source, width, height);
  return true;
}
