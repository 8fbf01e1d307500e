// Reading the Hanja dictionary: "syllable:hanja:meaning" lines in UTF-8,
// '#' lines comments. Only entries of one Hangul syllable and one Hanja that
// Johab holds are kept, by syllable, as Johab. Owns the loaded entries.
#include "widgets/hanja_dictionary.h"

#include <map>
#include <string_view>

#include "hangul/johab.h"
#include "hangul/johab_symbols.h"
#include "hangul/utf8_reader.h"
#include "platform/host_file.h"
#include "settings/config.h"

namespace {

constexpr long DICTIONARY_MAX_BYTES = 64L << 20;  // hanja.txt is 6 MB

struct HanjaDictionary {
  bool loaded;  // read (or found missing) once
  bool present;
  std::map<uint16_t, std::vector<HanjaCandidate>> by_syllable;
};
HanjaDictionary dictionary = {false, false, {}};

// The one character of text, 0 unless it is exactly one.
long only_code_point(std::string_view text) {
  size_t at = 0;
  const long cp = text.empty() ? -1 : next_code_point(text, &at);
  return at == text.size() && cp > 0 ? cp : 0;
}

// A meaning in Johab, what it cannot hold left out.
std::string johab_meaning(std::string_view utf8) {
  std::string out;
  for (size_t at = 0; at < utf8.size();) {
    const long cp = next_code_point(utf8, &at);
    if (cp >= 0x20 && cp <= 0x7E) {
      out += char(cp);
    } else if (const uint16_t code = cp > 0x7E ? johab_code_of(char32_t(cp)) : 0) {
      out += char(code >> 8);
      out += char(code & 0xFF);
    }
  }
  return out;
}

void add_line(std::string_view line) {
  const size_t first = line.find(':');
  const size_t second = first == std::string_view::npos ? first : line.find(':', first + 1);
  if (second == std::string_view::npos || line[0] == '#') return;
  const long syllable_cp = only_code_point(line.substr(0, first));
  const long hanja_cp = only_code_point(line.substr(first + 1, second - first - 1));
  if (syllable_cp < 0xAC00 || syllable_cp > 0xD7A3 || hanja_cp <= 0 || hanja_cp > 0xFFFF) return;
  const uint16_t hanja = johab_of_symbol(char32_t(hanja_cp));
  if (!johab_is_hanja(hanja)) return;
  const uint16_t syllable = johab_code_of(char32_t(syllable_cp));
  dictionary.by_syllable[syllable].push_back({hanja, johab_meaning(line.substr(second + 1))});
}

void load() {
  dictionary.loaded = true;
  const char* path = setting_text("MIBO_HANJA_DICTIONARY");
  std::string text;
  if (host_read_text(path ? path : "/usr/share/libhangul/hanja/hanja.txt", &text, DICTIONARY_MAX_BYTES) != 0) return;
  dictionary.present = true;
  std::string_view all = text;
  for (size_t start = 0; start < all.size();) {
    size_t end = all.find('\n', start);
    if (end == std::string_view::npos) end = all.size();
    std::string_view line = all.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty()) add_line(line);
    start = end + 1;
  }
}

}  // namespace

bool hanja_candidates(uint16_t syllable, std::vector<HanjaCandidate>* candidates) {
  if (!dictionary.loaded) load();
  candidates->clear();
  if (!dictionary.present) return false;
  auto found = dictionary.by_syllable.find(syllable);
  if (found != dictionary.by_syllable.end()) *candidates = found->second;
  return true;
}

void hanja_dictionary_forget() { dictionary = {false, false, {}}; }
