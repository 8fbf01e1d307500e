// The menu as text: mibo.def (and mibooptn.dat, when there is one) written
// out as one [item N] section per top-level item and one [item G.M] per member
// of group G, and read back to the same bytes. The format is described in
// docs/menu-text.md. No global state.
#pragma once
#include <string>
#include <vector>

#include "commands/problem_list.h"
#include "formats/menu_image.h"

struct MenuText {
  MenuImage image;
  bool has_options = false;  // an [options] section: mibooptn.dat too
  MenuOptions options;
};

std::string export_menu_text(const MenuText& menu);

// The whole text or nothing: false with one "LINE: what is wrong" a problem.
bool import_menu_text(const std::string& text, MenuText* menu, ProblemList* problems);
