// A folder of DOS games brought into the menu: each game a program item with
// its main program, its title and its icon, in groups of eight titled from
// the folder's name and numbered, as far as the desktop's 20 items go.
// No global state.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "commands/dos_games.h"
#include "formats/menu_image.h"

struct DosImport {
  MenuImage* image = nullptr;       // the menu the games go into
  std::string icon_library;         // host path of miboicon.whf
  std::string folder;               // the folder of games, host path, absolute
  bool dry_run = false;             // say what would be done, write nothing
  std::string picked_game;          // host path of the game whose program was picked, ""
  std::string picked_program;       // that program's name
  std::vector<uint8_t> icon_bytes;  // out: the library with the new icons, empty when none came
};

// The DOS name of folder's drive line: false with *problem naming the
// [drives] line that would make a drive of it when no drive DOS programs
// can run from reaches it.
bool dos_import_reachable(const std::string& folder, std::string* dos_name, std::string* problem);

// Adds the games of import.folder that the menu does not have, printing one
// line a game on standard output. The number of games added (or that would
// be), with the library to write in the same edit in icon_bytes, or -1 when
// the icon library could not be read (then the menu is not to be written).
int import_dos_games(DosImport* import);
