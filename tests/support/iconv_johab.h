// A UTF-8 text in Johab as glibc's iconv gives it, the tests' independent
// oracle of the Johab bytes. What iconv cannot convert is left out.
#pragma once
#include <iconv.h>

#include <string>

inline std::string iconv_johab(const std::string& utf8) {
  iconv_t cd = iconv_open("JOHAB", "UTF-8");
  std::string out(utf8.size() * 2 + 2, '\0');
  char* in = const_cast<char*>(utf8.data());
  char* o = out.data();
  size_t il = utf8.size(), ol = out.size();
  iconv(cd, &in, &il, &o, &ol);
  iconv_close(cd);
  out.resize(out.size() - ol);
  return out;
}
