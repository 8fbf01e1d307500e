// The user's own PC for the mibo command: where the installed package lies
// beside the command, the drive map of the PC in text, and whether the programs in c:\mibo are the installed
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

// Every folder of path that is missing, made as mkdir -p would. false on failure.
bool make_folders(const std::string& path);

// The drive map of the settings in MIBO_DRIVES form ("C=/a;D=/b").
std::string drive_map_text();

// The host folder of drive C: in the drive map of the settings; "" when the
// map has no C:.
std::string drive_c_folder();

// Gives a newly made drive C: the AUTOEXEC.BAT a DOS PC boots with, one
// line, so that the Installer has a file to add its start lines to when the
// user answers y. Never replaces a file; a failure is left to the Installer
// to report.
void give_autoexec(const std::string& drive_c);

// true when c:\mibo (resolved through the DOS layer, MIBO_DRIVES already set)
// lacks one of the eight package files, or holds a program (the Installer,
// the loader, the Menu program) that differs from the diskette's. The loader
// is compared without its path record, which the Installer and the Path tool
// rewrite.
bool installation_needed(const std::string& diskette);
