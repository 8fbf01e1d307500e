// mibo-phone: the dialer's phone book of a mibo PC from the command line.
// Lists, adds and removes entries, writes the book out and reads it in as the
// book's own text, vCard or CSV.
//   mibo-phone [--menu-dir FOLDER] COMMAND ...     (mibo-phone --help)
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "commands/command_kit.h"
#include "commands/field_text.h"
#include "commands/phone_text.h"
#include "formats/phone_image.h"
#include "formats/text_code.h"
#include "platform/state_file.h"

namespace {

// Runs one command on a dialer phone book held in a single file. main settles the folder, takes
// the lock, reads the whole book into a Book and passes it to one command function, which returns
// the exit status. Commands that change the book edit the image in memory and write it back
// through save_book, while listing and exporting only turn it into text. The call log is a
// separate file, so its command is run before any folder or lock is looked for. Messages about a
// problem are given where it is found, and callers only pass the status on.
const char* const HELP =
    "usage: mibo-phone [--menu-dir FOLDER] COMMAND [ARGUMENTS]\n"
    "\n"
    "The dialer's phone book (mibophon.dat in the menu's folder) from the command\n"
    "line. Entries are numbered from 1 in the book's order, by name as the dialer\n"
    "sorts them.\n"
    "\n"
    "commands:\n"
    "  list                        every entry: number, name, telephone number (UTF-8)\n"
    "  add NAME NUMBER             adds an entry\n"
    "  remove N                    removes entry N; the book keeps no gap\n"
    "  export [--format F] [FILE]  writes the book (standard output without FILE)\n"
    "  import [--format F] [--all-numbers] FILE\n"
    "                              the book's own text replaces the book; vCard\n"
    "                              and CSV add their entries to it, skipping an\n"
    "                              entry the book has already (same name and\n"
    "                              number) and fax and pager numbers (unless\n"
    "                              --all-numbers); a long name is cut, a long\n"
    "                              number skips its entry, each with a notice\n"
    "  log                         the dialer's calls: local time, name, number,\n"
    "                              what was dialed, the modem's answer (tabs between)\n"
    "\n"
    "formats, by the file's extension or --format:\n"
    "  txt   the book's own text: every byte of mibophon.dat, read back the same\n"
    "  vcf   vCard 3.0 or 4.0: FN and TEL; a card with several numbers gives one\n"
    "        entry per number, its name followed by the number's type\n"
    "  csv   name,number with a header line, UTF-8\n"
    "  vCard and CSV carry names and numbers only. Standard output is txt.\n"
    "\n" COMMAND_OPTIONS_HELP
    "Limits: 1560 entries; names and numbers of 19 bytes (a Hangul syllable takes\n"
    "2); numbers in ASCII. A file with what no entry may hold (a character Johab\n"
    "lacks, a control byte) is refused whole. Nothing is written while a Menu\n"
    "program runs on the folder (it holds mibo.lck there); another mibo-menu or\n"
    "mibo-phone changing the folder's files is waited for, 10 seconds at most.\n"
    "\n"
    "exit status: 0 done, 1 a problem (each said on standard error), 64 bad usage,\n"
    "78 a bad setting in mibo.conf or the environment.\n"
    "The text formats: docs/menu-text.md (installed in share/doc/mibo/docs).\n";

// The image is the whole book in memory; an edit to it reaches the disk only through save_book.
// The file path is built from the folder in main, and both stay unchanged afterwards.
struct Book {
  std::string folder;
  std::string file;
  PhoneBookImage image;
};

bool save_book(Book* book) {
  // The order the dialer keeps; a stable sort leaves a sorted book as it is.
  std::stable_sort(book->image.entries.begin(), book->image.entries.end(), phone_name_before);
  // The bytes are made after the sort, so the file holds the order that the entry numbers are
  // counted in. An index taken before this call may name another entry after it.
  std::vector<uint8_t> bytes = phone_image_bytes(book->image);
  return replace_host_file(book->file, bytes.data(), bytes.size());
}

// The book's own text of 1560 entries is a few hundred KB; vCard files carry
// photos. A file over this is no list of phone numbers.
constexpr long PHONE_TEXT_FILE_MAX_BYTES = 16L << 20;

// A field as the terminal may show it, control bytes escaped.
std::string text_of(const char* field) {
  // A field may fill all its bytes with no closing zero, so strnlen stops at the first zero or at
  // the field's end.
  return printable_text(johab_to_utf8(std::string(field, strnlen(field, PHONE_TEXT_BYTES))));
}

int command_list(const Book& book) {
  std::string out;
  for (size_t i = 0; i < book.image.entries.size(); i++) {
    const PhoneEntry& entry = book.image.entries[i];
    // The number shown is the index plus one, which is what command_remove takes back. It holds
    // only until the next change to the book, since adding or removing shifts the entries after
    // it.
    out += std::to_string(i + 1) + "\t" + text_of(entry.name) + "\t" + text_of(entry.number) + "\n";
  }
  return write_text_output("", out) ? STATUS_OK : STATUS_PROBLEM;
}

// Gives its own message on failure, so a caller only returns a status. With a limit of 1560 and
// 1558 entries in the book, 2 more fit and 3 do not.
bool room_for(const Book& book, size_t more) {
  if (book.image.entries.size() + more <= size_t(PHONE_MAX_ENTRIES)) return true;
  complain("the book holds " + std::to_string(PHONE_MAX_ENTRIES) + " entries; it has " +
           std::to_string(book.image.entries.size()) + " and " + std::to_string(more) + " more do not fit");
  return false;
}

int command_add(Book* book, const std::vector<std::string>& args) {
  if (args.size() != 2) return usage("add takes a NAME and a NUMBER");
  PhoneEntry entry;
  std::string problem;
  // make_phone_entry zeroes the entry before filling it, so it needs no setting up here. A name
  // that is too long is refused at this point, where an import of vCard or CSV would cut it. An
  // entry equal to one in the book is not looked for.
  if (!make_phone_entry(args[0], args[1], &entry, &problem)) return complain(problem);
  if (!room_for(*book, 1)) return STATUS_PROBLEM;
  book->image.entries.push_back(entry);
  return save_book(book) ? STATUS_OK : STATUS_PROBLEM;
}

int command_remove(Book* book, const std::vector<std::string>& args) {
  if (args.size() != 1) return usage("remove takes one entry number");
  long n = 0;
  // The range starts at 1, so n - 1 below is never negative, and the second test keeps it inside
  // the book. With 3 entries, "0" fails to parse, "4" parses but is over the size, and "2" erases
  // index 1.
  if (!parse_number(args[0], 1, PHONE_MAX_ENTRIES, &n) || size_t(n) > book->image.entries.size())
    return complain("there is no entry " + args[0] + " (the book has " + std::to_string(book->image.entries.size()) +
                    " entries)");
  book->image.entries.erase(book->image.entries.begin() + (n - 1));
  // Saved before the message, so that "removed" is said only of a book that was written.
  if (!save_book(book)) return STATUS_PROBLEM;
  printf("removed %ld\n", n);
  return STATUS_OK;
}

// --format F and the one file of export and import.
bool format_and_file(const std::vector<std::string>& args, std::string* format, std::string* file,
                     bool* all_numbers = nullptr) {
  // Options and the file may come in any order, and a repeated --format takes the last value. A
  // second file, an unknown option, a --format with nothing after it, or --all-numbers where the
  // caller passes no place for it (export) all end in false. A lone "-" counts as a file, since
  // only "--" marks an option.
  for (size_t i = 0; i < args.size(); i++) {
    if (args[i] == "--format" && i + 1 < args.size())
      *format = args[++i];
    else if (args[i] == "--all-numbers" && all_numbers != nullptr)
      *all_numbers = true;
    else if (file->empty() && args[i].rfind("--", 0) != 0)
      *file = args[i];
    else
      return false;
  }
  // The extension counts only when --format was not given: "--format csv out.txt" writes CSV.
  // Whatever the extension yields is still to be checked by known_format.
  if (format->empty()) *format = file->empty() || *file == "-" ? "txt" : extension_of(*file);
  return true;
}

bool known_format(const std::string& format) {
  if (format == "txt" || format == "vcf" || format == "csv") return true;
  usage("unknown format \"" + format + "\": txt, vcf or csv (by the extension or --format)");
  return false;
}

int command_export(const Book& book, const std::vector<std::string>& args) {
  std::string format, file;
  if (!format_and_file(args, &format, &file)) return usage("export takes [--format F] [FILE]");
  if (!known_format(format)) return STATUS_USAGE;
  // CSV is the branch for whatever is left, so a format added to known_format needs its own branch
  // here and in command_import.
  std::string text = format == "txt"   ? export_phone_text(book.image)
                     : format == "vcf" ? export_vcard(book.image)
                                       : export_csv(book.image);
  return write_text_output(file, text) ? STATUS_OK : STATUS_PROBLEM;
}

// Bytes after the first zero do not count, so two fields with the same text are equal whatever
// follows it.
bool same_field(const char* a, const char* b) { return strncmp(a, b, PHONE_TEXT_BYTES) == 0; }

// Both fields must match: the same name with another number is a new entry.
bool book_has_entry(const std::vector<PhoneEntry>& entries, const PhoneEntry& entry) {
  for (const PhoneEntry& other : entries)
    if (same_field(other.name, entry.name) && same_field(other.number, entry.number)) return true;
  return false;
}

bool book_has(const PhoneBookImage& image, const PhoneEntry& entry) { return book_has_entry(image.entries, entry); }

// The dialer's call log as it is, UTF-8 lines.
int command_log(const std::vector<std::string>& args) {
  if (!args.empty()) return usage("log takes no arguments");
  std::string path = state_file_path("calls.log");
  if (path.empty()) return complain("no home folder (HOME) and no XDG_STATE_HOME to find the call log in");
  std::error_code missing;
  // The error_code form of exists reports a failure through its argument instead of throwing.
  if (!std::filesystem::exists(path, missing)) return STATUS_OK;  // no call yet
  std::string text;
  // The dialer keeps its log to 64 KiB; a much longer file is something else.
  if (!read_text_file(path, 1024 * 1024, "a call log", &text)) return STATUS_PROBLEM;
  return write_text_output("", text) ? STATUS_OK : STATUS_PROBLEM;
}

int command_import(Book* book, const std::vector<std::string>& args) {
  std::string format, file;
  ContactImport import;
  // Passing all_numbers is what makes --all-numbers acceptable here. Unlike export, import has no
  // default for the file.
  if (!format_and_file(args, &format, &file, &import.all_numbers) || file.empty())
    return usage("import takes [--format F] [--all-numbers] FILE");
  if (!known_format(format)) return STATUS_USAGE;
  std::string text;
  if (!read_text_file(file, PHONE_TEXT_FILE_MAX_BYTES, "a phone book text", &text)) return STATUS_PROBLEM;
  ProblemList problems;
  PhoneBookImage replaced;
  std::vector<PhoneEntry> added;
  // The readers fill replaced or added, never the book itself, so a file refused below leaves the
  // book untouched.
  bool good = format == "txt"   ? import_phone_text(text, &replaced, &problems)
              : format == "vcf" ? import_vcard(text, &added, &problems, &import)
                                : import_csv(text, &added, &problems, &import);
  if (!good) return complain_all(file, problems);
  for (const std::string& notice : import.notices) complain(file + ":" + notice);
  // The list counts more notices than it keeps to show; the difference is given as one line. With
  // 130 counted and 100 shown, it says 30 more.
  if (import.notices.size() > import.notices.shown.size())
    complain(file + ": " + std::to_string(import.notices.size() - import.notices.shown.size()) + " more notices");
  size_t in_book = 0;
  std::vector<PhoneEntry> taken;
  if (format == "txt") {
    // Header, trailing bytes and entries are all replaced. import_phone_text has already refused
    // entries over the limit, so room_for is not asked.
    book->image = replaced;
  } else {
    // A second import of the same contacts adds nothing: an entry with the
    // name and number of one the book has (or the file gave before) is skipped.
    ProblemList dupes;
    for (size_t i = 0; i < added.size(); i++) {
      // Entries are compared as the book would store them, after any cut: two long names that are
      // cut to the same text and share a number count as one. The readers stop at a full book's
      // worth of entries, which bounds this search.
      if (book_has(book->image, added[i]) || book_has_entry(taken, added[i])) {
        in_book++;
        // import.lines runs parallel to added, one line number per entry, so index i serves both.
        dupes.push_back(std::to_string(i < import.lines.size() ? import.lines[i] : 0) + ": skipped: \"" +
                        text_of(added[i].name) + "\" " + text_of(added[i].number) + " is in the book already");
        continue;
      }
      taken.push_back(added[i]);
    }
    for (const std::string& dupe : dupes) complain(file + ":" + dupe);
    if (dupes.size() > dupes.shown.size())
      complain(file + ": " + std::to_string(dupes.size() - dupes.shown.size()) + " more entries in the book already");
    // Asked after the duplicates are dropped, so a nearly full book can take a file it mostly has:
    // 1550 entries and a file of 20 with 12 known make 1558. If the rest do not fit, none is
    // added.
    if (!room_for(*book, taken.size())) return STATUS_PROBLEM;
    book->image.entries.insert(book->image.entries.end(), taken.begin(), taken.end());
  }
  size_t count = format == "txt" ? book->image.entries.size() : taken.size();
  // With nothing new the file is not rewritten. A book text with no entries is still saved,
  // because it empties the book.
  if (count > 0 || format == "txt") {
    if (!save_book(book)) return STATUS_PROBLEM;
  }
  printf("%s %zu entr%s", format == "txt" ? "the book now has" : "added", count, count == 1 ? "y" : "ies");
  if (in_book > 0) printf(", skipped %zu already in the book", in_book);
  // Counts numbers too long for a field and, without --all-numbers, fax and pager numbers of a
  // vCard.
  if (import.skipped > 0) printf(", skipped %zu the book cannot call or hold", import.skipped);
  if (import.cut > 0) printf(", cut %zu name%s", import.cut, import.cut == 1 ? "" : "s");
  printf("\n");
  return STATUS_OK;
}

}  // namespace

int main(int argc, char** argv) {
  command_name = "mibo-phone";
  CommandLine line;
  int status = read_command_line(argc, argv, HELP, {"list", "add", "remove", "export", "import", "log"}, &line);
  // A negative status means there is a command to run; any other is already the exit status.
  if (status >= 0) return status;
  const std::string& command = line.command;
  const std::vector<std::string>& rest = line.rest;
  if (command == "log") return command_log(rest);
  Book book;
  book.folder = menu_folder(line.folder);
  if (book.folder.empty()) return STATUS_PROBLEM;
  book.file = book.folder + "/" + PHONE_BOOK_FILE_NAME;
  if (!menu_folder_exists(book.folder)) return STATUS_PROBLEM;
  // Held from the first read to the last write, so that no edit is lost.
  int lock = -1;
  // The flag is true for the commands that save: add, remove and import.
  if (!lock_menu_folder(book.folder, command != "list" && command != "export", &lock)) return STATUS_PROBLEM;
  std::string error;
  // errno is read straight after the failed read, before another call can change it.
  if (!read_phone_image(book.file, &book.image, &error)) return complain(data_file_problem(book.file, errno));
  if (command == "list")
    return status_after_output(rest.empty() ? command_list(book) : usage("list takes no arguments"));
  if (command == "add") return status_after_output(command_add(&book, rest));
  if (command == "remove") return status_after_output(command_remove(&book, rest));
  if (command == "export") return status_after_output(command_export(book, rest));
  // Import is the one command left of the names given to read_command_line; a new name there needs
  // its own test above this line.
  return status_after_output(command_import(&book, rest));
}
