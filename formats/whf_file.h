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
// Writes a library of these icons (each 64 x 64), replacing the file.
bool write_icon_library(const std::string& file, const std::vector<IndexedPicture>& icons, std::string* error);

// Appends icons to the library (made when it does not exist), keeping its
// header and icons as they are; *first is the number of the first new icon.
bool append_to_icon_library(const std::string& file, const std::vector<IndexedPicture>& icons, int* first,
                            std::string* error);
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
