// What mibo-menu and mibo-phone share: the menu folder (--menu-dir, else
// c:\mibo of the user's PC through the drive map), the refusal to write while
// a Menu program runs there, whole text files in and out, and messages.
// No global state besides the program name for messages.
#pragma once
#include <string>
#include <vector>

#include "commands/problem_list.h"

// Exit statuses: done, a problem with the input or the files, bad usage.
constexpr int STATUS_OK = 0;
constexpr int STATUS_PROBLEM = 1;
constexpr int STATUS_USAGE = 64;

// The options part of both commands' --help.
#define COMMAND_OPTIONS_HELP                                                            \
  "options:\n"                                                                          \
  "  --menu-dir FOLDER           the menu's folder (default: c:\\mibo of the user's\n"  \
  "                              PC, $XDG_DATA_HOME/mibo/c/mibo without a drive map)\n" \
  "  --help                      this text (--version: the version)\n"                  \
  "\n"

// The name messages start with ("mibo-menu").
extern const char* command_name;

// The command line: [--menu-dir FOLDER] COMMAND ARGUMENTS, --help anywhere.
struct CommandLine {
  std::string folder;  // --menu-dir, or ""
  std::string command;
  std::vector<std::string> rest;
};
// Reads the command line and loads the settings; -1 to go on, else the
// status to end with (the help or the version shown, bad usage said, 78 for a
// bad setting).
int read_command_line(int argc, char** argv, const char* help, const std::vector<std::string>& commands,
                      CommandLine* line);

// Prints "NAME: what (NAME --help)" on standard error; returns STATUS_USAGE.
int usage(const std::string& what);
// Prints "NAME: what" on standard error; returns STATUS_PROBLEM.
int complain(const std::string& what);
// Prints each problem as "NAME: FILE:PROBLEM"; returns STATUS_PROBLEM.
int complain_all(const std::string& file, const ProblemList& problems);

// Sets up the drive map (the configuration's, or the user's own PC) and
// returns the menu folder: folder when given, else the host folder of c:\mibo.
// "" with a message when there is none (no drive C: and no home folder).
std::string menu_folder(const std::string& folder);

// false with a message when folder is no folder.
bool menu_folder_exists(const std::string& folder);

// Takes the lock beside the data files before a command reads them, and
// finishes an edit of several files that a kill cut short. While another
// command holds the lock it waits for it, a few seconds at most. false with a
// message when it cannot be had. A reading command (for_writing false) is not
// stopped by a running Menu program: it reads the files as they lie, and
// *descriptor holds nothing.
bool lock_menu_folder(const std::string& folder, bool for_writing, int* descriptor);

// Replaces a host file whole (the old content stays on any failure); false
// with a message naming the file.
bool replace_host_file(const std::string& file, const void* bytes, size_t size);

// One part of an edit of several files: the host file and its new content.
struct FilePart {
  std::string file;
  const void* bytes;
  size_t size;
};
// Replaces the files of folder as one edit (under its lock): after a failure
// or a kill at any moment they all hold the old content or all the new
// (a cut-short edit is finished by the next start on the folder). false with
// a message naming the file.
bool replace_host_files(const std::string& folder, const std::vector<FilePart>& parts);

// The status a command ends with once what it printed is out: a standard
// output that could not be written is a problem, said.
int status_after_output(int status);

// The whole text of file ("-": standard input), when it is a regular file of
// at most max_bytes; false with a message naming the file (what names what
// the text is in the message for a file too long: "a menu text").
bool read_text_file(const std::string& file, long max_bytes, const char* what, std::string* text);
// "16 MB", "512 KB", "300 bytes".
std::string byte_count_text(long bytes);
// The Menu program's message for a data file it refuses, for the host file
// and errno error: "cannot open mibo.def in FOLDER: not a regular file".
std::string data_file_problem(const std::string& host_file, int error);
// The text as a terminal may show it: control bytes (C0, DEL, C1) and bytes
// of no UTF-8 character as \x{HH}; with lines, line ends, tabs and the CR of
// a CR LF stay as they are.
std::string printable_text(const std::string& utf8, bool lines = false);
// To standard output when file is "" or "-", else to the file (replaced whole).
bool write_text_output(const std::string& file, const std::string& text);

// The lower-case extension of a file name without its dot ("vcf").
std::string extension_of(const std::string& file);
