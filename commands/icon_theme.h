// Icons of the desktop's icon themes for imported applications: the file an
// Icon= name stands for (the configured theme, then hicolor; PNG of 48 to 256
// pixels, else SVG), and that file as a 64 x 64, 16-colour icon by the same
// converter as png2icon, SVG drawn with librsvg. No global state.
#pragma once
#include <string>

#include "formats/picture.h"

// The icon file for name: a full path as it stands, else the best in the
// themes under $XDG_DATA_HOME/icons and $XDG_DATA_DIRS/icons, then
// /usr/share/pixmaps. "" when there is none.
std::string find_theme_icon(const std::string& name, const std::string& theme);

// The icon file as an icon of the library. false with *error.
bool icon_from_file(const std::string& file, IndexedPicture* icon, std::string* error);
