// The showcase under the script host: a snapshot with the yes/no box up, the
// answer by key, a snapshot after it; the box is drawn where it belongs and
// the screen under it comes back.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Rgb {
  std::vector<uint8_t> pixels;  // 640 x 480 x 3
  uint32_t at(int x, int y) const {
    const uint8_t* p = &pixels[size_t(y * 640 + x) * 3];
    return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
  }
};

bool read_png(const std::string& path, Rgb* out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  if (image.width != 640 || image.height != 480) return false;
  out->pixels.resize(PNG_IMAGE_SIZE(image));
  return png_image_finish_read(&image, nullptr, out->pixels.data(), 0, nullptr) != 0;
}

constexpr uint32_t WHITE = 0xFFFFFF, BLACK = 0x000000;

TEST(Showcase, SnapshotsWithTheYesNoBoxAndAfterIt) {
  std::string pattern = (std::filesystem::temp_directory_path() / "mibo-showcase-XXXXXX").string();
  std::string folder = mkdtemp(pattern.data());
  std::ofstream(folder + "/showcase.script") << "snap box.png\nkey y\nsnap final.png\nkey Esc\n";
  std::string command = "cd '" + folder + "' && MIBO_HOST=script MIBO_SCRIPT=showcase.script '" SHOWCASE_PATH "'";
  int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);

  Rgb box, final_screen;
  ASSERT_TRUE(read_png(folder + "/box.png", &box));
  ASSERT_TRUE(read_png(folder + "/final.png", &final_screen));
  // The box (87, 203)-(551, 275): light top-left, black inner outline, text inside.
  EXPECT_EQ(box.at(87, 203), WHITE);
  EXPECT_EQ(box.at(93, 209), BLACK);
  EXPECT_EQ(box.at(545, 269), BLACK);
  int ink = 0;
  for (int y = 221; y < 257; ++y)
    for (int x = 103; x < 540; ++x) ink += box.at(x, y) == BLACK;
  EXPECT_GT(ink, 300);
  // After the answer the screen under the box is back, and the message line
  // shows the answer instead of the first prompt.
  int differing = 0, differing_outside = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      bool differs = box.at(x, y) != final_screen.at(x, y);
      bool in_box = x >= 87 && x <= 551 && y >= 203 && y <= 275;
      differing += differs && in_box;
      differing_outside += differs && !in_box && y < 462;
    }
  EXPECT_GT(differing, 1000);
  EXPECT_EQ(differing_outside, 0);
  EXPECT_NE(final_screen.at(87, 203), WHITE);
  EXPECT_EQ(final_screen.at(0, 462), BLACK);

  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

}  // namespace
