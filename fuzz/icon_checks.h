// The property every reader of an icon file holds, for the icon fuzz
// targets: a file refused says why, and a file taken gives a 64 x 64 icon of
// the 16 colours. No state.
#pragma once
#include <cstdint>
#include <string>

#include "formats/icon_records.h"
#include "fuzz/fuzz_drive.h"

namespace fuzz {

// made: the reader took the file into icon; otherwise error says why.
inline void expect_icon_or_reason(bool made, const IndexedPicture& icon, const std::string& error,
                                  const char* refused_says_why) {
  if (!made) {
    expect(!error.empty(), refused_says_why);
    return;
  }
  expect(icon.width == ICON_SIZE && icon.height == ICON_SIZE && icon.colours.size() == size_t(ICON_SIZE) * ICON_SIZE,
         "an icon is 64 x 64");
  for (uint8_t colour : icon.colours) expect(colour < 16, "an icon holds the 16 colours only");
}

}  // namespace fuzz
