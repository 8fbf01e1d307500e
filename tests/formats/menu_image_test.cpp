// The menu image's insert on a whole mibo.def in memory: the records after
// the slot move up with their blocks, the group to reopen follows its group,
// and a member goes into its group's block.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "formats/menu_image.h"

namespace {

MenuItem named(const std::string& title, int members = 0) {
  MenuItem item{};
  std::memcpy(item.title, title.data(), std::min(title.size(), sizeof item.title - 1));
  item.is_group = members > 0 ? 1 : 0;
  item.member_count = int16_t(members);
  return item;
}

// A title from a pattern and up to two numbers ("g%dm%d").
std::string title_of(const char* pattern, int a, int b = 0) {
  char text[16];
  std::snprintf(text, sizeof text, pattern, a, b);
  return text;
}

// Records p1..pn; record g is a group with members gGm0, gGm1 when listed.
void make_image(MenuImage* image, int n, std::initializer_list<int> groups) {
  fresh_menu_image(image);
  for (int k = 1; k <= n; k++) image->table[k - 1] = named(title_of("p%d", k));
  for (int g : groups) {
    image->table[g - 1] = named(title_of("g%d", g), 2);
    for (int m = 0; m < 2; m++) image->blocks[g - 1][m] = named(title_of("g%dm%d", g, m));
  }
  image->header.item_count = int16_t(n);
}

TEST(MenuImageInsert, TopLevelRecordsFromTheSlotOnMoveUpWithTheirBlocks) {
  struct Case {
    int at;
    int16_t reopen, reopen_after;  // the group to reopen before and after
    const char* titles;            // the top level after the insert
  } cases[] = {
      {2, 3, 4, "p1 new g2 g3 p4 "},  // into the middle: group 3, reopened, is record 4
      {1, 2, 3, "new p1 g2 g3 p4 "},
      {5, 3, 3, "p1 g2 g3 p4 new "},  // at the end nothing moves
      {5, 9, 9, "p1 g2 g3 p4 new "},  // a damaged group to reopen is left as it is
  };
  for (const Case& c : cases) {
    MenuImage image;
    make_image(&image, 4, {2, 3});
    image.header.reopen_group = c.reopen;
    insert_menu_item(&image, named("new"), 0, c.at);
    std::string titles;
    for (int k = 0; k < menu_image_count(image); k++) titles += std::string(image.table[k].title) + " ";
    EXPECT_EQ(titles, c.titles) << c.at;
    EXPECT_EQ(int(image.header.item_count), 5) << c.at;
    EXPECT_EQ(int(image.header.reopen_group), int(c.reopen_after)) << c.at;
    for (int k = 0; k < 5; k++) {
      std::string title = image.table[k].title;
      std::string first = image.blocks[k][0].title;
      EXPECT_EQ(first, title[0] == 'g' ? title + "m0" : "") << "block of " << title << " at " << c.at;
    }
  }
}

TEST(MenuImageInsert, AMemberGoesIntoItsGroupsBlockAndTheOthersStay) {
  MenuImage image;
  make_image(&image, 3, {2});
  MenuImage before = image;
  insert_menu_item(&image, named("x"), 2, 2);
  EXPECT_EQ(int(image.table[1].member_count), 3);
  const char* members[] = {"g2m0", "x", "g2m1"};
  for (int m = 0; m < 3; m++) EXPECT_STREQ(image.blocks[1][m].title, members[m]);
  EXPECT_EQ(int(image.header.item_count), 3);
  EXPECT_EQ(std::memcmp(image.blocks[0], before.blocks[0], sizeof image.blocks[0]), 0);
  EXPECT_EQ(std::memcmp(image.blocks[2], before.blocks[2], sizeof image.blocks[2]), 0);
}

}  // namespace
