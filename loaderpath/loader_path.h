// The two small file edits that tie an installed package to its folder: the
// path record inside the loader mibo.com and the start commands appended to
// c:\autoexec.bat. Shared by the Installer and the Path tool; no global state.
#pragma once
#include <cstdio>
#include <cstring>

#include "formats/loader_records.h"

// The largest batch file the start commands are appended to.
constexpr long AUTOEXEC_MAX_BYTES = 65535;

// Turns directory (a buffer with room for its text plus LOADER_RECORD_EXTRA
// bytes) into the record text "<dir>\mibomain.ovl \n" in place; the backslash
// is added only when the directory does not already end with one. Inline, so
// that the build's tool writing the first record shares it without the DOS layer.
inline void make_loader_record(char* directory) {
  size_t length = std::strlen(directory);
  if (length == 0 || directory[length - 1] != '\\') directory[length++] = '\\';
  std::sprintf(directory + length, "%s \n", "mibomain.ovl");
}

// What keeps a directory from being one the loader can start the menu
// program from: it must start with a drive letter, a colon and a backslash,
// hold printable ASCII characters only (blanks included) and have no ".."
// component. The length is the callers' to check.
enum class LoaderDirectoryProblem { none, not_full_path, not_printable, goes_up };
LoaderDirectoryProblem loader_directory_problem(const char* directory, size_t length);

// Writes the record for directory at offset 425 of mibo.com in the current
// directory, without the NUL, leaving the bytes behind it as they are. 0 with
// the buffer holding the record text, or -1 after a message on standard output.
int write_loader_path(char* directory);

// Appends "cd\<tail>" and "mibo" as two lines to c:\autoexec.bat, after its
// last text byte, followed by the end-of-file mark; the file is never created
// and never shortened. When the file already holds the two lines, it is left
// as it is. 0, or -1 with the file unchanged; prints nothing.
int append_autoexec_lines(const char* directory_tail);

// The offset just after the last text byte before the first end-of-file mark
// of a batch file's bytes, where the start commands go; -1 when there is none.
long autoexec_append_offset(const unsigned char* contents, long length);
// Whether a batch file's bytes hold the line "cd\<tail>" followed by the line
// "mibo" (before any end-of-file mark), in any case and between blanks, as
// the command interpreter would run them.
bool autoexec_has_start_lines(const unsigned char* contents, long length, const char* directory_tail);

// The directory without its drive letter, colon and first backslash
// ("d:\apps\mibo" gives "apps\mibo"), as the cd command takes it.
const char* installation_directory_tail(const char* directory);
