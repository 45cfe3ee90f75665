// The screen as an indexed PNG, through libpng.
#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <vector>

#include "platform/backend.h"
#include "platform/detail.h"
#include "platform/graphics.h"

namespace platform {

namespace detail {
// The standard VGA colours as red, green, blue.
extern const unsigned char vga_palette[16][3];
const unsigned char vga_palette[16][3] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF}};
}  // namespace detail

namespace {
// A picture that could not be written whole is not left behind as a part of one.
bool not_written(const std::string& path) {
  const int why = errno;
  std::remove(path.c_str());
  errno = why;
  return false;
}
}  // namespace

bool write_png(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_write_struct(&png, nullptr);
    std::fclose(f);
    errno = ENOMEM;
    return not_written(path);
  }
  // four bits per pixel, two pixels per byte, the left one in the high half
  std::vector<png_byte> rows(static_cast<std::size_t>(SCREEN_H) * (SCREEN_W / 2));
  const std::uint8_t* px = frame();
  for (int y = 0; y < SCREEN_H; ++y)
    for (int x = 0; x < SCREEN_W; x += 2)
      rows[y * (SCREEN_W / 2) + x / 2] = static_cast<png_byte>((px[y * SCREEN_W + x] & 15) << 4 | (px[y * SCREEN_W + x + 1] & 15));
  std::vector<png_bytep> row_ptrs(SCREEN_H);
  for (int y = 0; y < SCREEN_H; ++y) row_ptrs[y] = &rows[y * (SCREEN_W / 2)];
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    errno = EIO;
    return not_written(path);
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, SCREEN_W, SCREEN_H, 4, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color pal[16];
  for (int i = 0; i < 16; ++i) {
    // index 0 shows the background colour
    const unsigned char* c = detail::vga_palette[i == 0 ? detail::scr().bkcolour : i];
    pal[i] = png_color{c[0], c[1], c[2]};
  }
  png_set_PLTE(png, info, pal, 16);
  png_set_rows(png, info, row_ptrs.data());
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  if (std::fclose(f) != 0) return not_written(path);
  return true;
}

}  // namespace platform
