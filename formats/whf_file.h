// The two picture files of the package on the build machine: the icon library
// (a 15-byte header, then 64 x 64 icons of 2048 bytes) and the 512 x 254
// background picture (a 15-byte header, then two 512 x 127 halves). No state.
#pragma once
#include <string>
#include <vector>

#include "formats/picture_records.h"
#include "formats/picture.h"

// The icons of a library (a regular file of at most DATA_FILE_MAX_BYTES). A
// partial icon at the end is not one. false with *error, and errno EBADMSG
// for a file that is no library of 64 x 64 icons.
bool read_icon_library(const std::string& file, std::vector<IndexedPicture>* icons, std::string* error);
// A library of these icons (each 64 x 64) as its bytes.
std::vector<uint8_t> icon_library_bytes(const std::vector<IndexedPicture>& icons);
// Writes a library of these icons, a file of the build (png2icon).
bool write_icon_library(const std::string& file, const std::vector<IndexedPicture>& icons, std::string* error);

// The bytes of the library file with icons appended (a new library when it
// does not exist), its header and icons kept as they are; *first is the
// number of the first new icon. The caller replaces the file with them.
bool icon_library_appended(const std::string& file, const std::vector<IndexedPicture>& icons,
                           std::vector<uint8_t>* bytes, int* first, std::string* error);
// The converter of png2icon: a PNG scaled to 64 x 64 (cut to the middle when
// its proportions differ), laid over light grey where transparent and reduced
// to the 16 colours.
bool png_to_icon(const std::string& file, Dither dither, IndexedPicture* icon, std::string* error);

// A file shorter than the full size reads as black where it has no bytes.
bool read_back_picture(const std::string& file, IndexedPicture* picture, std::string* error);
bool write_back_picture(const std::string& file, const IndexedPicture& picture, std::string* error);

// Reads a PNG as a picture of exactly width x height: scaled to cover it and
// cut to the middle when the proportions differ.
bool read_png_fitted(const std::string& file, int width, int height, Picture* picture, std::string* error);
