// Reading desktop entries.
#include "commands/desktop_entry.h"

namespace {

// Text of blanks alone gives "", as substr would throw on the npos that find_first_not_of returns.
// Dropping \r lets a header line of a CR LF file still match [Desktop Entry].
std::string trimmed(const std::string& text) {
  size_t begin = text.find_first_not_of(" \t\r");
  if (begin == std::string::npos) return "";
  return text.substr(begin, text.find_last_not_of(" \t\r") - begin + 1);
}

// The string escapes \s \n \t \r \\ of a value undone.
std::string unescaped(const std::string& value) {
  std::string out;
  for (size_t i = 0; i < value.size(); i++) {
    // A backslash that ends the value has nothing to escape and stays as it is.
    if (value[i] != '\\' || i + 1 == value.size()) {
      out.push_back(value[i]);
      continue;
    }
    char c = value[++i];
    // Another backslash stays for the rule that reads the value next (Exec's quoting).
    if (std::string("sntr\\").find(c) == std::string::npos) out.push_back('\\');
    out.push_back(c == 's' ? ' ' : c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c);
  }
  return out;
}

// Empty items are dropped, so "GNOME;;KDE;" gives GNOME and KDE, and an empty value gives an empty
// list.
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

// The result tells only whether the group header was seen, not whether Name or Exec were.
// entry->file must be set before the call, since %k in Exec expands to it. Keys that are absent
// leave path, icon and the flags as the caller had them.
bool parse_desktop_entry(const std::string& text, DesktopEntry* entry) {
  bool in_group = false, found = false;
  std::string name, name_ko, exec;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = trimmed(text.substr(start, end - start));
    start = end + 1;
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '[') {
      // Any other header ends the group, so the Name and Exec of a later action group do not
      // replace the entry's own.
      in_group = line == "[Desktop Entry]";
      found = found || in_group;
      continue;
    }
    size_t equals = line.find('=');
    if (!in_group || equals == std::string::npos) continue;
    // Only the first = separates: "Exec=env A=b x" has the value "env A=b x". Trimming comes
    // before the escapes are undone, so a blank written as \s at the end survives.
    std::string key = trimmed(line.substr(0, equals)), value = trimmed(line.substr(equals + 1));
    // Name[ko] wins over Name[ko_KR] in either order, because the latter is taken only while
    // name_ko is empty.
    if (key == "Name")
      name = unescaped(value);
    else if (key == "Name[ko]" || key == "Name[ko_KR]")
      name_ko = name_ko.empty() || key == "Name[ko]" ? unescaped(value) : name_ko;
    else if (key == "Exec")
      exec = unescaped(value);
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
  // The field codes name the name and the icon, known only now.
  entry->exec_words.clear();
  entry->exec_problem.clear();
  // A failed read can leave the words before the fault in the list; they are cleared so that no
  // half command is started.
  if (!exec.empty() && !exec_words(exec, *entry, &entry->exec_words, &entry->exec_problem)) entry->exec_words.clear();
  entry->exec.clear();
  for (const std::string& word : entry->exec_words) entry->exec += (entry->exec.empty() ? "" : " ") + word;
  return found;
}

namespace {

// One unquoted word with its field codes expanded; the codes that stand for
// no argument or for files go. %i alone is two words.
void expand_field_codes(const std::string& word, const DesktopEntry& entry, std::vector<std::string>* words) {
  if (word == "%i") {
    if (!entry.icon.empty()) words->insert(words->end(), {"--icon", entry.icon});
    return;
  }
  std::string out;
  // Tells a word emptied by a dropped code from one that is empty by itself: "%f" gives no word,
  // "--file=%f" gives "--file=", and "%c" with an empty name gives an empty word.
  bool dropped = false;
  for (size_t i = 0; i < word.size(); i++) {
    if (word[i] != '%' || i + 1 == word.size()) {
      out.push_back(word[i]);
      continue;
    }
    char code = word[++i];
    // Expanded text is not scanned again or split, so a name with blanks or a % stays inside this
    // one word.
    if (code == '%')
      out.push_back('%');
    else if (code == 'c')
      out += entry.name;
    else if (code == 'k')
      out += entry.file;
    else
      dropped = true;
  }
  // A word that was only a code for files gives no empty argument.
  if (!out.empty() || !dropped) words->push_back(out);
}

}  // namespace

bool exec_words(const std::string& exec, const DesktopEntry& entry, std::vector<std::string>* words,
                std::string* problem) {
  // *problem is written only on failure, so the caller clears it first.
  words->clear();
  size_t i = 0;
  while (i < exec.size()) {
    if (exec[i] == ' ' || exec[i] == '\t') {
      i++;
      continue;
    }
    std::string word;
    // A quote counts only at the start of a word; in a"b it is an ordinary character.
    bool quoted = exec[i] == '"';
    if (quoted) {
      for (i++; i < exec.size() && exec[i] != '"'; i++) {
        if (exec[i] == '\\') {
          if (i + 1 == exec.size() || std::string("\"`$\\").find(exec[i + 1]) == std::string::npos) {
            *problem = "Exec has a backslash before no \" ` $ or \\ inside quotes";
            return false;
          }
          // Steps onto the escaped character, so that an escaped quote is stored and does not end
          // the word.
          i++;
        }
        word.push_back(exec[i]);
      }
      if (i == exec.size()) {
        *problem = "Exec has a quote that is not closed";
        return false;
      }
      i++;
      // Quoted words skip the field codes: "%f" in quotes stays %f, and "" gives an empty
      // argument.
      words->push_back(word);
    } else {
      while (i < exec.size() && exec[i] != ' ' && exec[i] != '\t') word.push_back(exec[i++]);
      expand_field_codes(word, entry, words);
    }
  }
  return true;
}

// With desktops empty, an entry that has OnlyShowIn is not shown and NotShowIn excludes nothing.
// Names must match exactly, case included.
bool shown_on_desktop(const DesktopEntry& entry, const std::string& desktops) {
  std::vector<std::string> current = split_list(desktops, ':');
  auto names_current = [&](const std::vector<std::string>& list) {
    for (const std::string& name : list)
      for (const std::string& desktop : current)
        if (name == desktop) return true;
    return false;
  };
  if (!entry.only_show_in.empty() && !names_current(entry.only_show_in)) return false;
  // NotShowIn decides last, so a desktop named in both lists does not show the entry.
  return !names_current(entry.not_show_in);
}
