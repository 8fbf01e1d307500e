// freedesktop desktop entries (.desktop files): the keys of the
// [Desktop Entry] group an application launcher needs. No global state.
#pragma once
#include <string>
#include <vector>

struct DesktopEntry {
  std::string file;
  std::string name;         // Name[ko], else Name, escapes undone
  std::string exec;         // Exec with its field codes removed
  std::string path;         // Path, the working folder, or ""
  std::string icon;         // Icon: a theme name or a full path
  bool terminal = false;    // Terminal=true
  bool application = true;  // Type=Application
  bool hidden = false;      // NoDisplay=true or Hidden=true
  std::vector<std::string> only_show_in, not_show_in;
};

// Parses the text of a desktop entry. false when it has no [Desktop Entry].
bool parse_desktop_entry(const std::string& text, DesktopEntry* entry);

// Exec with %f %F %u %U %i %c %k (and the deprecated %d %D %n %N %v %m)
// removed and %% made %.
std::string without_field_codes(const std::string& exec);

// Whether the entry is for the desktop the user runs: OnlyShowIn names one
// of desktops (XDG_CURRENT_DESKTOP, colon-separated), NotShowIn none.
bool shown_on_desktop(const DesktopEntry& entry, const std::string& desktops);
