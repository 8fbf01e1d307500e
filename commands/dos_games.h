// A folder of DOS games as the import sees it: the games below it (folders
// holding DOS programs, to a depth of three), each game's DOS programs told
// by their contents, the main program chosen among them, its title made
// from the folder's name and the picture beside it for its icon.
// No global state.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum class DosProgramKind { exe, com, batch };

// One DOS program of a game's folder.
struct DosProgram {
  std::string name;  // host name, 8.3 ("KEEN4E.EXE")
  DosProgramKind kind = DosProgramKind::exe;
  uintmax_t size_bytes = 0;
  bool setup = false;    // a setup, install, configuration or sound-setup program
  bool starter = false;  // a batch file that starts one of the folder's other programs
};

struct DosGame {
  std::string folder;                   // host path
  std::string name;                     // the folder's host name
  std::vector<DosProgram> programs;     // in the order of the rules: the chosen one first
  std::vector<std::string> long_named;  // programs whose names are not 8.3, which DOSBox cannot start there
  std::string picture;                  // host path of the picture for its icon, "" for none
};

// The DOS programs of host folder (not of its subfolders), in name order.
std::vector<DosProgram> dos_programs_in(const std::string& folder, std::vector<std::string>* long_named);

// The games below root: every folder to a depth of three (root's own
// subfolders being depth 1) that holds a DOS program; a game's subfolders
// are its own, not games. Hidden folders and links to folders are passed
// over. In byte order of their paths. *empty gets root's subfolders that hold
// no game at all.
std::vector<DosGame> find_dos_games(const std::string& root, std::vector<std::string>* empty);

// Orders programs by the rules of the main program (docs/decisions.md): no
// setup program; a name like the folder's; a batch file that starts the
// game; the largest program. The chosen one first, setup programs last.
void order_by_main_program(const std::string& folder_name, std::vector<DosProgram>* programs);

// The title of a game (UTF-8): the folder's name without a year or a
// bracketed tail.
std::string dos_game_title(const std::string& folder_name);

// The largest PNG, BMP or ICO picture of host folder that reads; "".
std::string largest_picture_in(const std::string& folder);
