// The phone book as text and the contacts of other programs: the book's own
// text (every byte of mibophon.dat, read back to the same bytes), vCard 3.0
// and 4.0 (FN and TEL) and CSV (name,number with a header line), all UTF-8.
// Described in docs/menu-text.md. No global state.
#pragma once
#include <string>
#include <vector>

#include "commands/problem_list.h"
#include "formats/phone_image.h"

std::string export_phone_text(const PhoneBookImage& book);
// The whole text or nothing: false with one "LINE: what is wrong" a problem.
bool import_phone_text(const std::string& text, PhoneBookImage* book, ProblemList* problems);

// How contacts are taken in, and what was said of them: a contact the book
// can hold in part (a long name, a fax number) goes in as it can or is
// skipped with a notice, and the rest of the file is taken all the same.
struct ContactImport {
  bool all_numbers = false;  // fax and pager numbers too
  ProblemList notices;       // "LINE: ..." for each entry cut or skipped
  std::vector<int> lines;    // the line each entry taken came from
  size_t skipped = 0;        // entries left out (a fax number, a long number)
  size_t cut = 0;            // names cut to fit
};

// vCard and CSV give names and numbers only, as entries to add. A name is
// composed (decomposed Hangul) before it is coded in Johab; the type label
// of a card's numbers is shortened, then left out, when the name would not
// fit with it; a name still too long is cut on a whole character, a number
// too long skips its entry; each with a notice in import (when given).
// false with the problems when the file has what no entry may hold.
std::string export_vcard(const PhoneBookImage& book);
bool import_vcard(const std::string& text, std::vector<PhoneEntry>* entries, ProblemList* problems,
                  ContactImport* import = nullptr);
std::string export_csv(const PhoneBookImage& book);
bool import_csv(const std::string& text, std::vector<PhoneEntry>* entries, ProblemList* problems,
                ContactImport* import = nullptr);

// An entry from a UTF-8 name and an ASCII number; false with *problem when
// either is over 19 bytes or has what the book cannot hold.
bool make_phone_entry(const std::string& name, const std::string& number, PhoneEntry* entry, std::string* problem);
