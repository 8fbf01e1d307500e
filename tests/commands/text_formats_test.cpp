// The text formats of the menu and the phone book: the Johab texts against
// glibc's iconv, round trips to the same bytes, the messages for bad input,
// vCard and CSV contacts, and desktop entries.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "commands/desktop_entry.h"
#include "commands/menu_text.h"
#include "commands/phone_text.h"
#include "formats/text_code.h"
#include "hangul/johab_text.h"
#include "tests/support/iconv_johab.h"

namespace {

// Binary mode hands the bytes over as stored, line ends included, which the line numbers and CR
// handling under test depend on. A file that cannot be opened gives an empty string and no failure
// here, so the caller's own checks must notice it.
std::string read_fixture(const std::string& name) {
  std::ifstream in(std::string(FIXTURES) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A zeroed record; the title as UTF-8, made Johab.
MenuItem record(const std::string& title, int icon, const char* workdir, const char* program) {
  // The caller must pass texts that fit: memcpy and strcpy check no length here, and the longest
  // titles passed in are 12 bytes, the field's limit.
  MenuItem item;
  // Round trips are judged with memcmp, so the bytes after each text and any padding need a known
  // value. This also puts the NUL after the title, since the memcpy below copies the text alone.
  memset(&item, 0, sizeof item);
  std::string johab, problem;
  // ADD_FAILURE marks the test failed and goes on; gtest's ASSERT macros need a void function, and
  // this one returns a record.
  if (!utf8_to_johab(title, &johab, &problem)) ADD_FAILURE() << problem;
  item.icon = int16_t(icon);
  memcpy(item.title, johab.data(), johab.size());
  strcpy(item.workdir, workdir);
  strcpy(item.program, program);
  return item;
}

// Starting point of the menu tests. Setting has_options along with the options makes the export
// carry them, so a round trip covers them too.
MenuText fresh_menu() {
  MenuText menu;
  fresh_menu_image(&menu.image);
  menu.has_options = true;
  menu.options = fresh_menu_options();
  return menu;
}

// Export, import and export again: the same bytes and the same text.
void expect_round_trip(const MenuText& menu) {
  // The ASSERT below leaves this helper and not the test that called it, so a caller's later
  // checks still run after a failed import.
  std::string text = export_menu_text(menu);
  MenuText back;
  ProblemList problems;
  ASSERT_TRUE(import_menu_text(text, &back, &problems)) << (problems.empty() ? "" : problems[0]) << "\n" << text;
  // The whole image is compared, not just the items in use: records past the count, slots of
  // unused members and bytes behind a NUL must all survive the trip through text.
  EXPECT_EQ(0, memcmp(&back.image, &menu.image, sizeof menu.image)) << text;
  EXPECT_EQ(back.has_options, menu.has_options);
  // Without options in the menu, the flag compared above is the whole promise; their bytes are
  // then not looked at.
  if (menu.has_options) {
    EXPECT_EQ(0, memcmp(&back.options, &menu.options, sizeof menu.options));
  }
  EXPECT_EQ(export_menu_text(back), text);
}

}  // namespace

TEST(JohabText, EverySyllableAndJamoAgreesWithIconv) {
  // Two ranges share one loop, told apart by their first code: 0xAC00 to 0xD7A3 is the 11172
  // syllables, 0x3131 to 0x3163 the 51 compatibility jamo.
  for (char32_t cp : {char32_t(0xAC00), char32_t(0x3131)}) {
    for (char32_t c = cp; c <= (cp == 0xAC00 ? 0xD7A3 : 0x3163); c++) {
      std::string johab;
      // ASSERT rather than EXPECT inside the loop: a broken table then stops at its first bad code
      // instead of printing thousands, and johab[0] and johab[1] are read only after the append
      // has succeeded.
      ASSERT_TRUE(append_johab(c, &johab));
      std::string utf8;
      ASSERT_TRUE(johab_pair_to_utf8(uint8_t(johab[0]), uint8_t(johab[1]), &utf8)) << std::hex << unsigned(c);
      // iconv reads the bytes our encoder wrote, so an encoder and a decoder that share the same
      // mistake, and so agree with each other, still fail here.
      ASSERT_EQ(utf8, iconv_convert("JOHAB", "UTF-8", johab)) << std::hex << unsigned(c);
    }
  }
}

// Every KS X 1001 character but the syllables, found through EUC-KR (KS X
// 1001's other form), takes the Johab bytes iconv gives it and comes back.
TEST(JohabText, EverySymbolAndHanjaAgreesWithIconv) {
  int seen = 0;
  // KS X 1001 numbers its rows and columns 0x21 to 0x7E. EUC-KR is the same pair with the top bits
  // set, so row 0x21, column 0x21 becomes the bytes 0xA1 0xA1.
  for (int row = 0x21; row <= 0x7E; row++) {
    // Rows 0x30 to 0x48 are 25 rows of 94 codes, the 2350 syllables; the test above already
    // compares those through Unicode.
    if (row >= 0x30 && row <= 0x48) continue;  // the Hangul rows
    for (int col = 0x21; col <= 0x7E; col++) {
      const std::string euc = {char(row | 0x80), char(col | 0x80)};
      const std::string utf8 = iconv_convert("EUC-KR", "UTF-8", euc);
      // A leading '<' can mark a failed conversion because no character of this set turns into an
      // ASCII '<': its own less-than sign is the full-width U+FF1C, whose UTF-8 starts with 0xEF.
      if (utf8[0] == '<') continue;  // unassigned
      std::string johab, problem, back;
      ASSERT_TRUE(utf8_to_johab(utf8, &johab, &problem)) << problem;
      ASSERT_EQ(johab, iconv_convert("UTF-8", "JOHAB", utf8)) << utf8;
      ASSERT_TRUE(johab_pair_to_utf8(uint8_t(johab[0]), uint8_t(johab[1]), &back));
      EXPECT_EQ(back, utf8);
      seen++;
    }
  }
  // Guards the skip above: if iconv_convert failed on each pair, the loop would compare nothing
  // and still pass. The sum is 5877.
  EXPECT_EQ(seen, 4888 + 938 + 51);  // Hanja, symbols, and the 51 jamo Johab holds as Hangul
}

TEST(JohabText, CodesOfNoCharacterOfOursAreRefused) {
  std::string out;
  // A Johab Hangul pair is a set top bit and three 5-bit codes for initial, medial and final. 0x84
  // 0x41 splits into 1, 2 and 1, the fill code of each place, so there is no letter in it.
  EXPECT_FALSE(johab_pair_to_utf8(0x84, 0x41, &out));  // the blank syllable
  EXPECT_FALSE(johab_pair_to_utf8(0xDA, 0xA1, &out));  // KS X 1001's jamo row: Johab holds them as Hangul
  EXPECT_FALSE(johab_pair_to_utf8(0xD9, 0x30, &out));  // no trail byte of the symbol area
  EXPECT_FALSE(johab_pair_to_utf8(0xD8, 0x31, &out));  // the user-defined area
  EXPECT_FALSE(johab_pair_to_utf8(0x88, 0x5D, &out));  // medial code 26 with a final 29 that no syllable has
  std::string johab, problem;
  // The text starts with a character that does convert; the message must still name the one that
  // does not, with its code point, rather than the whole text.
  EXPECT_FALSE(utf8_to_johab("가😀", &johab, &problem));
  EXPECT_EQ(problem, "'😀' (U+1F600) has no Johab code");
  EXPECT_FALSE(utf8_to_johab("丟", &johab, &problem));  // a Hanja outside KS X 1001
  // Each syllable is 2 bytes, so 5 bytes would end in the middle of the third one. The cut steps
  // back to 4 bytes instead of leaving half a pair.
  EXPECT_EQ(cut_johab("가나다abc"_johab, 5), std::string("가나"_johab));
}

TEST(MenuText, FreshMenuRoundTrips) { expect_round_trip(fresh_menu()); }

TEST(MenuText, FullMenuWithGroupsOfEightRoundTrips) {
  // Fills each table entry, and each block that belongs to a group. With k % 4 the groups are
  // items 4, 8, 12, 16 and 20, so the last table entry is a group and its eighth member is the
  // last slot of the last block.
  MenuText menu = fresh_menu();
  menu.image.header.item_count = MAX_TOP_ITEMS;
  menu.image.header.reopen_group = 4;
  menu.image.header.sound_on = 1;
  for (int k = 1; k <= MAX_TOP_ITEMS; k++) {
    bool group = k % 4 == 0;
    MenuItem& item = menu.image.table[k - 1];
    // record() returns a zeroed item, so is_group and member_count have to be set after this
    // assignment; set earlier, they would be wiped.
    item = record("항목" + std::to_string(k), k, group ? "" : "C:\\APPS", group ? "" : "run.bat /x");
    if (!group) continue;
    item.is_group = 1;
    item.member_count = MAX_GROUP_ITEMS;
    for (int m = 1; m <= MAX_GROUP_ITEMS; m++)
      menu.image.blocks[k - 1][m - 1] = record("멤버" + std::to_string(m), m, "D:\\", "z:\\usr\\bin\\htop");
  }
  expect_round_trip(menu);
  std::string text = export_menu_text(menu);
  // Text numbers count from 1 while the arrays count from 0: [item 20.8] is blocks[19][7].
  EXPECT_NE(text.find("[item 20.8]"), std::string::npos);
  EXPECT_NE(text.find("[item 4]\ntitle = 항목4\n"), std::string::npos);
}

TEST(MenuText, TitlesAtTheTwelveByteLimitRoundTrip) {
  MenuText menu = fresh_menu();
  // A Hangul syllable or a symbol takes 2 bytes and an ASCII letter 1, so "가a나b다c라d" is 4 x 2 + 4
  // x 1 = 12. The mixes put pairs at odd and even offsets. "한글 Hangul" is 11 bytes, one below the
  // limit.
  const char* titles[] = {"가나다라마바", "ab가나다라마", "가a나b다c라d", "ABCDEFGHIJKL", "한글 Hangul", "☎韓국★①※"};
  for (const char* title : titles) {
    // Raises the count and takes the new value as the item's number, so the count and the filled
    // records stay in step.
    int k = ++menu.image.header.item_count;
    menu.image.table[k - 1] = record(title, 0, "C:\\", "a");
  }
  expect_round_trip(menu);
}

TEST(MenuText, BytesTheMenuKeepsButDoesNotShowRoundTrip) {
  MenuText menu = fresh_menu();
  // The header's values need make no sense as settings; the text must carry them back unchanged,
  // negative ones included.
  menu.image.header = {7, 9, 2, -3, 200};
  // 7 is odd, so i * 7 + 3 gives 125 different bytes (3, 10, 17 and so on, wrapping at 256). A
  // byte dropped, doubled or moved in the text then shows up in the memcmp.
  for (int i = 0; i < 125; i++) menu.options.reserved[i] = uint8_t(i * 7 + 3);
  menu.options.frame_style = 9;
  MenuItem& item = menu.image.table[0];
  // Both texts are awkward on purpose: the folder holds the characters \x{41} literally, which
  // look like an escape of the text format, and the program begins and ends with a blank, which
  // reading a line would trim.
  item = record("메모", -2, "C:\\ \\x{41}", " edit ");
  // The title is 4 bytes long with its NUL at index 4, so this byte lies behind the end of the
  // text and a C string function would not see it.
  item.title[5] = 'x';  // stale bytes after the NUL
  item.program[39] = char(0xFF);
  item.title[2] = char(0xD9);  // a byte pair with no character (a blank cannot end one)
  item.title[3] = 0x20;
  MenuItem& group = menu.image.table[1];
  group = record("묶음", 3, "", "");
  group.is_group = 1;
  group.member_count = 1;
  // The block index follows the table index: blocks[1] holds the members of table[1], and
  // member_count = 1 makes slot 0 its one live member.
  menu.image.blocks[1][0] = record("하나", 1, "C:\\", "x");
  menu.image.blocks[1][5] = record("지운것", 2, "C:\\", "old");  // a member deleted long ago
  menu.image.blocks[0][2] = record("", 0, "", "");               // a program's block with stale bytes
  // The record is all zero except for this byte behind an empty program, so its texts alone would
  // make the slot look empty.
  menu.image.blocks[0][2].program[10] = 'q';
  menu.image.table[7] = record("past", 1, "", "");  // past the count
  menu.image.table[2].is_group = 7;                 // an odd kind past the count
  // A block has 8 slots, so 300 has to be carried as a plain number; a loop that took it as its
  // bound would run out of the block.
  menu.image.table[2].member_count = 300;
  expect_round_trip(menu);
  std::string text = export_menu_text(menu);
  EXPECT_NE(text.find("[unused 2.6]"), std::string::npos);
  EXPECT_NE(text.find("[unused 8]"), std::string::npos);
  // The first backslash stays as it is because no x{ follows it. The second is written \x{5C}, or
  // else the import would read \x{41} as the letter A.
  EXPECT_NE(text.find("workdir = C:\\ \\x{5C}x{41}"), std::string::npos) << text;
  // Blanks inside a text can stand as they are, but at its ends they would be trimmed on import,
  // so those are written as escapes.
  EXPECT_NE(text.find("program = \\x{20}edit\\x{20}"), std::string::npos) << text;
}

TEST(MenuText, EachBadLineIsOneMessageAndNothingIsTaken) {
  struct Case {
    std::string text;
    std::string message;
  } cases[] = {
      {"[item 1]\ntitle = 가나다라마바사\n", "2: title \"가나다라마바사\": 14 bytes, over the 12 the field holds"},
      {"[item 1]\ntitle = 웃음😀\n", "2: title \"웃음😀\": '😀' (U+1F600) has no Johab code"},
      {"[item 1]\nprogram = " + std::string(41, 'p') + "\n",
       "2: program \"" + std::string(41, 'p') + "\": 41 bytes, over the 40 the field holds"},
      {"[item 1]\nicon = x\n", "2: icon \"x\" is not an icon number"},
      {"[item 1]\ncolour = red\n", "2: unknown key \"colour\" in [item 1]"},
      {"[item 21]\n", "1: [item 21]: the menu holds 20 items"},
      {"[item 1]\nkind = group\n[item 1.9]\n", "3: [item 1.9]: a group holds 8 members"},
      {"[item 1]\n[item 1.1]\n", "1: item 1 has members but is not a group"},
      {"[item 2]\n", "1: item 2 comes after a missing item"},
      {"[item 1]\nkind = group\n[item 1.2]\n", "3: member 1.2 comes after a missing member"},
      {"[item 3.1]\n", "1: member 3.1 belongs to no item 3"},
      {"[item 1]\n[item 1]\n", "2: [item 1] is given twice"},
      {"title = x\n", "1: \"title\" comes before any [section]"},
      {"[item 1]\njunk\n", "2: expected \"key = value\" or [section]"},
      {"[colours]\n", "1: [colours] is no section of a menu"},
      {"[item 1]\ntitle = a\\x{1B}b\n", "2: title \"a\\x{1B}b\": holds the control byte 0x1B, which no text may hold"},
      {"[item 1]\nprogram = x\x7f\n", "2: program \"x\x7f\": holds the control byte 0x7F, which no text may hold"},
  };
  for (const Case& c : cases) {
    MenuText menu;
    ProblemList problems;
    EXPECT_FALSE(import_menu_text(c.text, &menu, &problems)) << c.text;
    // One fault must not set off further messages. The ASSERT also protects the problems[0] read
    // that follows.
    ASSERT_EQ(problems.size(), 1u) << c.text << (problems.empty() ? "" : problems[0]);
    EXPECT_EQ(problems[0], c.message);
  }
}

TEST(MenuText, AnEditedTextMakesTheMenuItSays) {
  // Written as a person might type it: no blanks around "=", an indented key, blanks after a
  // value, keys left out and a folder that ends in a lone backslash. None of these is an error.
  std::string text =
      "[menu]\nmarks = 1 5\n\n[item 1]\ntitle = 보조프로그램\nicon = 3\nkind = group\n"
      "[item 1.1]\ntitle = 메모장\nworkdir = C:\\\nprogram = edit memo.txt\n"
      "[item 1.2]\ntitle=계산기\nprogram=calc\n"
      "[item 2]\n  title = 끝  \n";
  MenuText menu;
  ProblemList problems;
  // gtest evaluates the streamed part only when the check fails, so problems[0] is not touched on
  // the empty list of a good import.
  ASSERT_TRUE(import_menu_text(text, &menu, &problems)) << problems[0];
  // No key of the text gives a count: the two items and the two members are counted from their
  // headings.
  EXPECT_EQ(menu.image.header.item_count, 2);
  // The text has no [options] section, and the import must say so rather than make options up.
  EXPECT_FALSE(menu.has_options);
  EXPECT_EQ(menu.image.table[0].member_count, 2);
  EXPECT_STREQ(menu.image.table[0].title, "보조프로그램"_johab);
  EXPECT_STREQ(menu.image.blocks[0][0].program, "edit memo.txt");
  EXPECT_STREQ(menu.image.blocks[0][1].title, "계산기"_johab);
  EXPECT_STREQ(menu.image.table[1].title, "끝"_johab);
}

TEST(MenuText, AnEmptyReservedValueLeavesTheBytesZero) {
  MenuText menu;
  ProblemList problems;
  ASSERT_TRUE(import_menu_text("[options]\nreserved =\n", &menu, &problems)) << problems[0];
  // The section heading alone is enough to say that the menu has options; the empty value is valid
  // and not a bad line.
  EXPECT_TRUE(menu.has_options);
  for (uint8_t byte : menu.options.reserved) EXPECT_EQ(byte, 0);
}

TEST(PhoneText, AnEmptyBookFileReadsAsAFreshBook) {
  std::string file = testing::TempDir() + "/empty-mibophon.dat";
  // Opening the stream creates the file and closing it at once leaves it at zero bytes, so the
  // reader meets an existing file without even a header.
  std::ofstream(file, std::ios::binary).close();
  PhoneBookImage book;
  std::string error;
  // EXPECT does not return on failure, so the file is removed below either way.
  EXPECT_TRUE(read_phone_image(file, &book, &error)) << error;
  std::remove(file.c_str());
  EXPECT_TRUE(book.entries.empty());
  EXPECT_TRUE(book.trailing.empty());
  // The cast passes a plain int to the macro, which then binds no reference to the header's field
  // and prints a number whatever the field's type.
  EXPECT_EQ(int(book.header.count), 0);
}

TEST(PhoneText, EveryByteOfTheBookRoundTrips) {
  PhoneBookImage book;
  book.header = {9, 8, 3, 0};
  book.trailing = {1, 2, 3};
  for (const char* name : {"Kim", "가나"_johab, "홍길동"_johab}) {
    // The braces zero the entry, so the bytes that strcpy leaves alone are the same on each run
    // and fit for memcmp.
    PhoneEntry entry{};
    strcpy(entry.name, name);
    strcpy(entry.number, "02-123,,4567");
    book.entries.push_back(entry);
  }
  book.entries[1].reserved[0] = 0xAB;
  book.entries[2].name[18] = 'z';    // after the NUL
  book.entries[2].number[19] = 'w';  // where the NUL would be: no text field can hold it
  book.entries[2].number[19] = 0;
  // Pushing entries does not touch the header, so its count is set by hand to match the three of
  // them.
  book.header.count = 3;
  // The default book comes first, for a text with no entries and no trailing bytes.
  for (const PhoneBookImage& b : {PhoneBookImage{}, book}) {
    std::string text = export_phone_text(b);
    PhoneBookImage back;
    ProblemList problems;
    ASSERT_TRUE(import_phone_text(text, &back, &problems)) << problems[0] << text;
    EXPECT_EQ(0, memcmp(&back.header, &b.header, sizeof b.header)) << text;
    // An ASSERT, because the loop below indexes both vectors by the size of one.
    ASSERT_EQ(back.entries.size(), b.entries.size());
    for (size_t i = 0; i < b.entries.size(); i++)
      EXPECT_EQ(0, memcmp(&back.entries[i], &b.entries[i], sizeof(PhoneEntry))) << text;
    EXPECT_EQ(back.trailing, b.trailing);
  }
  // The header's 3 appears as COM4: the port is stored counting from 0 and written counting from
  // 1.
  EXPECT_NE(export_phone_text(book).find("port = COM4"), std::string::npos);
}

// A carriage return in a number would end the modem's dial command and start
// one of the text's; an ESC in a name would steer the terminal that lists it.
TEST(PhoneText, NoDoorTakesAControlByteOrANumberAModemWouldNotDial) {
  const char* const cr_number = "1\rATS0=1\rAT";
  // The start of door picks the importer below; the rest of it just labels the case. Besides
  // control bytes, two cases hold plain printable text: 1@ATH fails on the "@" and 1S0=1 on the
  // "=", since letters and digits may be dialled.
  struct Case {
    const char* door;
    std::string text;
  } cases[] = {
      {"book text", "[entry 1]\nname = a\nnumber = 1\\x{0D}ATS0=1\\x{0D}AT\n"},
      {"book text name", "[entry 1]\nname = \\x{1B}[31mred\nnumber = 1\n"},
      // A CR ends a vCard's line; quoted-printable carries one into the value.
      {"vcard", "BEGIN:VCARD\nFN:a\nTEL;ENCODING=QUOTED-PRINTABLE:1=0DATS0=1=0DAT\nEND:VCARD\n"},
      {"vcard name", "BEGIN:VCARD\nFN:\x1b[31mred\nTEL:1\nEND:VCARD\n"},
      {"vcard command", "BEGIN:VCARD\nFN:a\nTEL:1@ATH\nEND:VCARD\n"},
      {"csv", "name,number\na,\"" + std::string(cr_number) + "\"\n"},
      {"csv name", "name,number\n\"\x1b[31mred\",1\n"},
      {"csv setting", "name,number\na,1S0=1\n"},
  };
  for (const Case& c : cases) {
    ProblemList problems;
    std::vector<PhoneEntry> entries;
    PhoneBookImage book;
    // rfind with position 0 can match only at the start, so it works as a "starts with" test. The
    // book importer fills book, the other two fill entries.
    bool taken = std::string(c.door).rfind("book", 0) == 0    ? import_phone_text(c.text, &book, &problems)
                 : std::string(c.door).rfind("vcard", 0) == 0 ? import_vcard(c.text, &entries, &problems)
                                                              : import_csv(c.text, &entries, &problems);
    EXPECT_FALSE(taken) << c.door;
    // A refused contact file must leave no entry behind. The book cases do not pass entries, so
    // this check concerns the vCard and CSV ones.
    EXPECT_TRUE(entries.empty()) << c.door;
    EXPECT_EQ(problems.size(), 1u) << c.door;
  }
  PhoneEntry entry;
  std::string problem;
  EXPECT_FALSE(make_phone_entry("a", cr_number, &entry, &problem));
  EXPECT_EQ(problem,
            "number \"1\rATS0=1\rAT\" may hold only digits, letters, * # , + - ( ) . and blanks, what a modem dials");
  // Together with the dotted number below, this uses each punctuation mark the message above
  // permits, plus letters and blanks.
  EXPECT_TRUE(make_phone_entry("꽃집", "+82 (2) 55-FLOR,*1#", &entry, &problem)) << problem;
  // Dots between a number's groups, as phones write them, are no command.
  EXPECT_TRUE(make_phone_entry("a", "010.1234.5678", &entry, &problem)) << problem;
}

TEST(PhoneText, VCardCardsGiveOneEntryPerNumberNamedWithItsType) {
  std::vector<PhoneEntry> entries;
  ProblemList problems;
  ASSERT_TRUE(import_vcard(read_fixture("contacts.vcf"), &entries, &problems)) << problems[0];
  std::vector<std::pair<std::string, std::string>> got;
  // Names are held in Johab and turned back to UTF-8 to compare with the literals; numbers are
  // plain ASCII and need no conversion.
  for (const PhoneEntry& e : entries) got.emplace_back(johab_to_utf8(e.name), e.number);
  // The fax number is no number to call: skipped, unless all numbers are
  // asked for; the card's one number left needs no type to tell it apart.
  std::vector<std::pair<std::string, std::string>> want = {{"홍길동 집", "+82-2-555-5555"},
                                                           {"홍길동 휴대폰", "+82-10-1234-5678"},
                                                           {"김영희", "+1-919-676-9515"},
                                                           {"Frank Dawson", "555-0100"}};
  EXPECT_EQ(got, want);
  // The optional last argument works both ways: all_numbers goes in as a setting, the notices come
  // out. With the fax taken there is nothing skipped to report, so they stay empty.
  ContactImport all;
  all.all_numbers = true;
  entries.clear();
  ASSERT_TRUE(import_vcard(read_fixture("contacts.vcf"), &entries, &problems, &all));
  ASSERT_EQ(entries.size(), 5u);
  EXPECT_EQ(johab_to_utf8(entries[3].name), "김영희 팩스");
  EXPECT_TRUE(all.notices.empty());
}

TEST(PhoneText, PhonesVCardTwoOneWithQuotedPrintableAndNoFn) {
  // As phones export their contacts: 2.1, quoted-printable UTF-8 broken over
  // lines with =, bare types, N without FN.
  std::string text =
      "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=ED=99=8D;=EA=B8=B8=\r\n"
      "=EB=8F=99;;;\r\nTEL;CELL;PREF:010-1234-5678\r\nTEL;HOME:02-555-5555\r\nEND:VCARD\r\n"
      "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Dawson;Frank;;;\r\nTEL:555-0100\r\nEND:VCARD\r\n";
  std::vector<PhoneEntry> entries;
  ProblemList problems;
  // N lists the family name before the given one. 홍;길동 is joined without a blank, as Korean names
  // are written, while Dawson;Frank becomes "Frank Dawson". The "=" at the line's end joins the
  // next line on, so 길동 is whole again. PREF is no label of its own: that number is named by CELL.
  ASSERT_TRUE(import_vcard(text, &entries, &problems)) << problems[0];
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(johab_to_utf8(entries[0].name), "홍길동 휴대폰");
  EXPECT_EQ(johab_to_utf8(entries[1].name), "홍길동 집");
  EXPECT_STREQ(entries[2].name, "Frank Dawson");
}

TEST(PhoneText, VCardProblemsNameTheirLines) {
  std::string text = read_fixture("contacts.vcf") +
                     "BEGIN:VCARD\nVERSION:4.0\nFN:가나다라마바사아자차\nTEL:1\nEND:VCARD\n"
                     "BEGIN:VCARD\nFN:웃음😀\nTEL;TYPE=cell:2\nTEL;TYPE=cell:3\nEND:VCARD\n"
                     "TEL:4\n";
  std::vector<PhoneEntry> entries;
  ProblemList problems;
  EXPECT_FALSE(import_vcard(text, &entries, &problems));
  // The first card added gives no message, since a name that is merely too long is cut. A name
  // that cannot be converted is reported once for each number, at the TEL line and not at FN.
  std::vector<std::string> want = {"40: name \"웃음😀\": '😀' (U+1F600) has no Johab code",
                                   "41: name \"웃음😀\": '😀' (U+1F600) has no Johab code",
                                   "43: \"TEL\" outside BEGIN:VCARD ... END:VCARD"};
  EXPECT_EQ(problems.shown, want);
}

TEST(PhoneText, CsvRowsWithQuotesAndTheirProblems) {
  std::vector<PhoneEntry> entries;
  ProblemList problems;
  ASSERT_TRUE(import_csv(read_fixture("contacts.csv"), &entries, &problems)) << problems[0];
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_STREQ(entries[1].name, "Kim, Young");
  EXPECT_STREQ(entries[2].number, "123,456");
  EXPECT_STREQ(entries[0].name, "홍길동"_johab);

  struct Case {
    std::string text;
    std::vector<std::string> messages;
  } cases[] = {
      {"홍길동,1\n", {"1: the first line must be the header name,number"}},
      {"", {"1: the file is empty; the first line must be the header name,number"}},
      {"name,number\na,1,2\n\nb,12345678901234567890\n", {"2: expected 2 fields (name,number), found 3"}},
      {"name,number\r\n\"multi\nline\",1\r\n\"open,2\n",
       {"2: name \"multi\nline\" holds the control byte 0x0A, which no text may hold",
        "4: a quoted field has no closing quote"}},
      {"name,number\n丟字,1\n", {"2: name \"丟字\": '丟' (U+4E1F) has no Johab code"}},
  };
  for (const Case& c : cases) {
    // The same list serves each case, so the messages of the one before must go first.
    problems.clear();
    EXPECT_FALSE(import_csv(c.text, &entries, &problems)) << c.text;
    EXPECT_EQ(problems.shown, c.messages) << c.text;
  }
}

// Contacts as phones and address books write them: each fixture taken as a
// phone user expects, with the notices it gives.
TEST(PhoneText, ContactsAsPhonesWriteThem) {
  const std::string decomposed = "\u1112\u1161\u11ab\u1100\u1173\u11af";  // 한글 as conjoining jamo
  const std::string long_name = "가나다라마바사";                         // 14 bytes in Johab
  // The book holds 19 bytes of name. 14 bytes, a blank and 휴대폰 make 14 + 1 + 6 = 21, so the label
  // shrinks to 휴, for 17; 집 fits whole and gives no notice. Ten syllables are 20 bytes and are cut
  // to nine, 18, as a nineteenth byte would be half a syllable. In the folded line the first blank
  // marks the fold and the second belongs to the name.
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::pair<std::string, std::string>> entries;  // name, number
    std::vector<std::string> notices;
  } cases[] = {
      {"CR CR LF line ends",
       "BEGIN:VCARD\r\r\nVERSION:3.0\r\r\nFN:김\r\r\nTEL:1\r\r\nEND:VCARD\r\r\n",
       {{"김", "1"}},
       {}},
      {"CR alone and a mix, with a folded line",
       "BEGIN:VCARD\rFN:김\r\n  철수\nTEL:2\r\nEND:VCARD\r",
       {{"김 철수", "2"}},
       {}},
      {"a quoted colon, semicolon and comma",
       "BEGIN:VCARD\nFN:a\nTEL;TYPE=\"a:b;c,d\":010-1234\nEND:VCARD\n",
       {{"a", "010-1234"}},
       {}},
      {"decomposed Hangul", "BEGIN:VCARD\nFN:" + decomposed + "\nTEL:3\nEND:VCARD\n", {{"한글", "3"}}, {}},
      {"the label shortened, then the name whole",
       "BEGIN:VCARD\nFN:" + long_name + "\nTEL;TYPE=cell:4\nTEL;TYPE=home:5\nEND:VCARD\n",
       {{long_name + " 휴", "4"}, {long_name + " 집", "5"}},
       {"3: the type \"휴대폰\" of \"가나다라마바사\" is shortened to fit the book's 19 bytes"}},
      {"a long name cut on a whole character, its label left out",
       "BEGIN:VCARD\nFN:가나다라마바사아자차\nTEL;TYPE=cell:6\nTEL;TYPE=work:7\nEND:VCARD\n",
       {{"가나다라마바사아자", "6"}, {"가나다라마바사아자", "7"}},
       {"3: the type \"휴대폰\" of \"가나다라마바사아자차\" is left out to fit the book's 19 bytes",
        "3: the name \"가나다라마바사아자차\" is cut to \"가나다라마바사아자\" (18 bytes)",
        "4: the type \"직장\" of \"가나다라마바사아자차\" is left out to fit the book's 19 bytes",
        "4: the name \"가나다라마바사아자차\" is cut to \"가나다라마바사아자\" (18 bytes)"}},
      {"a long number skips its entry alone",
       "BEGIN:VCARD\nFN:b\nTEL;TYPE=cell:12345678901234567890\nTEL;TYPE=home:8\nEND:VCARD\n",
       {{"b 집", "8"}},
       {"3: skipped: the number \"12345678901234567890\" of \"b\" is 20 bytes, over the 19 the book holds"}},
      {"fax and pager numbers",
       "BEGIN:VCARD\nFN:c\nTEL;TYPE=WORK,FAX:9\nTEL;TYPE=pager:10\nTEL;TYPE=work:11\nEND:VCARD\n",
       {{"c", "11"}},
       {"3: skipped: the 팩스 number \"9\" of \"c\" (--all-numbers takes it)",
        "4: skipped: the 호출기 number \"10\" of \"c\" (--all-numbers takes it)"}},
  };
  // Whether a label is needed is settled after fax and pager numbers are dropped but before long
  // numbers are: "c" has one number left and stands bare, while "b" keeps 집 although its other
  // number is skipped.
  for (const Case& c : cases) {
    std::vector<PhoneEntry> entries;
    ProblemList problems;
    ContactImport import;
    // Cutting and skipping are notices and not problems, so the import still succeeds.
    EXPECT_TRUE(import_vcard(c.text, &entries, &problems, &import)) << c.what << ": " << problems[0];
    std::vector<std::pair<std::string, std::string>> got;
    for (const PhoneEntry& e : entries) got.emplace_back(johab_to_utf8(e.name), e.number);
    EXPECT_EQ(got, c.entries) << c.what;
    EXPECT_EQ(import.notices.shown, c.notices) << c.what;
  }
  // CSV the same: a long name cut, a long number skipped, decomposed Hangul composed.
  std::vector<PhoneEntry> entries;
  ProblemList problems;
  ContactImport import;
  EXPECT_TRUE(
      import_csv("name,number\r\r\n가나다라마바사아자차,1\r\r\nb,12345678901234567890\r\r\n" + decomposed + ",2\r\r\n",
                 &entries, &problems, &import));
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(johab_to_utf8(entries[0].name), "가나다라마바사아자");
  EXPECT_EQ(johab_to_utf8(entries[1].name), "한글");
  EXPECT_EQ(import.notices.size(), 2u);
  EXPECT_EQ(import.cut, 1u);
  EXPECT_EQ(import.skipped, 1u);
  EXPECT_EQ(import.lines, (std::vector<int>{2, 4}));
}

TEST(DesktopEntry, KeysTheLauncherNeeds) {
  // Name[ko] wins over the plain Name and over other languages, and \s in it is a blank. %U
  // vanishes, %%d becomes a literal %d, and %i becomes two words. Icon stands after Exec here, so
  // the field codes can be filled in only once the keys are read. The action section's own Name
  // and Exec must not replace the entry's.
  DesktopEntry entry;
  ASSERT_TRUE(
      parse_desktop_entry("[Desktop Entry]\nName=Text Editor\nName[ko]=글\\s편집기\nName[de]=Editor\n"
                          "Exec=edit --new %U -x %%d %i\nTerminal=true\nIcon=accessories-text-editor\n"
                          "[Desktop Action New]\nName=New window\nExec=other\n",
                          &entry));
  EXPECT_EQ(entry.name, "글 편집기");
  EXPECT_EQ(entry.exec_words,
            (std::vector<std::string>{"edit", "--new", "-x", "%d", "--icon", "accessories-text-editor"}));
  EXPECT_TRUE(entry.terminal);
  EXPECT_EQ(entry.icon, "accessories-text-editor");
  EXPECT_FALSE(parse_desktop_entry("[Other]\nName=x\n", &entry));

  // The desktops string is a list parted by colons, and one match is enough: "ubuntu:GNOME"
  // satisfies OnlyShowIn=GNOME;XFCE;. With no desktop named, an OnlyShowIn entry stays hidden.
  struct Case {
    const char* keys;
    const char* desktops;
    bool shown;
  } cases[] = {
      {"", "", true},
      {"OnlyShowIn=GNOME;", "", false},
      {"OnlyShowIn=GNOME;XFCE;", "ubuntu:GNOME", true},
      {"NotShowIn=KDE;", "KDE", false},
      {"NotShowIn=KDE;", "XFCE", true},
  };
  for (const Case& c : cases) {
    DesktopEntry e;
    parse_desktop_entry(std::string("[Desktop Entry]\nName=x\nExec=x\n") + c.keys + "\n", &e);
    EXPECT_EQ(shown_on_desktop(e, c.desktops), c.shown) << c.keys << " on " << c.desktops;
  }
}

// Exec as the Desktop Entry Specification reads it: the string escapes first,
// then the quoting, then the field codes outside quotes.
TEST(DesktopEntry, ExecIsUnquotedAndItsFieldCodesExpanded) {
  // Backslashes are undone twice. "x\\"y" becomes "x\"y" as a string value, and then x"y once
  // unquoted; four backslashes end as one. \s outside quotes turns into a blank before the words
  // are split, so c\sd gives two words. A faulty Exec gives no words, just the problem.
  struct Case {
    const char* exec;
    std::vector<std::string> words;
    const char* problem;
  } cases[] = {
      {R"("x\\"y")", {"x\"y"}, ""},
      {R"("my prog" "a b" c\sd)", {"my prog", "a b", "c", "d"}, ""},
      {R"(run "\\$HOME" "a\\\\b" "\\`")", {"run", "$HOME", "a\\b", "`"}, ""},
      {"view %f %F %u %U --name=%c %i %k 100%%",
       {"view", "--name=Viewer", "--icon", "eye", "/apps/view.desktop", "100%"},
       ""},
      {"sh -c \"id>q\"", {"sh", "-c", "id>q"}, ""},
      {"\"unclosed", {}, "Exec has a quote that is not closed"},
      {R"("a\qb")", {}, "Exec has a backslash before no \" ` $ or \\ inside quotes"},
  };
  for (const Case& c : cases) {
    DesktopEntry entry;
    // Set before parsing because %k expands to this path.
    entry.file = "/apps/view.desktop";
    parse_desktop_entry(std::string("[Desktop Entry]\nName=Viewer\nIcon=eye\nExec=") + c.exec + "\n", &entry);
    EXPECT_EQ(entry.exec_words, c.words) << c.exec;
    EXPECT_EQ(entry.exec_problem, c.problem) << c.exec;
  }
  // Without an Icon key, %i must leave nothing behind, not a lone --icon that the program would
  // take as an option missing its value.
  DesktopEntry no_icon;
  parse_desktop_entry("[Desktop Entry]\nName=x\nExec=x %i\n", &no_icon);
  EXPECT_EQ(no_icon.exec_words, std::vector<std::string>{"x"});
}
