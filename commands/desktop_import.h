// Bringing the desktop's applications into the menu from their desktop
// entries: each becomes a program item at the end of the menu, its icon from
// the icon theme appended to the icon library. Entries come from outside, so
// this takes what fits and says what it left out. No global state.
#pragma once
#include <string>
#include <vector>

#include "formats/menu_image.h"

struct DesktopImport {
  MenuImage* image = nullptr;       // the menu the items are added to
  std::string icon_library;         // host path of miboicon.whf
  std::string terminal;             // the command line that runs Terminal=true programs
  std::string icon_theme;           // looked in before hicolor; "" for hicolor alone
  std::string desktops;             // XDG_CURRENT_DESKTOP, for OnlyShowIn and NotShowIn
  std::vector<uint8_t> icon_bytes;  // out: the library with the new icons, "" when none came
  int unreadable = 0;               // out: entry files that could not be read (each said)
};

// Adds the entries of the files and folders (their *.desktop files in name
// order). Notices go to standard error. The number of items added, with the
// library to write in the same edit in icon_bytes, or -1 when the icon
// library could not be read (then the menu is not to be written).
int import_desktop_entries(const std::vector<std::string>& paths, DesktopImport* import);
