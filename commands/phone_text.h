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

// vCard and CSV give names and numbers only, as entries to add.
std::string export_vcard(const PhoneBookImage& book);
bool import_vcard(const std::string& text, std::vector<PhoneEntry>* entries, ProblemList* problems);
std::string export_csv(const PhoneBookImage& book);
bool import_csv(const std::string& text, std::vector<PhoneEntry>* entries, ProblemList* problems);

// An entry from a UTF-8 name and an ASCII number; false with *problem when
// either is over 19 bytes or has what the book cannot hold.
bool make_phone_entry(const std::string& name, const std::string& number, PhoneEntry* entry, std::string* problem);
