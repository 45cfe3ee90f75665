// A snapshot keeps every pixel: a screen of all sixteen colours in no order, odd and even
// columns alike, read back from its PNG index for index.
#include <png.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <vector>

#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"

namespace {

TEST(SnapshotLossless, EveryPixelOfEveryColourComesBack) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "snapshot_lossless";
  std::filesystem::create_directories(dir);
  const auto r = platform::run_script("snap noise\n", [] {
    std::mt19937 g(11);
    for (int y = 0; y < 480; y++)
      for (int x = 0; x < 640; x++) putpixel(x, y, static_cast<int>(g() % 16));
    bioskey(0);
  }, dir.string());
  ASSERT_EQ(r.status, 3) << r.message;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_NE(png_image_begin_read_from_file(&image, (dir / "noise.png").c_str()), 0) << image.message;
  ASSERT_EQ(image.width, 640u);
  ASSERT_EQ(image.height, 480u);
  ASSERT_TRUE(image.format & PNG_FORMAT_FLAG_COLORMAP);
  image.format = PNG_FORMAT_RGB_COLORMAP;
  std::vector<png_byte> index(640 * 480), colours(3 * 256);
  ASSERT_NE(png_image_finish_read(&image, nullptr, index.data(), 640, colours.data()), 0) << image.message;
  const std::uint8_t* px = platform::frame();
  int wrong = 0;
  for (int i = 0; i < 640 * 480; i++) wrong += index[i] != px[i];
  EXPECT_EQ(wrong, 0);
  std::filesystem::remove_all(dir);
}

}  // namespace
