// freedesktop desktop entries (.desktop files): the keys of the
// [Desktop Entry] group an application launcher needs. No global state.
#pragma once
#include <string>
#include <vector>

struct DesktopEntry {
  std::string file;
  std::string name;                     // Name[ko], else Name, escapes undone
  std::string exec;                     // Exec's words joined by blanks, for messages
  std::vector<std::string> exec_words;  // Exec unquoted, its field codes expanded
  std::string exec_problem;             // why Exec could not be read, or ""
  std::string path;                     // Path, the working folder, or ""
  std::string icon;                     // Icon: a theme name or a full path
  bool terminal = false;                // Terminal=true
  bool application = true;              // Type=Application
  bool hidden = false;                  // NoDisplay=true or Hidden=true
  std::vector<std::string> only_show_in, not_show_in;
};

// Parses the text of a desktop entry. false when it has no [Desktop Entry].
bool parse_desktop_entry(const std::string& text, DesktopEntry* entry);

// Exec (its string escapes undone) as the words of a command, as the Desktop
// Entry Specification reads it: blanks separate words; a word in double
// quotes keeps its blanks and takes \" \` \$ \\ as the character. Outside
// quotes the field codes are expanded: %i to --icon and the icon (nothing
// without one), %c to the name, %k to the entry's file, %% to %; the file and
// URL codes %f %F %u %U and the deprecated ones are dropped. false with
// *problem for an unclosed quote or a bad escape.
bool exec_words(const std::string& exec, const DesktopEntry& entry, std::vector<std::string>* words,
                std::string* problem);

// Whether the entry is for the desktop the user runs: OnlyShowIn names one
// of desktops (XDG_CURRENT_DESKTOP, colon-separated), NotShowIn none.
bool shown_on_desktop(const DesktopEntry& entry, const std::string& desktops);
