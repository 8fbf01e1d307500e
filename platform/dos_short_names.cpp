// Short DOS names worked out from the sorted list of a folder's host names,
// so that neither the order a folder lists its entries in nor the machine
// changes them. No global state.
#include "platform/dos_short_names.h"

#include <dirent.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <set>

namespace {

// The characters a DOS name may hold besides letters and digits.
// The percent sign, the backquote and the tilde are left out of generated
// names: a batch line would take the first, and the tilde marks the number.
constexpr const char* DOS_PUNCTUATION = "!#$&'()-@^_{}";
constexpr size_t BASE_MAX = 8;
constexpr size_t EXTENSION_MAX = 3;
constexpr size_t HASH_DIGITS = 6;

char ascii_upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

std::string upper(std::string text) {
  for (char& c : text) c = ascii_upper(c);
  return text;
}

// The characters of text a DOS name may hold, in upper case; blanks, dots,
// Hangul and every other byte dropped.
std::string dos_characters(const std::string& text) {
  std::string kept;
  for (char c : text) {
    unsigned char u = static_cast<unsigned char>(c);
    bool letter_or_digit = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9');
    if (letter_or_digit || (u > ' ' && u < 0x7F && std::strchr(DOS_PUNCTUATION, c) != nullptr)) kept += ascii_upper(c);
  }
  return kept;
}

// FNV-1a over the name's bytes: the same on every machine.
uint32_t name_hash(const std::string& name) {
  uint32_t hash = 2166136261u;
  for (char c : name) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return hash;
}

// The base and extension a generated name is made of.
void name_parts(const std::string& host, std::string* base, std::string* extension) {
  size_t dot = host.find_last_of('.');
  // A leading dot (".profile") starts no extension.
  if (dot == 0 || dot == std::string::npos) dot = host.size();
  *base = dos_characters(host.substr(0, dot));
  *extension = dot < host.size() ? dos_characters(host.substr(dot + 1)).substr(0, EXTENSION_MAX) : "";
  if (base->empty()) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%08X", unsigned(name_hash(host)));
    *base = std::string(digits).substr(0, HASH_DIGITS);
  }
}

}  // namespace

bool dos_is_short_name(const std::string& name) {
  size_t dot = name.find('.');
  std::string base = name.substr(0, dot);
  std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1);
  if (base.empty() || base.size() > BASE_MAX || extension.size() > EXTENSION_MAX) return false;
  if (dot != std::string::npos && extension.empty()) return false;
  for (char c : base + extension) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u <= ' ' || u >= 0x7F || std::strchr("\"*+,./:;<=>?[\\]|", c) != nullptr) return false;
  }
  return true;
}

std::vector<DosShortName> dos_short_names(std::vector<std::string> host_names) {
  std::sort(host_names.begin(), host_names.end());
  host_names.erase(std::unique(host_names.begin(), host_names.end()), host_names.end());
  // Every 8.3 name is taken first, in every case, so no generated name shadows one.
  std::set<std::string> taken;
  for (const std::string& host : host_names)
    if (dos_is_short_name(host)) taken.insert(upper(host));
  std::vector<DosShortName> names;
  for (const std::string& host : host_names) {
    if (dos_is_short_name(host)) {
      names.push_back({host, host});
      continue;
    }
    std::string base, extension;
    name_parts(host, &base, &extension);
    std::string dos;
    for (unsigned number = 1;; ++number) {
      // Built by appending, which GCC 12 does not take for an overlapping copy.
      std::string tail = "~";
      tail += std::to_string(number);
      dos = base.substr(0, BASE_MAX - tail.size());
      dos += tail;
      if (!extension.empty()) {
        dos += '.';
        dos += extension;
      }
      if (taken.insert(dos).second) break;
    }
    names.push_back({host, dos});
  }
  return names;
}

std::vector<DosShortName> dos_folder_short_names(const std::string& folder) {
  std::vector<std::string> host_names;
  DIR* listing = opendir(folder.c_str());
  if (listing == nullptr) return {};
  while (const dirent* entry = readdir(listing)) {
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    host_names.push_back(entry->d_name);
  }
  closedir(listing);
  return dos_short_names(host_names);
}

std::string dos_short_name_in(const std::string& folder, const std::string& host_name) {
  if (dos_is_short_name(host_name)) return host_name;
  for (const DosShortName& name : dos_folder_short_names(folder))
    if (name.host == host_name) return name.dos;
  return host_name;
}
