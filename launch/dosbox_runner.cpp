// The DOSBox runner: finds DOSBox, turns the drive map, the current drive and
// directory and the program with its command tail into the [autoexec] lines
// of a settings file made in memory for this one start (no text of the
// user's ever passes through a shell or DOSBox's own command line), and
// starts DOSBox with the user's settings before it. No global state.
#include "launch/dosbox_runner.h"

#include <errno.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "settings/config.h"
#include "platform/dos.h"
#include "platform/dos_short_names.h"
#include "platform/host/host.h"

namespace {

constexpr const char* DOSBOX_PROGRAM = "dosbox";        // looked up on PATH without dosbox_path
constexpr const char* FOLDER_SETTINGS = "dosbox.conf";  // in the item's working directory
constexpr int DRIVES = 26;
constexpr int DOSBOX_OWN_DRIVE = 'Z' - 'A';
constexpr size_t TAIL_MAX = 126;  // the bytes a DOS command tail holds
// The longest drive folder DOSBox 0.74 mounts: a longer one makes it abort
// with a buffer overflow as it mounts.
constexpr size_t ROOT_MAX = 238;

// The runner's settings, as the configuration file and the environment give
// them.
const char* setting(const char* variable) {
  const char* value = setting_text(variable);
  return value != nullptr && value[0] != 0 ? value : nullptr;
}

bool is_regular_file(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool is_directory(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A host path relative to the working folder made absolute, since DOSBox
// starts in the item's folder.
std::string absolute(const std::string& path) {
  if (path.empty() || path[0] == '/') return path;
  char folder[4096];
  if (getcwd(folder, sizeof folder) == nullptr) return path;
  return std::string(folder) + "/" + path;
}

// DOSBox: dosbox_path when set (a name without a slash looked up on PATH),
// else dosbox on PATH. false with *problem naming the package.
bool find_dosbox(std::string* dosbox, std::string* problem) {
  const char* given = setting("MIBO_DOSBOX_PATH");
  std::string name = given != nullptr ? given : DOSBOX_PROGRAM;
  std::string found;
  if (name.find('/') != std::string::npos) {
    if (is_regular_file(name) && access(name.c_str(), X_OK) == 0) found = absolute(name);
  } else {
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "";
    size_t start = 0;
    while (found.empty() && start <= folders.size()) {
      size_t end = folders.find(':', start);
      if (end == std::string::npos) end = folders.size();
      std::string candidate = (end > start ? folders.substr(start, end - start) : ".") + "/" + name;
      if (is_regular_file(candidate) && access(candidate.c_str(), X_OK) == 0) found = absolute(candidate);
      start = end + 1;
    }
  }
  if (found.empty()) {
    *problem = "DOSBox is not installed (" +
               (given != nullptr ? "dosbox_path " + name + " is not a program" : std::string("no dosbox on PATH")) +
               "): install the package " + DOSBOX_PACKAGE + " (apt install " + DOSBOX_PACKAGE + ") or set dosbox_path";
    return false;
  }
  *dosbox = found;
  return true;
}

// A full DOS name ("D:\\GAMES\\DOOM.EXE") split into its drive and components.
std::vector<std::string> components_of(const std::string& full_name) {
  std::vector<std::string> components;
  size_t start = 3;
  while (start < full_name.size()) {
    size_t end = full_name.find('\\', start);
    if (end == std::string::npos) end = full_name.size();
    components.push_back(full_name.substr(start, end - start));
    start = end + 1;
  }
  return components;
}

// A full DOS name whose drive DOSBox leaves to the map: not Z:. false with *problem.
bool on_a_drive_of_the_map(const std::string& full_name, const char* what, std::string* problem) {
  if (full_name.size() < 2 || full_name[0] - 'A' == DOSBOX_OWN_DRIVE) {
    *problem = std::string(what) + " " + full_name + " is on drive Z:, which is DOSBox's own; map it to another letter";
    return false;
  }
  return true;
}

// The program as DOSBox reaches it: where the view shows the working
// directory's path by DOS names, the rest of the way goes through links to
// the host's folders, where DOSBox sees the host's names, which must then be
// 8.3 themselves. false with *problem naming the first one that is not.
bool program_reachable(const std::string& host_name, const std::string& dos_name, const DosboxView& view,
                       std::string* problem) {
  std::vector<std::string> host = components_of(host_name), dos = components_of(dos_name);
  size_t shown = 0;  // the components the view shows by their DOS names
  if (view.drive == host_name[0] - 'A') {
    while (shown < host.size() && shown < view.host_path.size() && host[shown] == view.host_path[shown]) ++shown;
    if (shown < view.host_path.size()) ++shown;  // a link of the view, by its DOS name
  }
  for (size_t i = shown; i < host.size(); ++i) {
    if (host[i] != dos[i]) {
      *problem = "the program " + host_name + ": " + host[i] +
                 " is not a DOS name of 8.3 characters, which DOSBox needs below the working directory";
      return false;
    }
  }
  return true;
}

// Text for a line of the [autoexec], which DOSBox reads as a batch file: a
// percent sign is doubled to stay itself. false for a control character,
// which no batch line can hold.
bool batch_text(const std::string& text, std::string* line) {
  line->clear();
  for (char c : text) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < ' ' || u == 0x7F) return false;
    if (c == '%') *line += '%';
    *line += c;
  }
  return true;
}

// The lines that mount every drive of the map but Z:, each letter unmounted
// first since the first mount of a letter wins over later ones.
// The drive of the view is mounted on the view, and the CD's letter is left
// to the CD.
bool mount_lines(const DosboxView& view, std::string* lines, std::string* problem) {
  for (int drive = 0; drive < DRIVES; ++drive) {
    std::string root;
    if (drive == DOSBOX_OWN_DRIVE || drive == view.cd_drive || !dos_drive_root(drive, &root)) continue;
    bool viewed = drive == view.drive;  // the view is made only as DOSBox starts
    if (viewed) root = dosbox_view_drive_folder(view);
    char letter = char('A' + drive);
    std::string quoted;
    bool writable = batch_text(root, &quoted) && root.find('"') == std::string::npos;
    if (!writable || root.size() > ROOT_MAX || (!viewed && !is_directory(root))) {
      *problem = std::string("drive ") + letter + ": (" + root + ") cannot be mounted in DOSBox: " +
                 (!writable                ? "its folder's name holds a double quote or a control character"
                  : root.size() > ROOT_MAX ? "its folder's name is too long"
                                           : "its folder is not there");
      return false;
    }
    *lines += std::string("mount -u ") + letter + " >NUL\r\n";
    *lines += std::string("mount ") + letter + " \"" + quoted + "\"" + (drive < 2 ? " -t floppy" : "") + " >NUL\r\n";
  }
  return true;
}

// The line that puts the discs into the CD drive, after its letter is
// unmounted. false with *problem when the view's folder cannot be named there.
bool cd_lines(const DosboxView& view, std::string* lines, std::string* problem) {
  if (view.cd_images.empty()) return true;
  char letter = char('A' + view.cd_drive);
  std::string line = std::string("mount -u ") + letter + " >NUL\r\nimgmount " + letter;
  for (const std::string& disc : dosbox_view_disc_names(view)) {
    std::string quoted;
    if (!batch_text(disc, &quoted) || disc.find('"') != std::string::npos) {
      *problem = "the folder for its CD images (" + view.folder + ") holds a double quote or a control character";
      return false;
    }
    line += " \"" + quoted + "\"";
  }
  *lines += line + (view.cue ? " -t cdrom" : " -t iso") + " >NUL\r\n";
  return true;
}

// The discs of the game in its working directory and the letter they take.
// A game on the CD's own letter would not be there in DOSBox: false with
// *problem saying so.
bool plan_cd(const std::string& folder, const std::string& program_name, DosboxView* view, std::string* problem) {
  std::string host_folder;
  if (!dos_host_path(".", &host_folder) || !dosbox_find_cd_images(host_folder, view, problem)) return false;
  if (view->cd_images.empty()) return true;
  view->cd_drive = dosbox_cd_letter(problem);
  if (view->cd_drive < 0) return false;
  char letter = char('A' + view->cd_drive);
  for (const std::string* name : {&folder, &program_name}) {
    if ((*name)[0] == letter) {
      *problem = std::string("its CD image goes into drive ") + letter + ": (cd_drive), and the game lives on " +
                 letter + ": itself, which is then not mounted; set cd_drive to another letter";
      return false;
    }
  }
  return true;
}

// The program file: program itself, or without an extension NAME.COM then
// NAME.EXE, as DOS starts a program. Its full DOS name and host path.
bool find_program(const char* program, std::string* full_name, std::string* host) {
  std::string name = program != nullptr ? program : "";
  if (name.empty()) return false;
  size_t last = name.find_last_of("\\/:");
  bool has_extension = name.find('.', last == std::string::npos ? 0 : last + 1) != std::string::npos;
  std::vector<std::string> candidates{name};
  if (!has_extension) candidates = {name, name + ".COM", name + ".EXE"};
  for (const std::string& candidate : candidates) {
    std::string path;
    if (dos_host_path(candidate.c_str(), &path) && is_regular_file(path) &&
        dos_short_full_name(candidate.c_str(), full_name)) {
      *host = path;
      return true;
    }
  }
  return false;
}

// A redirection sign outside double quotes, which DOSBox's shell would act on
// where the menu on the PC hands it to the program as text.
bool redirects(const std::string& tail) {
  bool quoted = false;
  for (char c : tail) {
    if (c == '"') quoted = !quoted;
    if (!quoted && (c == '<' || c == '>' || c == '|')) return true;
  }
  return false;
}

// The user's DOSBox settings in the order DOSBox applies them: its own file in
// the home folder, dosbox_conf, then the item folder's dosbox.conf when
// dosbox_conf_per_folder is on.
bool settings_files(std::vector<std::string>* arguments, std::string* problem) {
  arguments->push_back("-userconf");
  if (const char* global = setting("MIBO_DOSBOX_CONF")) {
    if (!is_regular_file(global) || access(global, R_OK) != 0) {
      *problem = std::string("dosbox_conf ") + global + " is not a file that can be read";
      return false;
    }
    arguments->insert(arguments->end(), {"-conf", absolute(global)});
  }
  std::string folder_settings;
  if (setting_flag("MIBO_DOSBOX_CONF_PER_FOLDER", false) && dos_host_path(FOLDER_SETTINGS, &folder_settings) &&
      is_regular_file(folder_settings))
    arguments->insert(arguments->end(), {"-conf", absolute(folder_settings)});
  return true;
}

void report(const char* program, const std::string& problem) {
  std::fprintf(stderr, "%s: cannot start %s in DOSBox: %s\n", program_invocation_short_name,
               program != nullptr ? program : "", problem.c_str());
}

}  // namespace

bool dosbox_takes(const char* program) {
  std::string full_name, host;
  return find_program(program, &full_name, &host) && !dos_is_host_executable(host);
}

bool dosbox_plan(const char* program, const char* tail, bool batch, DosboxStart* start, std::string* problem) {
  DosboxStart plan;
  if (!find_dosbox(&plan.dosbox, problem)) return false;

  std::string program_name, host, folder, host_folder_name, host_program_name;
  if (!find_program(program, &program_name, &host)) {
    *problem = "the program is not there";
    return false;
  }
  if (!dos_short_full_name(".", &folder) || !dos_full_name(".", &host_folder_name) ||
      !dos_full_name(program_name.c_str(), &host_program_name)) {
    *problem = "the working directory is not there";
    return false;
  }
  if (!on_a_drive_of_the_map(folder, "the working directory", problem) ||
      !on_a_drive_of_the_map(program_name, "the program", problem))
    return false;
  // A working directory with names that are not 8.3 on its way is shown to
  // DOSBox through a view named by its DOS names.
  DosboxView& view = plan.view;
  view.folder = dosbox_view_folder();
  if (folder != host_folder_name) {
    view.drive = folder[0] - 'A';
    dos_drive_root(view.drive, &view.root);
    view.host_path = components_of(host_folder_name);
    view.dos_path = components_of(folder);
  }
  if (!program_reachable(host_program_name, program_name, view, problem) ||
      !plan_cd(folder, program_name, &view, problem))
    return false;

  std::string options = tail != nullptr ? tail : "";
  std::string options_line;
  if (options.size() > TAIL_MAX || !batch_text(options, &options_line)) {
    *problem = "its options are longer than the 126 bytes of a DOS command tail or hold a control character";
    return false;
  }
  if (!batch && redirects(options)) {
    *problem = "its options hold <, > or | outside double quotes, which DOSBox would take as a redirection";
    return false;
  }

  std::string lines = "@echo off\r\n";
  if (!mount_lines(view, &lines, problem) || !cd_lines(view, &lines, problem)) return false;
  // DOS names may hold a percent sign, and 8.3 names no control character.
  std::string folder_line, program_line;
  batch_text(folder, &folder_line);
  batch_text(program_name, &program_line);
  lines += folder_line.substr(0, 2) + "\r\n";
  lines += "cd " + folder_line.substr(2) + "\r\n";
  std::string command = (batch ? "call " : "") + program_line;
  if (!options_line.empty()) command += " " + options_line;
  lines += command + "\r\n";
  lines += "exit\r\n";
  plan.autoexec = lines;

  if (!settings_files(&plan.arguments, problem)) return false;
  if (window_host_fullscreen()) plan.arguments.push_back("-fullscreen");  // as the menu was
  *start = plan;
  return true;
}

int dosbox_check(const char* program, const char* tail, bool batch) {
  DosboxStart start;
  std::string problem;
  if (dosbox_plan(program, tail, batch, &start, &problem)) return 0;
  report(program, problem);
  return -1;
}

int dosbox_exec(const char* program, const char* tail, bool batch) {
  DosboxStart start;
  std::string problem;
  if (!dosbox_plan(program, tail, batch, &start, &problem)) {
    report(program, problem);
    return -1;
  }
  if ((start.view.drive >= 0 || !start.view.cd_images.empty()) && dosbox_make_view(start.view) != 0) {
    report(program,
           "the view of its folders for DOSBox cannot be made in " + start.view.folder + ": " + std::strerror(errno));
    return -1;
  }
  // The settings for this start live in memory, handed to DOSBox as an open
  // file that it inherits, so no file is left behind when it ends.
  std::string text = "# Made by the menu for one start: drives, directory, program.\n[autoexec]\n" + start.autoexec;
  int fd = memfd_create("mibo-dosbox.conf", 0);
  if (fd < 0 || write(fd, text.data(), text.size()) != ssize_t(text.size())) {
    report(program, std::string("its settings cannot be made: ") + std::strerror(errno));
    if (fd >= 0) close(fd);
    return -1;
  }
  std::vector<std::string> words{start.dosbox};
  words.insert(words.end(), start.arguments.begin(), start.arguments.end());
  words.insert(words.end(), {"-conf", "/dev/fd/" + std::to_string(fd)});
  dos_exec_host_program(start.dosbox.c_str(), words);
  report(program, std::string("DOSBox did not start: ") + std::strerror(errno));
  close(fd);
  return -1;
}
