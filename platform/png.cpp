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
png_settings png_writing;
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
  // rows and frame run on from one line to the next: byte i holds pixels 2i and 2i + 1
  for (std::size_t i = 0; i < rows.size(); ++i)
    rows[i] = static_cast<png_byte>((px[2 * i] & 15) << 4 | (px[2 * i + 1] & 15));
  std::vector<png_bytep> row_ptrs(SCREEN_H);
  for (int y = 0; y < SCREEN_H; ++y) row_ptrs[y] = &rows[y * (SCREEN_W / 2)];
  errno = 0;
  if (setjmp(png_jmpbuf(png))) {
    // A failed write says why (a full disk, the file size limit); anything else is EIO.
    const int why = errno != 0 ? errno : EIO;
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    errno = why;
    return not_written(path);
  }
  png_init_io(png, f);
  png_set_compression_level(png, detail::png_writing.level);
  png_set_compression_strategy(png, detail::png_writing.strategy);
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
