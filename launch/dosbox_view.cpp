// The view DOSBox mounts for one start: the drive holding the working
// directory remade as folders and links named by the short DOS names along
// the way (the working directory itself a link, so what the game writes
// lands in its own folder), and the discs linked under plain names for
// imgmount. Views of ended starts are taken away at the next start.
// No global state.
#include "launch/dosbox_view.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "settings/config.h"
#include "platform/dos.h"
#include "platform/dos_short_names.h"

namespace fs = std::filesystem;

namespace {

constexpr int FIRST_CD_LETTER = 'D' - 'A';
constexpr int DOSBOX_OWN_DRIVE = 'Z' - 'A';
constexpr const char* VIEW_PREFIX = "view-";

std::string lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return text;
}

bool has_extension(const std::string& name, const char* extension) {
  std::string low = lower(name);
  size_t size = std::strlen(extension);
  return low.size() > size && low.compare(low.size() - size, size, extension) == 0;
}

// The files a cue sheet names on its FILE lines ("FILE "Game 1.bin" BINARY").
std::vector<std::string> cue_files(const std::string& cue) {
  std::vector<std::string> files;
  std::ifstream in(cue, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || lower(line.substr(start, 5)) != "file ") continue;
    std::string rest = line.substr(start + 5);
    rest.erase(0, rest.find_first_not_of(" \t"));
    std::string name;
    if (!rest.empty() && rest[0] == '"') {
      size_t end = rest.find('"', 1);
      name = rest.substr(1, end == std::string::npos ? std::string::npos : end - 1);
    } else {
      name = rest.substr(0, rest.find_first_of(" \t"));
    }
    if (!name.empty()) files.push_back(name);
  }
  return files;
}

// The entry of folder that name stands for, the exact spelling first, then
// without regard to case, as a cue sheet made on DOS names it.
bool entry_in(const std::string& folder, const std::string& name, std::string* found) {
  std::error_code error;
  if (fs::exists(fs::path(folder) / name, error)) {
    *found = name;
    return true;
  }
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    std::string host = entry.path().filename().string();
    if (lower(host) == lower(name) && (found->empty() || host < *found)) *found = host;
  }
  return !found->empty();
}

// The views of DOSBox starts that have ended: view-PID with no process PID.
void take_away_ended_views(const std::string& parent) {
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(parent, error)) {
    std::string name = entry.path().filename().string();
    if (name.compare(0, std::strlen(VIEW_PREFIX), VIEW_PREFIX) != 0) continue;
    long pid = std::atol(name.c_str() + std::strlen(VIEW_PREFIX));
    if (pid > 0 && (kill(pid_t(pid), 0) == 0 || errno == EPERM)) continue;
    fs::remove_all(entry.path(), error);  // links are taken away, never followed
  }
}

// In view folder at, a link by DOS name to every entry of host folder
// from, but the one named next, which is left for the caller.
int link_entries(const std::string& from, const std::string& at, const std::string& next) {
  for (const DosShortName& name : dos_folder_short_names(from)) {
    if (name.host == next) continue;
    if (symlink((from + "/" + name.host).c_str(), (at + "/" + name.dos).c_str()) != 0) return -1;
  }
  return 0;
}

}  // namespace

std::string dosbox_view_folder() {
  const char* temporary = std::getenv("TMPDIR");
  std::string base = temporary != nullptr && temporary[0] == '/' ? temporary : "/tmp";
  return base + "/mibo-dosbox-" + std::to_string(getuid()) + "/" + VIEW_PREFIX + std::to_string(getpid());
}

bool dosbox_find_cd_images(const std::string& folder, DosboxView* view, std::string* problem) {
  std::vector<std::string> names;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    std::string name = entry.path().filename().string();
    if ((has_extension(name, ".iso") || has_extension(name, ".cue")) && entry.is_regular_file(error))
      names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    std::vector<std::pair<std::string, std::string>> tracks;
    if (has_extension(name, ".cue")) {
      for (const std::string& track : cue_files(folder + "/" + name)) {
        std::string found;
        if (track.find('/') != std::string::npos || track.find('\\') != std::string::npos ||
            !entry_in(folder, track, &found)) {
          *problem = "its CD image " + name + " names " + track + ", which is not beside it";
          return false;
        }
        tracks.emplace_back(track, found);
      }
      view->cue = true;
    }
    view->cd_images.push_back(folder + "/" + name);
    view->cd_tracks.push_back(tracks);
  }
  return true;
}

int dosbox_cd_letter(std::string* problem) {
  const char* setting = setting_text("MIBO_CD_DRIVE");
  if (setting != nullptr) return (setting[0] & ~0x20) - 'A';
  std::string root;
  for (int drive = FIRST_CD_LETTER; drive < DOSBOX_OWN_DRIVE; ++drive)
    if (!dos_drive_root(drive, &root)) return drive;
  *problem = "the drive map leaves no letter from D: to Y: for its CD; set cd_drive";
  return -1;
}

std::string dosbox_view_drive_folder(const DosboxView& view) { return view.folder + "/drive"; }

std::vector<std::string> dosbox_view_disc_names(const DosboxView& view) {
  std::vector<std::string> names;
  for (size_t i = 0; i < view.cd_images.size(); ++i)
    names.push_back(view.folder + "/cd" + std::to_string(i + 1) + "/" +
                    (has_extension(view.cd_images[i], ".cue") ? "DISC.CUE" : "DISC.ISO"));
  return names;
}

int dosbox_make_view(const DosboxView& view) {
  std::string parent = view.folder.substr(0, view.folder.find_last_of('/'));
  // The parent is the user's own, so nobody else can put links in the way.
  if (mkdir(parent.c_str(), 0700) != 0 && errno != EEXIST) return -1;
  struct stat info;
  if (lstat(parent.c_str(), &info) != 0) return -1;
  if (!S_ISDIR(info.st_mode) || info.st_uid != getuid() || (info.st_mode & 077) != 0) {
    errno = EACCES;
    return -1;
  }
  take_away_ended_views(parent);
  std::error_code error;
  fs::remove_all(view.folder, error);
  if (mkdir(view.folder.c_str(), 0700) != 0) return -1;

  if (view.drive >= 0) {
    std::string at = dosbox_view_drive_folder(view), from = view.root;
    if (mkdir(at.c_str(), 0700) != 0) return -1;
    for (size_t i = 0; i < view.host_path.size(); ++i) {
      bool last = i + 1 == view.host_path.size();
      if (link_entries(from, at, last ? std::string() : view.host_path[i]) != 0) return -1;
      from += "/" + view.host_path[i];
      at += "/" + view.dos_path[i];
      if (!last && mkdir(at.c_str(), 0700) != 0) return -1;
    }
  }
  std::vector<std::string> discs = dosbox_view_disc_names(view);
  for (size_t i = 0; i < discs.size(); ++i) {
    std::string folder = discs[i].substr(0, discs[i].find_last_of('/'));
    std::string source = view.cd_images[i].substr(0, view.cd_images[i].find_last_of('/'));
    if (mkdir(folder.c_str(), 0700) != 0 || symlink(view.cd_images[i].c_str(), discs[i].c_str()) != 0) return -1;
    for (const auto& [named, spelt] : view.cd_tracks[i])
      if (symlink((source + "/" + spelt).c_str(), (folder + "/" + named).c_str()) != 0) return -1;
  }
  return 0;
}
