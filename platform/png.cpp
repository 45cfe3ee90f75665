// The screen as an indexed PNG, through libpng.
#include <png.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <string>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
// Byte i of out[0..n-1] holds pixels 2i (high half) and 2i + 1 of px: rows and frame run
// on from one line to the next.
void pack_pixels(const std::uint8_t* px, png_byte* out, std::size_t n) {
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i low = _mm_set1_epi16(0x000F);
  auto pairs = [&](const std::uint8_t* p) {  // 8 pairs: (first & 15) << 4 | (second & 15)
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    return _mm_or_si128(_mm_slli_epi16(_mm_and_si128(v, low), 4), _mm_and_si128(_mm_srli_epi16(v, 8), low));
  };
  for (; i + 16 <= n; i += 16)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(pairs(px + 2 * i), pairs(px + 2 * i + 16)));
#endif
  for (; i < n; ++i) out[i] = static_cast<png_byte>((px[2 * i] & 15) << 4 | (px[2 * i + 1] & 15));
}

}  // namespace

bool encode_png(std::string& bytes) {
  bytes.clear();
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_write_struct(&png, nullptr);
    errno = ENOMEM;
    return false;
  }
  // four bits per pixel, two pixels per byte, the left one in the high half; the rows are
  // kept from one picture to the next (the platform runs on one thread). They are never
  // destroyed: the pictures of a script's last lines are written at exit, after the
  // destructors of function-local statics made since the exit handler was registered.
  static std::vector<png_byte>& rows = *new std::vector<png_byte>(static_cast<std::size_t>(SCREEN_H) * (SCREEN_W / 2));
  pack_pixels(frame(), rows.data(), rows.size());
  std::vector<png_bytep> row_ptrs(SCREEN_H);
  for (int y = 0; y < SCREEN_H; ++y) row_ptrs[y] = &rows[y * (SCREEN_W / 2)];
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    bytes.clear();
    errno = ENOMEM;  // encoding into memory fails only for want of it
    return false;
  }
  png_set_write_fn(
      png, &bytes,
      [](png_structp p, png_bytep data, png_size_t n) {
        static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(data), n);
      },
      [](png_structp) {});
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
  return true;
}

bool write_png(const std::string& path) {
  std::string bytes;
  return encode_png(bytes) && write_whole(path, bytes, write_kind::script_output);
}

namespace {
// Until the program gives its own: in place.
bool write_in_place(const std::string& path, const std::string& bytes, write_kind kind) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | (kind == write_kind::picture ? O_EXCL : O_TRUNC), 0666);
  if (fd < 0) return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) break;
    done += static_cast<std::size_t>(w);
  }
  const int why = errno;
  const bool ok = ::close(fd) == 0 && done == bytes.size();
  if (!ok) {
    ::unlink(path.c_str());
    errno = done == bytes.size() ? errno : why;
  }
  return ok;
}

// A namespace-scope object, made before the exit handler is registered: it outlives it.
file_writer writer_ = write_in_place;
}  // namespace

void set_file_writer(file_writer writer) { writer_ = writer ? std::move(writer) : file_writer(write_in_place); }

bool write_whole(const std::string& path, const std::string& bytes, write_kind kind) { return writer_(path, bytes, kind); }

}  // namespace platform
