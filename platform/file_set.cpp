// The journal of a set of files replaced as one edit: the new files are
// written beside their targets first, the journal that names them is put in
// place whole, and only then are they renamed; finishing a journal again
// after a kill renames what is left. No state.
#include "platform/file_set.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "platform/dos.h"

namespace {

// The journal: its first line, then target and new file for each part, each
// ended by a zero byte, then its last line. Written whole by one replacement,
// so it is there whole or not at all; the last line makes sure.
constexpr char JOURNAL_START[] = "mibo file set\n";
constexpr char JOURNAL_END[] = "end\n";
// A journal longer than this is something else in its place.
constexpr off_t JOURNAL_MAX_BYTES = 64 * 1024;
// The random tail mkostemp gives a staged name.
constexpr size_t STAGED_TAIL = 6;

struct JournalPart {
  std::string target, staged;
};

std::string folder_of(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// staged is the name host_stage_file gives a new file of target.
bool is_staged_name_of(const std::string& staged, const std::string& target) {
  std::string prefix = target + STAGED_SUFFIX;
  return staged.size() == prefix.size() + STAGED_TAIL && staged.compare(0, prefix.size(), prefix) == 0 &&
         staged.find('/', prefix.size()) == std::string::npos;
}

// The journal's bytes; false with errno for a journal that cannot be read
// (ENOENT when there is none). Opened without blocking: only a regular file.
bool read_journal(const std::string& journal, std::string* bytes) {
  int fd = open(journal.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return false;
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > JOURNAL_MAX_BYTES) {
    int error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    close(fd);
    errno = error;
    return false;
  }
  bytes->assign(size_t(info.st_size), 0);
  size_t got = 0;
  while (got < bytes->size()) {
    ssize_t n = read(fd, bytes->data() + got, bytes->size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += size_t(n);
  }
  close(fd);
  bytes->resize(got);
  return true;
}

// A file of the journal's folder is named there by its name alone, so that a
// folder moved after a kill still finds its set; others by their whole path.
std::string name_in_journal(const std::string& journal, const std::string& path) {
  std::string folder = folder_of(journal);
  return folder_of(path) == folder && path.size() > folder.size() + 1 ? path.substr(folder.size() + 1) : path;
}

std::string path_from_journal(const std::string& journal, const std::string& name) {
  return name.find('/') == std::string::npos ? folder_of(journal) + "/" + name : name;
}

// The parts a whole journal names; false for one that is not whole.
bool parse_journal(const std::string& journal, const std::string& bytes, std::vector<JournalPart>* parts) {
  size_t start = sizeof JOURNAL_START - 1, end = sizeof JOURNAL_END - 1;
  if (bytes.size() < start + end || bytes.compare(0, start, JOURNAL_START) != 0 ||
      bytes.compare(bytes.size() - end, end, JOURNAL_END) != 0)
    return false;
  size_t at = start, stop = bytes.size() - end;
  while (at < stop) {
    size_t first = bytes.find('\0', at);
    if (first == std::string::npos || first >= stop) return false;
    size_t second = bytes.find('\0', first + 1);
    if (second == std::string::npos || second >= stop) return false;
    JournalPart part{path_from_journal(journal, bytes.substr(at, first - at)),
                     path_from_journal(journal, bytes.substr(first + 1, second - first - 1))};
    if (!is_staged_name_of(part.staged, part.target)) return false;
    parts->push_back(part);
    at = second + 1;
  }
  return true;
}

// Removes the new files of the journal's folder that no journal names: what
// a replacement or a set cut short before its journal left. Only names of
// the form NAME.new-XXXXXX, the way host_stage_file makes them, of the data
// files named and of the journal: nothing else of the folder is touched.
void remove_stray_new_files(const std::string& folder, std::vector<std::string> names) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return;
  names.push_back(FILE_SET_JOURNAL_NAME);
  size_t suffix = strlen(STAGED_SUFFIX);
  while (struct dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    size_t at = name.rfind(STAGED_SUFFIX);
    if (at == std::string::npos || at == 0 || name.size() != at + suffix + STAGED_TAIL) continue;
    std::string base = name.substr(0, at);
    bool ours = false;
    for (const std::string& data_file : names) ours = ours || strcasecmp(base.c_str(), data_file.c_str()) == 0;
    if (!ours) continue;
    std::string path = folder + "/" + name;
    struct stat info;
    if (lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) unlink(path.c_str());
  }
  closedir(dir);
}

// Puts every part the journal names in place, then removes the journal.
int finish_parts(const std::string& journal, const std::vector<JournalPart>& parts, std::string* failed) {
  for (const JournalPart& part : parts) {
    struct stat info;
    if (lstat(part.staged.c_str(), &info) != 0) continue;  // in place already
    if (rename(part.staged.c_str(), part.target.c_str()) != 0) {
      *failed = part.target;
      return -1;
    }
  }
  for (const JournalPart& part : parts) host_flush_folder_of(part.target);
  if (unlink(journal.c_str()) != 0 && errno != ENOENT) {
    *failed = journal;
    return -1;
  }
  host_flush_folder_of(journal);
  return 0;
}

}  // namespace

int host_finish_file_set(const std::string& journal, const std::vector<std::string>& names, std::string* failed) {
  std::string bytes;
  if (!read_journal(journal, &bytes)) {
    if (errno != ENOENT) {
      *failed = journal;
      return -1;
    }
  } else {
    std::vector<JournalPart> parts;
    // A journal that is not whole was never put in place by a set: its new
    // files go with the stray ones, and the old files stay.
    if (parse_journal(journal, bytes, &parts) && finish_parts(journal, parts, failed) != 0) return -1;
    if (unlink(journal.c_str()) != 0 && errno != ENOENT) {
      *failed = journal;
      return -1;
    }
  }
  remove_stray_new_files(folder_of(journal), names);
  return 0;
}

int dos_finish_file_set(const std::vector<std::string>& names, std::string* failed) {
  std::string journal;
  if (!dos_host_path(FILE_SET_JOURNAL_NAME, &journal)) {
    *failed = FILE_SET_JOURNAL_NAME;
    errno = ENOENT;
    return -1;
  }
  return host_finish_file_set(journal, names, failed);
}

FileSetResult host_replace_file_set(const std::string& journal, const std::vector<FileSetPart>& parts,
                                    std::string* failed) {
  if (parts.empty()) return FileSetResult::done;
  // One file is one whole replacement: no journal to keep it with others.
  if (parts.size() == 1) {
    if (host_replace_file(parts[0].file, parts[0].data, parts[0].size) == 0) return FileSetResult::done;
    *failed = parts[0].file;
    return FileSetResult::nothing_done;
  }
  std::vector<JournalPart> staged;
  auto undo = [&staged]() {
    int error = errno;
    for (const JournalPart& part : staged) unlink(part.staged.c_str());
    errno = error;
    return FileSetResult::nothing_done;
  };
  for (const FileSetPart& part : parts) {
    JournalPart written;
    if (host_stage_file(part.file, part.data, part.size, &written.target, &written.staged) != 0) {
      *failed = part.file;
      return undo();
    }
    staged.push_back(written);
  }
  std::string bytes = JOURNAL_START;
  for (const JournalPart& part : staged) {
    // The new files' names reach the disk before the journal that names them.
    host_flush_folder_of(part.staged);
    bytes += name_in_journal(journal, part.target) + '\0' + name_in_journal(journal, part.staged) + '\0';
  }
  bytes += JOURNAL_END;
  if (host_replace_file(journal, bytes.data(), bytes.size()) != 0) {
    *failed = journal;
    return undo();
  }
  // From here on the set is made: what a failure leaves, the next start finishes.
  return finish_parts(journal, staged, failed) == 0 ? FileSetResult::done : FileSetResult::unfinished;
}

FileSetResult dos_replace_file_set(const std::vector<DosFileSetPart>& parts, std::string* failed) {
  std::vector<FileSetPart> host_parts;
  for (const DosFileSetPart& part : parts) {
    std::string host;
    if (!dos_host_path(part.name, &host)) {
      *failed = part.name;
      errno = ENOENT;
      return FileSetResult::nothing_done;
    }
    host_parts.push_back({host, part.data, part.size});
  }
  if (parts.empty()) return FileSetResult::done;
  std::string journal = folder_of(host_parts[0].file) + "/" + FILE_SET_JOURNAL_NAME, failed_host;
  FileSetResult result = host_replace_file_set(journal, host_parts, &failed_host);
  if (result == FileSetResult::done) return result;
  int error = errno;
  // The journal's DOS name is the first part's with its last name replaced.
  std::string first = parts[0].name;
  size_t base = first.find_last_of("\\/:");
  *failed = (base == std::string::npos ? "" : first.substr(0, base + 1)) + FILE_SET_JOURNAL_NAME;
  // A part fails by its own path, or by the file its link leads to.
  struct stat failed_info {};
  bool failed_exists = stat(failed_host.c_str(), &failed_info) == 0;
  for (size_t i = 0; i < parts.size(); ++i) {
    struct stat info {};
    if (host_parts[i].file == failed_host ||
        (failed_host != journal && failed_exists && stat(host_parts[i].file.c_str(), &info) == 0 &&
         info.st_dev == failed_info.st_dev && info.st_ino == failed_info.st_ino))
      *failed = parts[i].name;
  }
  errno = error;
  return result;
}
