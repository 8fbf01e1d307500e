// mibo-menu and mibo-phone given what should not be there: a device, a FIFO,
// a folder or a sparse file of 3 GB in place of a text to import or of a data
// file, a PNG that claims 100000 x 100000 pixels, millions of bad lines and a
// value of megabytes. Each ends at once with status 1 and its message, and
// none takes much memory (the largest resident size of the command, as the
// system counts it for a waited child).
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "tests/menu/menu_run.h"

namespace menu_test {
namespace {

// Far above what any of these needs when it refuses early, far below what a
// reader that takes the input whole needs.
constexpr long MEMORY_BOUND_KB = 100 * 1024;

struct Measured {
  RunResult result;
  long max_kb = 0;
};

class HostileInput : public MenuRun {
 protected:
  // The command on the drive's menu folder, in a process of its own, so that
  // the peak resident size counted is this command's alone.
  Measured measure(const std::string& program, const std::string& args) {
    // The sanitizer's quarantine of freed memory would count as the command's.
    const char* asan = getenv("ASAN_OPTIONS");
    std::string quarantine = "ASAN_OPTIONS='quarantine_size_mb=8" +
                             std::string(asan != nullptr && asan[0] != 0 ? std::string(":") + asan : "") + "' ";
    const char* lsan = getenv("LSAN_OPTIONS");
    // A bound, not a wait: 15 MB of bad lines take over a minute under the
    // sanitizers on a fully loaded machine.
    std::string command = quarantine + "LSAN_OPTIONS='print_suppressions=0:suppressions=" FIXTURES "/lsan.supp" +
                          std::string(lsan != nullptr && lsan[0] != 0 ? std::string(":") + lsan : "") +
                          "' MIBO_DRIVES='C=" + drive().string() + ";Z=/' timeout 300 '" + program + "' --menu-dir '" +
                          drive().string() + "' " + args;
    fs::path peak = root_ / "peak.txt";
    pid_t child = fork();
    if (child == 0) {
      RunResult r = run_shell(command);
      struct rusage usage {};
      getrusage(RUSAGE_CHILDREN, &usage);
      std::ofstream(peak) << usage.ru_maxrss << " " << r.status;
      _exit(0);
    }
    waitpid(child, nullptr, 0);
    Measured m;
    std::ifstream(peak) >> m.max_kb >> m.result.status;
    std::vector<uint8_t> e = read_bytes(root_ / "err.txt");
    m.result.err.assign(e.begin(), e.end());
    return m;
  }
  std::string at(const std::string& name) const { return (root_ / name).string(); }
  void sparse(const fs::path& path) { fs::resize_file((std::ofstream(path), path), 3LL << 30); }
  void fifo(const fs::path& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }
  void text(const fs::path& path, const std::string& bytes) { write_bytes(path, bytes.data(), bytes.size()); }
  // head, then piece again and again to about size bytes, then tail.
  void repeated(const fs::path& path, const std::string& head, const std::string& piece, size_t size,
                const std::string& tail) {
    std::ofstream out(path, std::ios::binary);
    out << head;
    for (size_t n = 0; n < size; n += piece.size()) out << piece;
    out << tail;
  }
};

// A PNG of the given size in its header, its pixels left out: a reader that
// takes the header at its word asks for width x height x 4 bytes.
std::string png_header(uint32_t width, uint32_t height) {
  auto be32 = [](uint32_t v) { return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; };
  std::string chunk = "IHDR" + be32(width) + be32(height) + std::string{8, 6, 0, 0, 0};
  uint32_t crc = 0xFFFFFFFF;
  for (char c : chunk) {
    crc ^= uint8_t(c);
    for (int k = 0; k < 8; k++) crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320 : crc >> 1;
  }
  // The start of the first IDAT, where a reader has the header whole.
  return "\x89PNG\r\n\x1a\n" + be32(13) + chunk + be32(~crc) + be32(0) + "IDAT";
}

TEST_F(HostileInput, EachEndsWithItsMessageInLittleMemory) {
  write_package(2);
  const std::string def = file("mibo.def").string(), folder = drive().string();
  fs::create_directory(root_ / "folder");
  fifo(root_ / "fifo");
  sparse(root_ / "sparse");
  // Written a piece at a time: the test process stays small, as the peak
  // counted for the command includes what its fork started with.
  repeated(root_ / "bad-lines.txt", "", "no key here\n", 40u << 20, "");
  repeated(root_ / "big-value.txt", "[book]\nformat = ", "7777777777", 50u << 20, "\n");
  // Within the size a vCard may have: every line a problem, one value huge.
  repeated(root_ / "bad.vcf", "", "x\n", 15u << 20, "");
  // Within the bounds too, each of millions of the parts a reader keeps.
  repeated(root_ / "keys.txt", "[book]\n", "a = b\n", 15u << 20, "");
  repeated(root_ / "fields.csv", "name,number\n", "a,", 15u << 20, "\n");
  repeated(root_ / "rows.csv", "name,number\n", "a,1\n", 15u << 20, "");
  repeated(root_ / "numbers.vcf", "BEGIN:VCARD\nFN:a\n", "TEL:1\n", 15u << 20, "END:VCARD\n");
  repeated(root_ / "huge-name.txt", "[entry 1]\nname = ", "nnnnnnnnnn", 10u << 20, "\nnumber = 1\n");
  repeated(root_ / "huge-name.csv", "name,number\n", "nnnnnnnnnn", 10u << 20, ",1\n");
  repeated(root_ / "huge-name.vcf", "BEGIN:VCARD\nFN:", "nnnnnnnnnn", 10u << 20, "\nTEL:1\nEND:VCARD\n");
  text(root_ / "huge.png", png_header(100000, 100000));

  struct Case {
    const char* what;
    std::function<void()> setup;
    const char* program;
    std::string args, message;
  } cases[] = {
      {"a device as the text", [] {}, MIBO_MENU, "import /dev/zero", "/dev/zero: not a regular file"},
      {"a sparse 3 GB text", [] {}, MIBO_MENU, "import " + at("sparse"),
       at("sparse") + ": over the 1 MB a menu text may have"},
      {"a FIFO as the text", [] {}, MIBO_MENU, "import " + at("fifo"), at("fifo") + ": not a regular file"},
      {"a folder as the text", [] {}, MIBO_MENU, "import " + at("folder"), at("folder") + ": Is a directory"},
      {"40 MB of bad lines", [] {}, MIBO_MENU, "import " + at("bad-lines.txt"), "over the 1 MB a menu text may have"},
      {"a 50 MB value", [] {}, MIBO_PHONE, "import " + at("big-value.txt"),
       "over the 16 MB a phone book text may have"},
      {"a device as the phone text", [] {}, MIBO_PHONE, "import --format vcf /dev/zero",
       "/dev/zero: not a regular file"},
      {"a FIFO as the CSV", [] {}, MIBO_PHONE, "import --format csv " + at("fifo"), "not a regular file"},
      {"15 MB of bad vCard lines", [] {}, MIBO_PHONE, "import " + at("bad.vcf"), "more problems"},
      {"a name of 10 MB", [] {}, MIBO_PHONE, "import " + at("huge-name.vcf"),
       "2: FN is 10485760 bytes long, longer than any name or number"},
      {"a name of 10 MB in the book's text", [] {}, MIBO_PHONE, "import " + at("huge-name.txt"), "n…nnnnnnnn"},
      {"a value of 10 MB", [] {}, MIBO_PHONE, "import --format csv " + at("huge-name.csv"),
       "2: a field of 10485760 bytes, longer than any name or number"},
      {"millions of keys", [] {}, MIBO_PHONE, "import " + at("keys.txt"),
       "over 20000 sections and keys, more than any menu or phone book holds"},
      {"a CSV line of millions of fields", [] {}, MIBO_PHONE, "import " + at("fields.csv"),
       "2: expected 2 fields (name,number), found 7864321"},
      {"millions of CSV rows", [] {}, MIBO_PHONE, "import " + at("rows.csv"),
       "more than the 1560 entries a book holds"},
      {"a card of millions of numbers", [] {}, MIBO_PHONE, "import " + at("numbers.vcf"),
       "more than the 1560 entries a book holds"},
      {"a PNG of 100000 x 100000", [] {}, MIBO_MENU,
       "add --title x --workdir 'c:\\' --program x --icon-png " + at("huge.png"),
       "100000 x 100000 pixels, over the 4096 x 4096 a picture may have"},
      {"a device as the desktop entry", [] {}, MIBO_MENU, "import-desktop /dev/zero", "/dev/zero: not a regular file"},
      {"a FIFO as mibo.def", [&] { fs::remove(def), fifo(def); }, MIBO_MENU, "list",
       "cannot open mibo.def in " + folder + ": not a regular file"},
      {"a device as mibo.def", [&] { fs::remove(def), fs::create_symlink("/dev/zero", def); }, MIBO_MENU, "list",
       "cannot open mibo.def in " + folder + ": not a regular file"},
      {"a link loop as mibo.def", [&] { fs::remove(def), fs::create_symlink("mibo.def", def); }, MIBO_MENU, "list",
       "cannot open mibo.def in " + folder + ": Too many levels of symbolic links"},
      {"a sparse 3 GB mibo.def", [&] { fs::remove(def), sparse(def); }, MIBO_MENU, "list",
       "cannot open mibo.def in " + folder + ": File too large"},
      {"a folder as mibooptn.dat",
       [&] { write_package(2), fs::remove(file("mibooptn.dat")), fs::create_directory(file("mibooptn.dat")); },
       MIBO_MENU, "list", "cannot open mibooptn.dat in " + folder + ": Is a directory"},
      {"a FIFO as mibophon.dat", [&] { fifo(file("mibophon.dat")); }, MIBO_PHONE, "list",
       "cannot open mibophon.dat in " + folder + ": not a regular file"},
      {"a sparse 3 GB mibophon.dat", [&] { fs::remove(file("mibophon.dat")), sparse(file("mibophon.dat")); },
       MIBO_PHONE, "list", "cannot open mibophon.dat in " + folder + ": File too large"},
      {"a folder as mibophon.dat",
       [&] { fs::remove(file("mibophon.dat")), fs::create_directory(file("mibophon.dat")); }, MIBO_PHONE, "list",
       "cannot open mibophon.dat in " + folder + ": Is a directory"},
      {"a FIFO as miboicon.whf",
       [&] { fs::remove(file("mibooptn.dat")), fs::remove(file("miboicon.whf")), fifo(file("miboicon.whf")); },
       MIBO_MENU, "add --title x --workdir 'c:\\' --program x --icon 1",
       "cannot open miboicon.whf in " + folder + ": not a regular file"},
      {"a sparse 3 GB miboicon.whf", [&] { fs::remove(file("miboicon.whf")), sparse(file("miboicon.whf")); }, MIBO_MENU,
       "add --title x --workdir 'c:\\' --program x --icon 1",
       "cannot open miboicon.whf in " + folder + ": File too large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.setup();
    Measured m = measure(c.program, c.args);
    EXPECT_EQ(m.result.status, 1) << m.result.err;
    EXPECT_NE(m.result.err.find(c.message), std::string::npos) << m.result.err;
    EXPECT_LT(m.max_kb, MEMORY_BOUND_KB);
    // Only what is shown is said: at most the shown messages, each cut short.
    EXPECT_LT(m.result.err.size(), 8000u);
  }
}

// A FIFO or a folder among the desktop entries, and a FIFO where the theme
// has the icon: each said, the others taken, status 1 for what was not read.
TEST_F(HostileInput, DesktopEntriesAndIconsThatAreNoFiles) {
  write_package(2);
  fs::path apps = root_ / "apps", theme = root_ / "share/icons/hicolor/64x64/apps";
  fs::create_directories(apps / "c.desktop");
  fs::create_directories(theme);
  text(apps / "a.desktop", "[Desktop Entry]\nType=Application\nName=A\nExec=/bin/true\nIcon=fifo\n");
  fifo(apps / "b.desktop");
  fifo(theme / "fifo.png");
  RunResult r = run_shell("XDG_DATA_DIRS='" + (root_ / "share").string() + "' XDG_DATA_HOME='" +
                          (root_ / "home").string() + "' MIBO_DRIVES='C=" + drive().string() + ";Z=/' timeout 60 '" +
                          MIBO_MENU + "' --menu-dir '" + drive().string() + "' import-desktop '" + apps.string() + "'");
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.out, "added 1 item\n");
  std::string a = (apps / "a.desktop").string(), b = (apps / "b.desktop").string(), c = (apps / "c.desktop").string();
  EXPECT_EQ(r.err, "mibo-menu: " + a + ": no icon fifo in the icon themes; the item has none\n" + "mibo-menu: " + b +
                       ": not a regular file\n" + "mibo-menu: " + c + ": Is a directory\n");
}

// Without a home folder there is no PC of the user's: the commands say so
// rather than take /c/mibo, or a PC under the working folder.
TEST_F(HostileInput, WithoutAFullHomeFolderTheCommandsAskForTheMenuFolder) {
  for (const char* home : {"-u HOME", "HOME=relative"}) {
    for (const char* program : {MIBO_MENU, MIBO_PHONE}) {
      RunResult r = run_shell("cd '" + root_.string() + "' && env -u XDG_DATA_HOME -u MIBO_DRIVES " + home +
                              " MIBO_CONFIG=/none '" + program + "' list");
      EXPECT_EQ(r.status, 1) << home << " " << program;
      EXPECT_NE(r.err.find("no home folder (HOME is unset or no full path) and no XDG_DATA_HOME to find the menu in; "
                           "give --menu-dir FOLDER"),
                std::string::npos)
          << r.err;
      EXPECT_FALSE(fs::exists(root_ / "relative"));
    }
  }
  // A home folder over the system's path limit says so, its name cut short.
  RunResult r = run_shell("env -u XDG_DATA_HOME -u MIBO_DRIVES HOME=/" + std::string(5000, 'h') +
                          " MIBO_CONFIG=/none '" + MIBO_MENU + "' list");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("/c/mibo: File name too long"), std::string::npos) << r.err;
  EXPECT_LT(r.err.size(), 400u);
}

}  // namespace
}  // namespace menu_test
