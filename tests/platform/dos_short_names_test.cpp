// Short DOS names of host names: the table of names as a folder gives them,
// the same for any order the folder lists them in, unique in the folder, an
// 8.3 name always itself, and a short name found again through the drives.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "platform/dos.h"
#include "platform/dos_short_names.h"

namespace fs = std::filesystem;

namespace {

std::string dos_name_of(const std::vector<DosShortName>& names, const std::string& host) {
  for (const DosShortName& name : names)
    if (name.host == host) return name.dos;
  return "(missing)";
}

TEST(DosShortNames, EachHostNameGetsItsDosName) {
  const std::vector<std::pair<std::string, std::string>> table = {
      {"COMMAN~1", "COMMAN~1"},  // an 8.3 name stays itself, and no generated name takes it
      {"Commander Keen 4 (1991)", "COMMAN~2"},
      {"Commander Keen 5", "COMMAN~3"},  // the same six letters: numbered in byte order
      {"Commander Keen 6", "COMMAN~4"},
      {"KEEN4.EXE", "KEEN4.EXE"},
      {"keen4e.exe", "keen4e.exe"},  // lower case is 8.3 too, kept as the host spells it
      {"longname1.com", "LONGNA~1.COM"},
      {"read me.text", "README~1.TEX"},
      {"archive.tar.gz", "ARCHIV~1.GZ"},  // the extension after the last dot
      {".profile", "PROFIL~1"},
      {"한글 게임", "87D7F2~1"},      // no DOS character: a hash of the bytes
      {"게임 2 (1993)", "2(1993~1"},  // Hangul and blanks dropped, the rest kept
      {"a+b=c", "ABC~1"},
      {"50% off", "50OFF~1"},
  };
  std::vector<std::string> hosts;
  for (const auto& row : table) hosts.push_back(row.first);
  std::vector<DosShortName> names = dos_short_names(hosts);
  for (const auto& [host, dos] : table) EXPECT_EQ(dos_name_of(names, host), dos) << host;
}

TEST(DosShortNames, StableAcrossListingOrdersUniqueAndNeverShadowingAnEightThreeName) {
  std::vector<std::string> hosts = {"Alpha Centauri", "ALPHAC~1",      "Alpha Centurion", "alphac~2.txt",
                                    "Alpha C",        "Alphabet Soup", "ALPHAB~1",        "한글",
                                    "게임",           "x y.exe"};
  for (int i = 0; i < 12; ++i) hosts.push_back("Alphabet " + std::to_string(i));  // past ~9: five letters
  std::vector<DosShortName> first = dos_short_names(hosts);
  std::reverse(hosts.begin(), hosts.end());
  std::rotate(hosts.begin(), hosts.begin() + 5, hosts.end());
  std::vector<DosShortName> second = dos_short_names(hosts);
  ASSERT_EQ(first.size(), hosts.size());
  std::set<std::string> seen;
  for (const DosShortName& name : first) {
    EXPECT_EQ(dos_name_of(second, name.host), name.dos) << name.host;
    EXPECT_TRUE(dos_is_short_name(name.dos)) << name.dos;
    std::string folded = name.dos;
    for (char& c : folded) c = char(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_TRUE(seen.insert(folded).second) << name.dos << " twice";
    if (dos_is_short_name(name.host)) {
      EXPECT_EQ(name.dos, name.host);
    }
  }
  // ALPHAB~1 is taken; Alphabet 0, 1, 10, 11, 2 ... 9 in byte order are ~2 to ~13.
  EXPECT_EQ(dos_name_of(first, "Alphabet 9"), "ALPHA~13");
}

// Through the drives: a short name opens the host's file and folder, and the
// full DOS name gives the short names back.
TEST(DosShortNames, TheDrivesAnswerToShortNames) {
  std::string pattern = (fs::temp_directory_path() / "mibo-short-XXXXXX").string();
  fs::path root = mkdtemp(pattern.data());
  fs::create_directories(root / "Commander Keen 4 (1991)");
  fs::create_directories(root / "한글 게임" / "키인");
  std::ofstream(root / "Commander Keen 4 (1991)" / "KEEN4E.EXE") << "MZ";
  std::ofstream(root / "한글 게임" / "키인" / "long name.com") << "x";
  setenv("MIBO_DRIVES", ("D=" + root.string()).c_str(), 1);
  dos_init();
  std::string host, full;
  EXPECT_TRUE(dos_host_path("d:\\comman~1\\keen4e.exe", &host));
  EXPECT_EQ(host, (root / "Commander Keen 4 (1991)" / "KEEN4E.EXE").string());
  std::string hangul = dos_short_name_in(root.string(), "한글 게임");
  std::string inner = dos_short_name_in((root / "한글 게임").string(), "키인");
  ASSERT_TRUE(dos_short_full_name(("D:\\" + hangul + "\\" + inner + "\\LONGNA~1.COM").c_str(), &full));
  EXPECT_EQ(full, "D:\\" + hangul + "\\" + inner + "\\LONGNA~1.COM");
  ASSERT_TRUE(dos_short_full_name("d:\\Commander Keen 4 (1991)\\keen4e.exe", &full));
  EXPECT_EQ(full, "D:\\COMMAN~1\\KEEN4E.EXE") << "the host's long spelling is taken too";
  ASSERT_TRUE(dos_full_name("d:\\comman~1", &full));
  EXPECT_EQ(full, "D:\\Commander Keen 4 (1991)");
  EXPECT_EQ(dos_chdir("d:\\comman~1"), 0);
  unsetenv("MIBO_DRIVES");
  dos_init();
  fs::remove_all(root);
}

}  // namespace
