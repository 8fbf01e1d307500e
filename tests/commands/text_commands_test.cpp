// mibo-menu and mibo-phone run as a user runs them, on a menu folder that the
// real Menu program then shows: import with its backup and its refusal of a
// bad line, add, remove and move, the desktop's applications with their theme
// icons, the phone book from vCard and CSV, and the refusal to write while
// the folder's lock is held.
#include <signal.h>
#include <sys/wait.h>

#include "commands/icon_theme.h"
#include "formats/phone_image.h"
#include "formats/whf_file.h"
#include "platform/file_lock.h"
#include "tests/menu/menu_run.h"

namespace menu_test {
namespace {

class TextCommands : public MenuRun {
 protected:
  // A command on the drive's menu folder; env before it, args after --menu-dir.
  RunResult tool(const std::string& program, const std::string& args, const std::string& env = "") {
    // librsvg's libraries keep caches to the end (lsan.supp).
    const char* lsan = getenv("LSAN_OPTIONS");
    std::string suppressions = "LSAN_OPTIONS='print_suppressions=0:suppressions=" FIXTURES "/lsan.supp" +
                               std::string(lsan != nullptr && lsan[0] != 0 ? std::string(":") + lsan : "") + "' ";
    return run_shell(suppressions + "MIBO_DRIVES='C=" + drive().string() + ";Z=/' " + env + " '" + program +
                     "' --menu-dir '" + drive().string() + "' " + args);
  }
  RunResult menu_tool(const std::string& args, const std::string& env = "") { return tool(MIBO_MENU, args, env); }
  RunResult phone_tool(const std::string& args) { return tool(MIBO_PHONE, args); }
  void write_text(const std::string& name, const std::string& text) {
    write_bytes(root_ / name, text.data(), text.size());
  }
  std::string text_file(const std::string& name) { return (root_ / name).string(); }
  // The folder of the desktop entries that import-desktop reads.
  fs::path applications() {
    fs::create_directories(root_ / "applications");
    return root_ / "applications";
  }
  // The application entry NAME.desktop there: its group and type, then keys.
  void desktop_entry(const std::string& name, const std::string& keys) {
    std::ofstream(applications() / (name + ".desktop")) << "[Desktop Entry]\nType=Application\n" << keys;
  }
};

TEST_F(TextCommands, ImportReplacesTheMenuKeepsTheOldOneAndTakesNothingFromABadText) {
  write_package(3);
  std::vector<uint8_t> before = read_bytes(file("mibo.def"));
  RunResult exported = menu_tool("export " + text_file("menu.txt"));
  ASSERT_EQ(exported.status, 0) << exported.err;

  // The export read back gives the same bytes.
  ASSERT_EQ(menu_tool("import " + text_file("menu.txt")).status, 0);
  EXPECT_EQ(read_bytes(file("mibo.def")), before);

  std::vector<uint8_t> exported_bytes = read_bytes(root_ / "menu.txt");
  std::string text(exported_bytes.begin(), exported_bytes.end());
  size_t at = text.find("title = ITEM02");
  ASSERT_NE(at, std::string::npos) << text;
  text.replace(at, 14, "title = 둘째 Two");
  write_text("edited.txt", text);
  RunResult imported = menu_tool("import " + text_file("edited.txt"));
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(read_bytes(file("mibo.bak")), before);
  RunResult listed = menu_tool("list");
  EXPECT_NE(listed.out.find("2\t둘째 Two\tc:\\\tnoprog\ticon 2\n"), std::string::npos) << listed.out;

  // A bad line: its message names the file and the line, nothing changes.
  std::vector<uint8_t> edited = read_bytes(file("mibo.def"));
  const std::string title = "title = 둘째 Two";
  text.replace(text.find(title), title.size(), "title = 둘째 Two 2와3");
  write_text("bad.txt", text + "\n[item 4]\nicon = many\n");
  RunResult bad = menu_tool("import " + text_file("bad.txt"));
  EXPECT_EQ(bad.status, 1);
  int title_line = 1 + int(std::count(text.begin(), text.begin() + long(text.find("title = 둘째")), '\n'));
  int icon_line = 1 + int(std::count(text.begin(), text.end(), '\n')) + 2;
  EXPECT_EQ(bad.err, "mibo-menu: " + text_file("bad.txt") + ":" + std::to_string(title_line) +
                         ": title \"둘째 Two 2와3\": 13 bytes, over the 12 the field holds\n"
                         "mibo-menu: " +
                         text_file("bad.txt") + ":" + std::to_string(icon_line) +
                         ": icon \"many\" is not an icon number\n");
  EXPECT_EQ(read_bytes(file("mibo.def")), edited);
  EXPECT_EQ(read_bytes(file("mibo.bak")), before);

  // An icon the library (30 icons) does not hold would show an empty box:
  // refused with its line; in an unused slot it is kept as it is.
  const std::string icon = "icon = 2\n";
  std::string beyond = text;
  beyond.replace(beyond.find(icon), icon.size(), "icon = 400\n");
  write_text("beyond.txt", beyond);
  RunResult refused = menu_tool("import " + text_file("beyond.txt"));
  EXPECT_EQ(refused.status, 1);
  int beyond_line = 1 + int(std::count(beyond.begin(), beyond.begin() + long(beyond.find("icon = 400")), '\n'));
  EXPECT_NE(refused.err.find(":" + std::to_string(beyond_line) + ": icon 400: the icon library has 30 icons\n"),
            std::string::npos)
      << refused.err;
  EXPECT_EQ(read_bytes(file("mibo.def")), edited);
}

TEST_F(TextCommands, AddRemoveAndMoveAsTheMenuDoes) {
  write_back_picture();
  write_icon_library(30);
  write_menu_def({program_item("ONE", 1), group_item("GROUP", 2, 1), program_item("THREE", 3)},
                 {{}, {program_item("INSIDE", 4)}}, 2);
  fs::path png = root_ / "red.png";
  Picture red;
  red.width = red.height = 64;
  red.pixels.assign(64 * 64, Rgba{255, 85, 85, 255});  // light red of the palette
  std::string error;
  ASSERT_TRUE(write_png(png.string(), red, &error)) << error;

  EXPECT_EQ(menu_tool("add --title 넷 --workdir 'C:\\' --program edit --icon-png " + png.string()).out, "added 4\n");
  EXPECT_EQ(menu_tool("add --title 안에 --workdir 'C:\\' --program x --group 2 --icon 7").out, "added 2.2\n");
  std::vector<IndexedPicture> icons;
  ASSERT_TRUE(read_icon_library(file("miboicon.whf").string(), &icons, &error)) << error;
  ASSERT_EQ(icons.size(), 31u);
  EXPECT_EQ(icons[30].colours, std::vector<uint8_t>(64 * 64, 12));  // icon 31

  EXPECT_EQ(menu_tool("move 2 4").status, 0);  // the group goes to the end with its members
  EXPECT_EQ(menu_tool("move 4.2 4.1").status, 0);
  EXPECT_EQ(menu_tool("list").out,
            "1\tONE\tc:\\\tnoprog\ticon 1\n2\tTHREE\tc:\\\tnoprog\ticon 3\n3\t넷\tC:\\\tedit\ticon 31\n"
            "4\tGROUP\t[group of 2]\t\ticon 2\n4.1\t안에\tC:\\\tx\ticon 7\n4.2\tINSIDE\tc:\\\tnoprog\ticon 4\n");
  EXPECT_EQ(read_bytes(file("mibo.def"))[4], 4);  // the group to reopen followed its group
  EXPECT_EQ(menu_tool("remove 1").status, 0);
  EXPECT_EQ(menu_tool("remove 3.1").status, 0);
  EXPECT_EQ(menu_tool("list").out,
            "1\tTHREE\tc:\\\tnoprog\ticon 3\n2\t넷\tC:\\\tedit\ticon 31\n3\tGROUP\t[group of 1]\t\ticon 2\n"
            "3.1\tINSIDE\tc:\\\tnoprog\ticon 4\n");

  struct Case {
    std::string args;
    int status;
    std::string message;
  } cases[] = {
      {"add --title 가나다라마바사 --workdir C: --program x", 1,
       "mibo-menu: --title \"가나다라마바사\": 14 bytes, over the 12 the field holds\n"},
      {"add --title x --workdir C: --program x --group 1", 1, "mibo-menu: --group 1: there is no group 1\n"},
      {"add --title x --workdir C: --program x --icon 32", 1, "mibo-menu: --icon 32: the icon library has 31 icons\n"},
      {"remove 9", 1, "mibo-menu: there is no item 9 (the menu has 3 items)\n"},
      {"move 1 3.1", 1, "mibo-menu: move works at the top level or inside one group: 1 and 3.1 are not alike\n"},
      {"remove 21", 64, "mibo-menu: \"21\" is no item number (1-20, or G.M in group G) (mibo-menu --help)\n"},
      {"frobnicate", 64, "mibo-menu: unknown command frobnicate (mibo-menu --help)\n"},
  };
  std::vector<uint8_t> kept = read_bytes(file("mibo.def"));
  for (const Case& c : cases) {
    RunResult r = menu_tool(c.args);
    EXPECT_EQ(r.status, c.status) << c.args;
    EXPECT_EQ(r.err, c.message) << c.args;
  }
  EXPECT_EQ(read_bytes(file("mibo.def")), kept);

  // Without --icon the item shows icon 1, as the registration form starts.
  EXPECT_EQ(menu_tool("add --title plain --workdir C: --program y").out, "added 4\n");
  EXPECT_NE(menu_tool("list").out.find("4\tplain\tC:\ty\ticon 1\n"), std::string::npos);
}

TEST_F(TextCommands, BytesPastTheRecordsStayThroughEveryEdit) {
  write_package(2);
  std::vector<uint8_t> after(100), options_after(72);
  for (size_t i = 0; i < after.size(); i++) after[i] = uint8_t(i * 3 + 1);
  for (size_t i = 0; i < options_after.size(); i++) options_after[i] = uint8_t(0xF0 - i);
  auto append = [](const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::vector<uint8_t> whole = read_bytes(path);
    whole.insert(whole.end(), bytes.begin(), bytes.end());
    write_bytes(path, whole.data(), whole.size());
  };
  append(file("mibo.def"), after);
  append(file("mibooptn.dat"), options_after);
  std::vector<uint8_t> def = read_bytes(file("mibo.def")), options = read_bytes(file("mibooptn.dat"));
  ASSERT_EQ(menu_tool("export " + text_file("menu.txt")).status, 0);
  ASSERT_EQ(menu_tool("import " + text_file("menu.txt")).status, 0);
  EXPECT_EQ(read_bytes(file("mibo.def")), def);
  EXPECT_EQ(read_bytes(file("mibooptn.dat")), options);
  for (const char* edit : {"add --title x --workdir c: --program x", "move 3 1", "remove 1"}) {
    ASSERT_EQ(menu_tool(edit).status, 0) << edit;
    std::vector<uint8_t> now = read_bytes(file("mibo.def"));
    ASSERT_EQ(now.size(), def.size()) << edit;
    EXPECT_TRUE(std::equal(after.begin(), after.end(), now.end() - long(after.size()))) << edit;
  }
  EXPECT_EQ(read_bytes(file("mibooptn.dat")), options);
}

TEST_F(TextCommands, ControlBytesOfAFileReachNoTerminal) {
  write_back_picture();
  write_icon_library(3);
  MenuItem red = program_item("\x1b[31mred", 1);
  std::strcpy(red.program, "x\x07\x7f");
  write_menu_def({red});
  EXPECT_EQ(menu_tool("list").out, "1\t\\x{1B}[31mred\tc:\\\tx\\x{07}\\x{7F}\ticon 1\n");
  PhoneEntry entry{};
  std::strcpy(entry.name, "\x1b]0;t\x07");
  std::strcpy(entry.number, "1\r2");
  PhoneBookImage book;
  book.entries = {entry};
  std::vector<uint8_t> bytes = phone_image_bytes(book);
  write_bytes(file("mibophon.dat"), bytes.data(), bytes.size());
  EXPECT_EQ(phone_tool("list").out, "1\t\\x{1B}]0;t\\x{07}\t1\\x{0D}2\n");

  // An export keeps every byte for a file or a pipe, and shows them escaped on
  // a terminal (script gives the command one).
  EXPECT_NE(phone_tool("export --format csv").out.find("\x1b]0;t\x07,\"1\r2\""), std::string::npos);
  if (system("command -v script >/dev/null 2>&1") != 0) GTEST_SKIP() << "no script (bsdutils)";
  RunResult shown = run_shell("script -qec \"MIBO_DRIVES='C=" + drive().string() + "' '" + MIBO_PHONE +
                              "' --menu-dir '" + drive().string() + "' export --format csv\" /dev/null");
  EXPECT_NE(shown.out.find("\\x{1B}]0;t\\x{07},\"1\\x{0D}2\""), std::string::npos) << shown.out;
  EXPECT_EQ(shown.out.find('\x1b'), std::string::npos);
}

TEST_F(TextCommands, NothingIsWrittenWhileTheLockIsHeldAndAllAfterItsHolderIsKilled) {
  write_package(2);
  std::vector<uint8_t> before = read_bytes(file("mibo.def"));
  // A holder of the lock as the Menu program holds it: a process of its own
  // that takes it and waits to be killed.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t holder = fork();
  if (holder == 0) {
    int descriptor = -1;
    char taken = take_file_lock(file("mibo.lck").c_str(), &descriptor, true) == FileLock::taken ? 'y' : 'n';
    if (write(ready[1], &taken, 1) != 1) _exit(1);
    for (;;) pause();
  }
  char taken = 0;
  ASSERT_EQ(read(ready[0], &taken, 1), 1);
  close(ready[0]);
  close(ready[1]);
  ASSERT_EQ(taken, 'y');
  write_text("empty.txt", "");
  for (const std::string& args :
       {std::string("remove 1"), std::string("move 1 2"), std::string("add --title a --workdir b --program c"),
        "import " + text_file("empty.txt")}) {
    RunResult r = menu_tool(args);
    EXPECT_EQ(r.status, 1) << args;
    EXPECT_NE(r.err.find("a Menu program is running on " + drive().string()), std::string::npos) << r.err;
  }
  RunResult phone = phone_tool("add 홍길동 1234");
  EXPECT_EQ(phone.status, 1);
  EXPECT_NE(phone.err.find("a Menu program is running"), std::string::npos) << phone.err;
  EXPECT_EQ(menu_tool("list").status, 0);  // reading goes on
  EXPECT_EQ(read_bytes(file("mibo.def")), before);
  EXPECT_FALSE(fs::exists(file("mibophon.dat")));

  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);
  EXPECT_EQ(menu_tool("remove 1").status, 0);
  EXPECT_EQ(phone_tool("add 홍길동 1234").status, 0);
}

TEST_F(TextCommands, AProgramTheMenuStartsDoesNotKeepItsLock) {
  write_back_picture();
  write_icon_library(30);
  write_options(1, 3);
  // The started program looks at the lock from where the menu ran.
  std::ofstream(file("check")) << "#!/bin/sh\nflock -n mibo.lck echo free >started.txt || echo held >started.txt\n";
  fs::permissions(file("check"), fs::perms::owner_all);
  MenuItem item = program_item("CHECK", 1);
  std::strcpy(item.program, "check");
  write_menu_def({item});
  RunResult r = run("key Enter\n");
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<uint8_t> started = read_bytes(file("started.txt"));
  EXPECT_EQ(std::string(started.begin(), started.end()), "free\n");
}

// Entries and icons of the test's own (desktop/): a plain program, one run
// in the terminal, one with a field code, their icons found in the hicolor
// theme of the data folders, two SVG and one PNG.
TEST_F(TextCommands, DesktopEntriesOfInstalledApplicationsWithTheirThemeIcons) {
  const std::string data = std::string(FIXTURES) + "/desktop";
  const std::string entries[] = {data + "/applications/viewer.desktop", data + "/applications/monitor.desktop",
                                 data + "/applications/editor.desktop"};
  // The programs, on drive C: and found along PATH.
  const fs::path bin = drive() / "bin";
  fs::create_directory(bin);
  for (const char* program : {"viewer", "monitor", "editor", "term"}) {
    std::ofstream(bin / program) << "#!/bin/sh\n";
    fs::permissions(bin / program, fs::perms::owner_all);
  }
  write_back_picture();
  write_icon_library(30);
  write_menu_def({});
  write_options(1, 3);
  // The test's themes only, not icons of the user's own.
  setenv("XDG_DATA_DIRS", data.c_str(), 1);
  setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
  const std::string path = "PATH=" + bin.string();
  RunResult r = menu_tool("import-desktop " + entries[0] + " " + entries[1] + " " + entries[2],
                          "MIBO_TERMINAL='term -e' MIBO_ICON_THEME= " + path);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "added 3 items\n");
  EXPECT_EQ(menu_tool("list").out,
            "1\tViewer\tC:\\bin\tC:\\bin\\viewer\ticon 31\n"
            "2\tMonitor\tC:\\bin\tC:\\bin\\term -e monitor\ticon 32\n"
            "3\tEditor\tC:\\bin\tC:\\bin\\editor\ticon 33\n");

  // Once is enough: a second import adds nothing.
  RunResult again = menu_tool("import-desktop " + entries[2], path);
  EXPECT_EQ(again.out, "added 0 items\n");
  EXPECT_EQ(again.err, "mibo-menu: " + entries[2] + ": skipped: the menu has it already as item 3\n");

  // Each icon is the theme's picture through png2icon's converter: the PNG
  // itself, and the SVG icons drawn at 64 x 64 first.
  std::vector<IndexedPicture> icons;
  std::string error;
  ASSERT_TRUE(read_icon_library(file("miboicon.whf").string(), &icons, &error)) << error;
  ASSERT_EQ(icons.size(), 33u);
  const std::string theme_files[] = {data + "/icons/hicolor/scalable/apps/viewer.svg",
                                     data + "/icons/hicolor/scalable/apps/monitor.svg",
                                     data + "/icons/hicolor/64x64/apps/editor.png"};
  EXPECT_EQ(find_theme_icon("editor", ""), theme_files[2]);
  EXPECT_EQ(find_theme_icon("monitor", ""), theme_files[1]);
  for (int i = 0; i < 3; i++) {
    std::string png = theme_files[i];
    if (png.ends_with(".svg")) {
      png = (root_ / ("icon" + std::to_string(i) + ".png")).string();
      ASSERT_EQ(std::system(("rsvg-convert -w 64 -h 64 -o '" + png + "' '" + theme_files[i] + "'").c_str()), 0);
    }
    IndexedPicture expected;
    ASSERT_TRUE(png_to_icon(png, Dither::pattern, &expected, &error)) << error;
    int differing = 0;
    for (size_t p = 0; p < expected.colours.size(); p++) differing += expected.colours[p] != icons[30 + i].colours[p];
    EXPECT_LE(differing, 8) << theme_files[i];  // rsvg-convert may round an edge pixel differently
    for (uint8_t colour : icons[30 + i].colours) ASSERT_LT(colour, 16);
  }

  // The menu shows them: each box holds its icon from the library.
  RunResult shown = run("snap desktop.png\nkey Esc\nkey y\n");
  ASSERT_EQ(shown.status, 119) << shown.err;
  Screen screen = snap("desktop.png");
  ASSERT_TRUE(screen.valid());
  for (int k = 2; k <= 3; k++) {
    int differing = 0;
    for (int y = 0; y < 64; y++)
      for (int x = 0; x < 64; x++)
        differing += screen.at(box_x(k) + 24 + x, box_y(k) + 4 + y) != icons[29 + k].at(x, y);
    EXPECT_EQ(differing, 0) << "box " << k;
  }
}

TEST_F(TextCommands, DesktopEntriesTakeWhatFitsAndSayWhatTheyLeftOut) {
  write_icon_library(30);
  write_programs(17);
  fs::path folder = applications();
  desktop_entry("a-long", "Name=Long\nName[ko]=아주긴프로그램이름\nExec=/bin/true %U\nPath=/tmp\n");
  desktop_entry("b-hidden", "Name=Hidden\nExec=/bin/true\nNoDisplay=true\n");
  desktop_entry("c-other", "Name=Other\nExec=/bin/true\nOnlyShowIn=KDE;\n");
  desktop_entry("d-too-long", "Name=TooLong\nExec=/bin/true " + std::string(40, 'x') + "\n");
  desktop_entry("e-missing", "Name=Missing\nExec=no-such-program-here\n");
  desktop_entry("f-sh", "Name=Shell\nExec=sh -c true\nTerminal=true\n");
  desktop_entry("g-emoji", "Name=웃음😀\nExec=/bin/true\n");
  desktop_entry("h-late", "Name=Late\nExec=/bin/true late\n");
  desktop_entry("i-later", "Name=Later\nExec=/bin/true later\n");
  desktop_entry("j-last", "Name=Last\nExec=/bin/true last\n");
  RunResult r = menu_tool("import-desktop " + folder.string(),
                          "MIBO_TERMINAL='xterm -e' PATH=/usr/bin:/bin XDG_CURRENT_DESKTOP=XFCE");
  ASSERT_EQ(r.status, 0) << r.err;
  std::string f = folder.string() + "/";
  EXPECT_EQ(r.err,
            "mibo-menu: " + f +
                "a-long.desktop: the title \"아주긴프로그램이름\" is cut to \"아주긴프로그\" (12 bytes)\n"
                "mibo-menu: " +
                f + "d-too-long.desktop: skipped: the program line \"Z:\\bin\\true " + std::string(40, 'x') +
                "\" is over the 40 bytes an item holds\n"
                "mibo-menu: " +
                f +
                "e-missing.desktop: skipped: the program no-such-program-here is not installed\n"
                "mibo-menu: " +
                f +
                "g-emoji.desktop: skipped: the title \"웃음😀\": '😀' (U+1F600) has no Johab code\n"
                "mibo-menu: the menu holds 20 items; left out: Later (i-later.desktop), Last (j-last.desktop)\n");
  RunResult listed = menu_tool("list");
  EXPECT_NE(listed.out.find("18\t아주긴프로그\tZ:\\tmp\tZ:\\bin\\true\ticon 0\n"), std::string::npos) << listed.out;
  EXPECT_NE(listed.out.find("19\tShell\tZ:\\usr\\bin\tZ:\\usr\\bin\\xterm -e sh -c true\ticon 0\n"), std::string::npos)
      << listed.out;
}

// A long title is cut on a whole character with no blank left at its end;
// mibo's own entry is no application to start from the menu.
TEST_F(TextCommands, DesktopTitlesAreCutCleanlyAndMibosOwnEntryIsSkipped) {
  write_icon_library(30);
  write_programs(1);
  fs::path folder = applications();
  desktop_entry("display-im6", "Name=ImageMagick (display)\nExec=/bin/true\n");
  desktop_entry("mibo", "Name=mibo\nExec=mibo\n");
  RunResult r = menu_tool("import-desktop " + folder.string(), "PATH=/usr/bin:/bin");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("is cut to \"ImageMagick\" (12 bytes)"), std::string::npos) << r.err;
  EXPECT_EQ(menu_tool("list").out, "1\tITEM01\tc:\\\tnoprog\ticon 1\n2\tImageMagick\tZ:\\bin\tZ:\\bin\\true\ticon 0\n");
  RunResult named = menu_tool("import-desktop " + (folder / "mibo.desktop").string(), "PATH=/usr/bin:/bin");
  EXPECT_NE(named.err.find("mibo.desktop: skipped: the entry of mibo itself"), std::string::npos) << named.err;
}

// A terminal's program is checked as any program is and reaches the terminal
// as words of its own; no shell reads Exec.
TEST_F(TextCommands, DesktopEntriesForATerminalAreWordsNeverAShellLine) {
  write_icon_library(3);
  write_programs(0);
  fs::path folder = applications();
  desktop_entry("a-redirect", "Name=Id\nExec=\"id>q\"\nTerminal=true\n");
  desktop_entry("b-words", "Name=Words\nExec=sh -c \"echo a b\"\nTerminal=true\n");
  desktop_entry("c-escape", "Name=\x1b[2J\nExec=/bin/true\n");
  desktop_entry("d-newline", "Name=Nl\nExec=/bin/true a\\nb\n");
  RunResult r = menu_tool("import-desktop " + folder.string(), "MIBO_TERMINAL='xterm -e' PATH=/usr/bin:/bin");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "added 1 item\n");
  std::string f = folder.string() + "/";
  EXPECT_EQ(r.err, "mibo-menu: " + f + "a-redirect.desktop: skipped: the program id>q is not installed\n" +
                       "mibo-menu: " + f +
                       "c-escape.desktop: skipped: the title \"\\x{1B}[2J\": holds the control byte 0x1B, which no "
                       "text may hold\n" +
                       "mibo-menu: " + f +
                       "d-newline.desktop: skipped: the program line \"Z:\\bin\\true a\\x{0A}b\": holds the control "
                       "byte 0x0A, which no text may hold\n");
  EXPECT_EQ(menu_tool("list").out, "1\tWords\tZ:\\usr\\bin\tZ:\\usr\\bin\\xterm -e sh -c \"echo a b\"\ticon 0\n");
  EXPECT_FALSE(fs::exists(drive() / "q"));
}

TEST_F(TextCommands, PhoneBookFromVCardAndCsvSortedAsTheDialerSortsIt) {
  RunResult vcard = phone_tool(std::string("import ") + FIXTURES + "/contacts.vcf");
  ASSERT_EQ(vcard.status, 0) << vcard.err;
  EXPECT_EQ(vcard.out, "added 4 entries, skipped 1 the book cannot call or hold\n");
  EXPECT_NE(vcard.err.find("skipped: the 팩스 number \"+1-919-676-9564\" of \"김영희\" (--all-numbers takes it)"),
            std::string::npos)
      << vcard.err;
  ASSERT_EQ(phone_tool(std::string("import ") + FIXTURES + "/contacts.csv").status, 0);
  EXPECT_EQ(phone_tool("list").out,
            "1\tFrank Dawson\t555-0100\n2\tKim, Young\t010-1234-5678\n3\t김영희\t+1-919-676-9515\n"
            "4\t이순신\t123,456\n5\t홍길동\t02-555-5555\n"
            "6\t홍길동 집\t+82-2-555-5555\n7\t홍길동 휴대폰\t+82-10-1234-5678\n");
  std::vector<uint8_t> book = read_bytes(file("mibophon.dat"));
  ASSERT_EQ(book.size(), 5u + 7 * 42);
  // A second import of the same contacts adds nothing and writes nothing,
  // each skipped entry named with its line.
  RunResult again = phone_tool(std::string("import ") + FIXTURES + "/contacts.vcf");
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.out, "added 0 entries, skipped 4 already in the book, skipped 1 the book cannot call or hold\n");
  EXPECT_NE(again.err.find("contacts.vcf:8: skipped: \"홍길동 집\" +82-2-555-5555 is in the book already"),
            std::string::npos)
      << again.err;
  EXPECT_EQ(read_bytes(file("mibophon.dat")), book);
  EXPECT_EQ(std::vector<uint8_t>(book.begin(), book.begin() + 5), (std::vector<uint8_t>{5, 1, 1, 7, 0}));

  // The book's own text round-trips it; a bad row adds nothing.
  ASSERT_EQ(phone_tool("export " + text_file("book.txt")).status, 0);
  ASSERT_EQ(phone_tool("remove 2").status, 0);
  ASSERT_EQ(phone_tool("import " + text_file("book.txt")).status, 0);
  EXPECT_EQ(read_bytes(file("mibophon.dat")), book);
  write_text("bad.csv", "name,number\n새사람,1\n웃음😀,2\n");
  RunResult bad = phone_tool("import " + text_file("bad.csv"));
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.err, "mibo-phone: " + text_file("bad.csv") + ":3: name \"웃음😀\": '😀' (U+1F600) has no Johab code\n");
  // A byte of no character is shown escaped, never raw, in the refusal and in a notice.
  write_text("raw.vcf",
             "BEGIN:VCARD\r\r\nFN:a\xFF"
             "b\r\r\nTEL:1\r\r\nEND:VCARD\r\r\n");
  RunResult raw = phone_tool("import " + text_file("raw.vcf"));
  EXPECT_EQ(raw.status, 1);
  EXPECT_NE(raw.err.find("raw.vcf:3: name \"a\\x{FF}b\""), std::string::npos) << raw.err;
  EXPECT_EQ(raw.err.find('\xFF'), std::string::npos);
  EXPECT_EQ(read_bytes(file("mibophon.dat")), book);
  // The dialer opened from the menu takes the book as written and leaves it so.
  write_package(0);
  RunResult dialer =
      run("key F10\nkey Down\nkey Down\nkey Down\nkey Down\nkey Enter\nsnap dialer.png\nkey Esc\n"
          "key F10\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Enter\nkey y\n");
  ASSERT_EQ(dialer.status, 119) << dialer.err;
  EXPECT_TRUE(snap("dialer.png").valid());
  EXPECT_EQ(read_bytes(file("mibophon.dat")), book);
  // --all-numbers takes the fax number too; 김영희's two numbers are then
  // told apart by their types.
  RunResult all = phone_tool(std::string("import --all-numbers ") + FIXTURES + "/contacts.vcf");
  ASSERT_EQ(all.status, 0) << all.err;
  EXPECT_EQ(all.out, "added 2 entries, skipped 3 already in the book\n");
  EXPECT_NE(phone_tool("list").out.find("김영희 팩스\t+1-919-676-9564\n"), std::string::npos);
}

// vCard and CSV exports read back through import to the same book: names
// in Hangul and with a comma, a number with a comma, names made of a card's
// name and a number's type.
TEST_F(TextCommands, PhoneBookExportedToVCardAndCsvImportsBackTheSame) {
  ASSERT_EQ(phone_tool(std::string("import ") + FIXTURES + "/contacts.vcf").status, 0);
  ASSERT_EQ(phone_tool(std::string("import ") + FIXTURES + "/contacts.csv").status, 0);
  const std::string listed = phone_tool("list").out;
  const std::vector<uint8_t> book = read_bytes(file("mibophon.dat"));
  const int entries = int(std::count(listed.begin(), listed.end(), '\n'));
  ASSERT_EQ(book.size(), 5u + size_t(entries) * 42);
  ASSERT_GE(entries, 7);
  for (const char* format : {"vcf", "csv"}) {
    const std::string exported = text_file(std::string("book.") + format);
    RunResult out = phone_tool("export " + exported);
    ASSERT_EQ(out.status, 0) << format << ": " << out.err;
    for (int i = 0; i < entries; i++) ASSERT_EQ(phone_tool("remove 1").status, 0) << format;
    ASSERT_EQ(phone_tool("list").out, "") << format;
    RunResult in = phone_tool("import " + exported);
    ASSERT_EQ(in.status, 0) << format << ": " << in.err;
    EXPECT_EQ(in.out, "added " + std::to_string(entries) + " entries\n") << format;
    EXPECT_EQ(phone_tool("list").out, listed) << format;
    EXPECT_EQ(read_bytes(file("mibophon.dat")), book) << format;
  }
  // The format by --format, to standard output: CSV lines end in CR LF.
  RunResult csv = phone_tool("export --format csv");
  ASSERT_EQ(csv.status, 0) << csv.err;
  EXPECT_EQ(csv.out.substr(0, csv.out.find('\n')), "name,number\r");
  EXPECT_NE(csv.out.find("\r\n\"Kim, Young\",010-1234-5678\r\n"), std::string::npos) << csv.out;
  EXPECT_NE(csv.out.find("\r\n이순신,\"123,456\"\r\n"), std::string::npos) << csv.out;
}

}  // namespace
}  // namespace menu_test
