// mibo-menu import-dos on a collection of DOS games made at test time: every
// game with its main program (no decoy), its title, its icon and its group;
// a second import adds nothing; --dry-run writes nothing; --pick takes the
// user's choice; a folder no drive reaches is refused with the line that
// would reach it; list shows the host's names beside the short ones.
#include "formats/whf_file.h"
#include "tests/menu/menu_run.h"
#include "tests/support/dos_game_collection.h"

namespace menu_test {
namespace {

// The shell's command -v exits with 0 only when it finds the tool, and its output is dropped, so
// the exit status is the whole answer. The name goes into the shell line unquoted, so pass plain
// names only.
bool on_path(const char* tool) {
  return std::system(("command -v " + std::string(tool) + " >/dev/null 2>&1").c_str()) == 0;
}

// Googletest builds a new fixture for each test, so each one starts from its own empty menu and
// game collection. That is why item numbers begin at 1.1 again in the second test.
class DosImportCommand : public MenuRun {
 protected:
  // GTEST_SKIP returns from here before anything is built, and googletest then leaves out the test
  // body. A failed ASSERT_TRUE below keeps the body from running too.
  void SetUp() override {
    MenuRun::SetUp();
    if (!on_path("nasm") || !on_path("genisoimage")) GTEST_SKIP() << "needs nasm and genisoimage";
    write_package(0);
    ASSERT_TRUE(dos_collection::make_collection(games(), GAME_SOURCE, 'E'));
  }
  fs::path games() const { return root_ / "d" / "GAMES"; }
  // Runs mibo-menu under a drive map of its own. A non-empty input is piped in as printf's format:
  // "2\\n" in C++ reaches printf as 2\n and arrives as 2 and a newline, so a % or a single quote
  // in it would be misread. The pipeline's status is that of mibo-menu, its last command.
  RunResult menu_tool(const std::string& args, const std::string& input = "") {
    // D: is the parent of games(), so the expected paths start D:\GAMES. Z=/ reaches that folder
    // as well, yet the tests expect the D: form.
    std::string drives = "C=" + drive().string() + ";D=" + (root_ / "d").string() + ";Z=/";
    return run_shell((input.empty() ? "" : "printf '" + input + "' | ") + "MIBO_DRIVES='" + drives +
                     "' '" MIBO_MENU "' --menu-dir '" + drive().string() + "' " + args);
  }
};

TEST_F(DosImportCommand, EveryGameWithItsMainProgramTitleIconAndGroupThenNothingTwice) {
  RunResult r = menu_tool("import-dos '" + games().string() + "'");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto& expected = dos_collection::expected_games();
  // Rises only for a game with a picture, so expected_games() must list the games in the order the
  // import takes them.
  int new_icon = 31;  // the library holds 30
  for (size_t i = 0; i < expected.size(); ++i) {
    const dos_collection::ExpectedGame& game = expected[i];
    SCOPED_TRACE(game.folder);
    // A group takes eight games: i = 7 gives 1.8, i = 8 gives 2.1 and i = 9 gives 2.2.
    std::string number = i < 8 ? "1." + std::to_string(i + 1) : "2." + std::to_string(i - 7);
    std::string icon =
        game.picture[0] != 0 ? "icon " + std::to_string(new_icon++) + " from " + game.picture : "icon 28";
    std::string line = "added\t" + number + "\t" + game.title + "\t";
    size_t at = r.out.find(line);
    ASSERT_NE(at, std::string::npos) << r.out;
    // What follows the title up to the end of the line: working folder, program, icon and group.
    // The ASSERT_NE above must come first, as at is used here as a real position.
    std::string rest = r.out.substr(at + line.size(), r.out.find('\n', at) - at - line.size());
    EXPECT_NE(rest.find("\t" + std::string(game.program) + "\t" + icon + "\tgroup \"GAMES " +
                        std::string(i < 8 ? "1" : "2") + "\""),
              std::string::npos)
        << rest;
  }
  // Both long names shorten to COMMAN, so the number after the tilde alone tells the two folders
  // apart.
  EXPECT_NE(r.out.find("D:\\GAMES\\COMMAN~1\tKEEN4E.EXE"), std::string::npos) << "a short name for the long one";
  EXPECT_NE(r.out.find("D:\\GAMES\\COMMAN~2\tKEEN5E.EXE"), std::string::npos) << "the same six letters";
  EXPECT_NE(r.out.find("skipped\tSetup Only\tonly setup programs"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("skipped\tEmpty Folder\tno DOS program in it"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("DEEP"), std::string::npos) << "four folders down is not looked into";
  EXPECT_NE(r.out.find("added 10 games\n"), std::string::npos) << r.out;

  std::vector<IndexedPicture> icons;
  std::string error;
  ASSERT_TRUE(read_icon_library(file("miboicon.whf").string(), &icons, &error)) << error;
  // Icon numbers count from 1 and this vector from 0: icons[30] is icon 31, the first one added to
  // the library's 30.
  ASSERT_EQ(icons.size(), 33u) << "three pictures became icons";
  // The blue of the ICO's larger bitmap, the green PNG, the red BMP.
  EXPECT_EQ(icons[30].at(32, 32), 1);
  EXPECT_EQ(icons[31].at(32, 32), 2);
  EXPECT_EQ(icons[32].at(32, 32), 4);

  RunResult listed = menu_tool("list");
  EXPECT_NE(listed.out.find("1\tGAMES 1\t[group of 8]\t\ticon 8\n"), std::string::npos) << listed.out;
  EXPECT_NE(listed.out.find("2\tGAMES 2\t[group of 2]"), std::string::npos) << listed.out;
  // The title is cut to 12 characters, "Commander Ke", while the folder is shown as the short DOS
  // path with the host's full name in brackets.
  EXPECT_NE(listed.out.find("1.3\tCommander Ke\tD:\\GAMES\\COMMAN~1 (D:\\GAMES\\Commander Keen 4 - Secret of the "
                            "Oracle (1991))\tKEEN4E.EXE\ticon 32\n"),
            std::string::npos)
      << listed.out;

  // Taken after the first import, so the comparisons below show that the repeat changed neither
  // file.
  std::vector<uint8_t> def = read_bytes(file("mibo.def")), library = read_bytes(file("miboicon.whf"));
  RunResult again = menu_tool("import-dos '" + games().string() + "'");
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_NE(again.out.find("skipped\tCommander Keen 4 - Secret of the Oracle (1991)\tin the menu already, as 1.3"),
            std::string::npos)
      << again.out;
  EXPECT_NE(again.out.find("added 0 games\n"), std::string::npos) << again.out;
  EXPECT_EQ(read_bytes(file("mibo.def")), def);
  EXPECT_EQ(read_bytes(file("miboicon.whf")), library);

  // A game that comes later goes into the import's group with room.
  ASSERT_TRUE(dos_collection::assemble(GAME_SOURCE, games() / "Zap" / "ZAP.COM", "ZAP", false));
  // The ten games filled group 1 with eight and put two in group 2, so the eleventh becomes 2.3
  // and no third group is opened.
  RunResult later = menu_tool("import-dos '" + games().string() + "'");
  EXPECT_NE(later.out.find("added\t2.3\tZap\tD:\\GAMES\\Zap\tZAP.COM\ticon 28\tgroup \"GAMES 2\""), std::string::npos)
      << later.out;
}

TEST_F(DosImportCommand, DryRunWritesNothingAndPickTakesTheUsersProgram) {
  std::vector<uint8_t> def = read_bytes(file("mibo.def")), library = read_bytes(file("miboicon.whf"));
  RunResult dry = menu_tool("import-dos --dry-run '" + games().string() + "'");
  ASSERT_EQ(dry.status, 0) << dry.err;
  // The dry run gives the same number, title and short path that a real import gives.
  EXPECT_NE(dry.out.find("would add\t1.3\tCommander Ke\tD:\\GAMES\\COMMAN~1\tKEEN4E.EXE"), std::string::npos)
      << dry.out;
  EXPECT_NE(dry.out.find("would add 10 games\n"), std::string::npos) << dry.out;
  EXPECT_EQ(read_bytes(file("mibo.def")), def);
  EXPECT_EQ(read_bytes(file("miboicon.whf")), library);

  // The candidates of one game in the rules' order, the setup program last.
  RunResult picked =
      menu_tool("import-dos --pick '" + (games() / "Starter (1990)").string() + "' '" + games().string() + "'", "2\\n");
  // The piped 2 picks the second candidate, MAIN.EXE, over the rules' choice GO.BAT.
  ASSERT_EQ(picked.status, 0) << picked.err;
  EXPECT_NE(picked.out.find("1\tGO.BAT\tthe rules' choice\n2\tMAIN.EXE\n3\tSETBLAST.EXE\ta setup program\n"),
            std::string::npos)
      << picked.out;
  // Starter is the eighth game, hence 1.8; had the dry run stored anything, the numbers would have
  // moved on.
  EXPECT_NE(picked.out.find("added\t1.8\tStarter\tD:\\GAMES\\STARTE~1\tMAIN.EXE\t"), std::string::npos) << picked.out;

  // This folder lies inside the collection but holds no DOS program, so --pick refuses it.
  RunResult wrong =
      menu_tool("import-dos --pick '" + (games() / "Empty Folder").string() + "' '" + games().string() + "'");
  EXPECT_EQ(wrong.status, 1);
  EXPECT_NE(wrong.err.find("not a game of"), std::string::npos) << wrong.err;
}

TEST_F(DosImportCommand, AFolderNoDriveReachesIsRefusedWithTheLineThatWould) {
  std::vector<uint8_t> def = read_bytes(file("mibo.def"));
  // Each case gives its whole drive map and calls run_shell directly, because menu_tool would add
  // the D: that must be absent here.
  struct Case {
    const char* what;
    std::string drives;
    std::string said;
  } cases[] = {
      {"no drive holds it", "C=" + drive().string(), "no drive of the map holds it"},
      {"only Z:", "C=" + drive().string() + ";Z=/", "only Z:, which is DOSBox's own"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunResult r = run_shell("MIBO_DRIVES='" + c.drives + "' '" MIBO_MENU "' --menu-dir '" + drive().string() +
                            "' import-dos '" + games().string() + "'");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    // In both cases D: is unused, so the suggested line names that letter, also when Z: already
    // covers the folder.
    EXPECT_NE(
        r.err.find("the line \"D = " + games().string() + "\" in the [drives] of mibo.conf would make it drive D:"),
        std::string::npos)
        << r.err;
    EXPECT_EQ(read_bytes(file("mibo.def")), def);
  }
}

}  // namespace
}  // namespace menu_test
