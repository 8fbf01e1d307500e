// Several data files replaced as one edit: each new file is written whole
// beside its target, then a journal naming them is put in place, then they
// are renamed over their targets in the order given and the journal removed.
// The next start of any program on the folder finishes a set the journal
// names, or removes the new files of a set that never got its journal. No state.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

// What a new file written beside its target is called: TARGET.new-XXXXXX.
constexpr const char* STAGED_SUFFIX = ".new-";
// The journal of a set of files being put in place, beside the data files.
constexpr const char* FILE_SET_JOURNAL_NAME = "mibo.jnl";

// Writes size bytes of data whole and flushed beside host (a link followed to
// its file) under a name of its own; *target is the file it is to replace,
// *staged the new file's name. 0, or -1 with errno (nothing left behind).
int host_stage_file(const std::string& host, const void* data, size_t size, std::string* target, std::string* staged);
// The folder holding path, flushed, so that a rename in it reaches the disk.
void host_flush_folder_of(const std::string& path);

struct FileSetPart {
  std::string file;  // host path
  const void* data;
  size_t size;
};

enum class FileSetResult {
  done,          // every file holds its new content
  nothing_done,  // every file holds its old content (*failed could not be written)
  unfinished,    // the set is recorded but *failed could not take its place: the next start finishes it
};

// Replaces every part's file with its data as one edit, with the journal at
// the host path journal (a folder's FILE_SET_JOURNAL_NAME). Needs the
// folder's lock. errno tells why when the result is not done.
FileSetResult host_replace_file_set(const std::string& journal, const std::vector<FileSetPart>& parts,
                                    std::string* failed);

// A part of a set named by its DOS name.
struct DosFileSetPart {
  const char* name;
  const void* data;
  size_t size;
};

// The same for files named by their DOS names, with the journal beside the
// first one (FILE_SET_JOURNAL_NAME in the host folder of its name). *failed
// is the DOS name of the file that could not be written or put in place, or
// the journal's beside the first.
FileSetResult dos_replace_file_set(const std::vector<DosFileSetPart>& parts, std::string* failed);

// Finishes the set the journal at host path journal names, if any, and
// removes the new files of the folder's data files (names, matched without
// regard to case) that no journal names: a set cut short before its journal,
// a replacement cut short. Needs the folder's lock. 0, or -1 with errno and
// *failed naming the file that could not take its place.
int host_finish_file_set(const std::string& journal, const std::vector<std::string>& names, std::string* failed);
// The same for the journal in the current folder, by its DOS name.
int dos_finish_file_set(const std::vector<std::string>& names, std::string* failed);
