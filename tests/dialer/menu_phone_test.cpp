// The dialer as the real Menu program opens it: the phone command of the
// command menu draws it over the desktop, the book is created beside the
// menu's files, the port chosen reaches the file, and the whole screen is the
// menu's again when the dialer closes.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/menu/menu_run.h"

namespace {

using namespace menu_test;

// F10 opens the command menu; the fifth entry is 전 화.
const char* const OPEN_DIALER = "key F10\nkey Down\nkey Down\nkey Down\nkey Down\nkey Enter\n";
const char* const QUIT = "key F10\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Enter\nkey y\n";

class MenuPhone : public MenuRun {};

TEST_F(MenuPhone, PhoneCommandOpensTheDialerAndTheMenuComesBack) {
  write_package(3);
  // The 포트 button (the fourth) once, then Esc.
  RunResult r = run(std::string("snap before.png\n") + OPEN_DIALER + "snap dialer.png\nclick left 328 361\nkey Esc\n" +
                    "snap after.png\n" + QUIT);
  ASSERT_EQ(r.status, 119) << r.err;
  Screen before = snap("before.png"), dialer = snap("dialer.png"), after = snap("after.png");
  ASSERT_TRUE(before.valid() && dialer.valid() && after.valid());
  EXPECT_EQ(dialer.at(127, 93), 0);   // the window's black outline
  EXPECT_EQ(dialer.at(200, 110), 7);  // its light grey face
  EXPECT_TRUE(before == after);       // the menu redrew the whole screen
  std::vector<uint8_t> book = read_bytes(file("mibophon.dat"));
  EXPECT_EQ(book, (std::vector<uint8_t>{5, 1, 2, 0, 0}));  // created, then COM3 written at the close
}

// A number that mibo --dial left beside the menu's files: the menu opens the
// dialer on it at its first look, dials, and is itself again afterwards.
TEST_F(MenuPhone, HandedOverNumberOpensTheDialer) {
  write_package(3);
  std::string number = "02-123-4567\n";
  write_bytes(file("mibodial.req"), number.data(), number.size());
  std::string padding;
  for (int i = 0; i < 80; i++) padding += "move 5 5\n";
  RunResult r = run(padding + "snap dialer.png\nkey n\nkey Esc\nsnap after.png\n" + QUIT, "MIBO_COM2=");
  ASSERT_EQ(r.status, 119) << r.err;
  EXPECT_EQ(snap("dialer.png").at(127, 93), 0);  // the dialer's window
  EXPECT_FALSE(std::filesystem::exists(file("mibodial.req")));
  EXPECT_FALSE(snap("after.png") == snap("dialer.png"));  // the menu drew its screen again
}

}  // namespace
