// Pictures a user keeps beside a program, as icons: PNG, Windows bitmaps
// (BMP) and icon files (ICO, the largest picture they hold), told apart by
// their first bytes, and reduced to an icon as png2icon reduces a PNG.
// No global state.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "formats/picture.h"

// A BMP (uncompressed, 1, 4, 8, 24 or 32 bits a pixel) from its bytes.
bool decode_bmp(const std::vector<uint8_t>& bytes, Picture* picture, std::string* error);
// The largest picture of an ICO (a bitmap with its mask, or a PNG inside).
bool decode_ico(const std::vector<uint8_t>& bytes, Picture* picture, std::string* error);

// A PNG, BMP or ICO file, by its content. false with *error naming the file.
bool read_picture_file(const std::string& file, Picture* picture, std::string* error);

// The picture scaled to cover width x height and cut to the middle.
Picture fit_picture(const Picture& source, int width, int height);

// The icon of a PNG, BMP or ICO file: 64 x 64, laid over light grey where
// transparent, reduced to the 16 colours as png_to_icon does.
bool picture_file_to_icon(const std::string& file, Dither dither, IndexedPicture* icon, std::string* error);
