// A desktop entry as mibo-menu import-desktop reads it: the keys, Exec
// unquoted into words with its field codes expanded, and the desktops it is
// shown on. Exec gives words or says why not, never both.
#include <string>
#include <vector>

#include "commands/desktop_entry.h"
#include "fuzz/fuzz_drive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  DesktopEntry entry;
  entry.file = "/usr/share/applications/fuzz.desktop";
  bool found = parse_desktop_entry(text, &entry);
  fuzz::expect(entry.exec_problem.empty() || entry.exec_words.empty(), "Exec gives words or a problem");
  fuzz::expect(found || entry.exec_words.empty() || text.find("[Desktop Entry]") != std::string::npos,
               "Exec comes only from a [Desktop Entry] group");
  for (const char* desktops : {"", "GNOME", "ubuntu:GNOME:KDE"}) shown_on_desktop(entry, desktops);
  // Exec read again from its own words joined with blanks: words without
  // blanks or quotes come back the same.
  bool plain = !entry.exec_words.empty();
  for (const std::string& word : entry.exec_words)
    plain = plain && !word.empty() && word.find_first_of(" \t\"%\\") == std::string::npos;
  if (plain) {
    std::vector<std::string> again;
    std::string problem;
    fuzz::expect(exec_words(entry.exec, entry, &again, &problem) && again == entry.exec_words,
                 "plain words read back as themselves");
  }
  return 0;
}
