// Texts converted by glibc's iconv, the tests' independent oracle of the
// Johab bytes: iconv_johab (a UTF-8 text in Johab, what iconv cannot
// convert left out) and iconv_convert (between any two encodings).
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

// in from one encoding to another; "<iconv failed>" for a text iconv cannot
// convert whole, "<no iconv>" when it knows one of the encodings not.
inline std::string iconv_convert(const char* from, const char* to, const std::string& in) {
  iconv_t cd = iconv_open(to, from);
  if (cd == iconv_t(-1)) return "<no iconv>";
  std::string out(in.size() * 4 + 4, '\0');
  char* inp = const_cast<char*>(in.data());
  char* outp = out.data();
  size_t inleft = in.size(), outleft = out.size();
  size_t r = iconv(cd, &inp, &inleft, &outp, &outleft);
  iconv_close(cd);
  if (r == size_t(-1)) return "<iconv failed>";
  out.resize(out.size() - outleft);
  return out;
}
