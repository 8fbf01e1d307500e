// Reading desktop entries.
#include "commands/desktop_entry.h"

namespace {

// Strips blanks, tabs and carriage returns from both ends, so lines ending in CR LF read like
// those ending in LF.
std::string trimmed(const std::string& text) {
  size_t begin = text.find_first_not_of(" \t\r");
  // A text of blanks alone has no first character to keep; substr at npos would throw.
  if (begin == std::string::npos) return "";
  return text.substr(begin, text.find_last_not_of(" \t\r") - begin + 1);
}

// The string escapes \s \n \t \r \\ of a value.
std::string unescaped(const std::string& value) {
  std::string out;
  for (size_t i = 0; i < value.size(); i++) {
    // A backslash that ends the value has nothing to escape and stays as it is.
    if (value[i] != '\\' || i + 1 == value.size()) {
      out.push_back(value[i]);
      continue;
    }
    char c = value[++i];
    out.push_back(c == 's' ? ' ' : c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c);
  }
  return out;
}

// Empty items are dropped, so "GNOME;KDE;" gives two items and the closing separator adds none.
std::vector<std::string> split_list(const std::string& value, char separator) {
  std::vector<std::string> items;
  size_t start = 0;
  while (start < value.size()) {
    size_t end = value.find(separator, start);
    if (end == std::string::npos) end = value.size();
    if (end > start) items.push_back(value.substr(start, end - start));
    start = end + 1;
  }
  return items;
}

}  // namespace

// Only the keys found are set and the other fields keep what they held, so the caller hands in a
// fresh entry.
bool parse_desktop_entry(const std::string& text, DesktopEntry* entry) {
  bool in_group = false, found = false;
  std::string name, name_ko;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = trimmed(text.substr(start, end - start));
    start = end + 1;
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '[') {
      // A later group, such as one for an extra action, turns this off again, so its own Name and
      // Exec do not replace the application's.
      in_group = line == "[Desktop Entry]";
      found = found || in_group;
      continue;
    }
    size_t equals = line.find('=');
    if (!in_group || equals == std::string::npos) continue;
    // The split is at the first equals sign: "Exec=env A=1 app" gives the key Exec and the value
    // "env A=1 app".
    std::string key = trimmed(line.substr(0, equals)), value = trimmed(line.substr(equals + 1));
    // Name[ko] replaces what name_ko holds while Name[ko_KR] only fills it when empty, so Name[ko]
    // wins in either order.
    if (key == "Name")
      name = unescaped(value);
    else if (key == "Name[ko]" || key == "Name[ko_KR]")
      name_ko = name_ko.empty() || key == "Name[ko]" ? unescaped(value) : name_ko;
    else if (key == "Exec")
      entry->exec = without_field_codes(value);
    else if (key == "Path")
      entry->path = unescaped(value);
    else if (key == "Icon")
      entry->icon = unescaped(value);
    else if (key == "Terminal")
      entry->terminal = value == "true";
    else if (key == "Type")
      entry->application = value == "Application";
    else if ((key == "NoDisplay" || key == "Hidden") && value == "true")
      entry->hidden = true;
    else if (key == "OnlyShowIn")
      entry->only_show_in = split_list(value, ';');
    else if (key == "NotShowIn")
      entry->not_show_in = split_list(value, ';');
  }
  entry->name = name_ko.empty() ? name : name_ko;
  return found;
}

std::string without_field_codes(const std::string& exec) {
  std::string out;
  for (size_t i = 0; i < exec.size(); i++) {
    // A percent sign at the very end has no code letter after it and is kept.
    if (exec[i] != '%' || i + 1 == exec.size()) {
      out.push_back(exec[i]);
      continue;
    }
    char code = exec[++i];
    if (code == '%') out.push_back('%');
    // Every other field code (%f %F %u %U %i %c %k and the deprecated ones) goes.
  }
  // Blanks left where codes stood are folded into one.
  std::string folded;
  // "app %U --new" is "app  --new" at this point and comes out as "app --new"; a code at the end
  // leaves no blank behind.
  for (char c : out)
    if (!(c == ' ' && (folded.empty() || folded.back() == ' '))) folded.push_back(c);
  while (!folded.empty() && folded.back() == ' ') folded.pop_back();
  return folded;
}

// An empty OnlyShowIn sets no limit. With no desktops given, an entry with OnlyShowIn is not
// shown, while one with only NotShowIn is.
bool shown_on_desktop(const DesktopEntry& entry, const std::string& desktops) {
  std::vector<std::string> current = split_list(desktops, ':');
  auto names_current = [&](const std::vector<std::string>& list) {
    for (const std::string& name : list)
      for (const std::string& desktop : current)
        if (name == desktop) return true;
    return false;
  };
  if (!entry.only_show_in.empty() && !names_current(entry.only_show_in)) return false;
  return !names_current(entry.not_show_in);
}
