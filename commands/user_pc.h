// The user's own PC for the mibo command: where the installed package lies
// beside the command, the PC's folder under the XDG data folder, the drive
// map of that PC, and whether the programs in c:\mibo are the installed
// diskette's. No global state.
#pragma once
#include <string>

// The installed package, found from the command's own place: bin/ beside
// share/mibo/diskette/ (an installed tree, wherever it was moved), or the
// build tree's bin/ beside diskette/.
struct InstalledPackage {
  std::string diskette;   // the folder of the eight package files (drive A:)
  std::string installer;  // the Installer program (mibo-setup, or setup in a build tree)
};

// false with a message in error when the package is not beside the command.
bool find_installed_package(const std::string& command_path, InstalledPackage* package, std::string* error);

// $XDG_DATA_HOME/mibo, or ~/.local/share/mibo when XDG_DATA_HOME is unset or
// not a full path; "" without a home folder.
std::string user_pc_folder();

// Every folder of path that is missing, made as mkdir -p would. false on failure.
bool make_folders(const std::string& path);

// The PC's drive map in MIBO_DRIVES form: the user's own map when one is set,
// otherwise C: = c/ in the PC's folder, D: = the home folder, Z: = the root.
std::string user_drive_map(const std::string& pc_folder);

// true when c:\mibo (resolved through the DOS layer, MIBO_DRIVES already set)
// lacks one of the eight package files, or holds a program (the Installer,
// the loader, the Menu program) that differs from the diskette's. The loader
// is compared without its path record, which the Installer and the Path tool
// rewrite.
bool installation_needed(const std::string& diskette);
