// fonts.h - the three screen fonts, read from their Debian packages at start-up.
//
// What this header holds:
//   - bitmap_font, read_psf: PSF console fonts (version 1 and 2) with their Unicode table
//   - stroke_font, read_jhf: Hershey fonts in the JHF text format
//   - cp437_to_unicode, append_utf8, cp437_to_utf8: the screen's character set
//   - font_files, read_font_set, load_fonts, fonts: where the fonts are and the fonts in use
//
// Files: the 8 x 8 and 8 x 16 fonts are Lat15-VGA8.psf.gz and Lat15-VGA16.psf.gz of
// console-setup-linux (/usr/share/consolefonts), the triplex font rowmant.jhf of
// hershey-fonts-data (/usr/share/hershey-fonts). ORNIK_FONT_DIR, when set, names one
// directory that holds all three files instead.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// A bitmap font: `count` glyphs of width x height pixels, each row packed in whole bytes,
// leftmost pixel in the highest bit; and, for each screen character (code page 437), the
// glyph that shows it.
struct bitmap_font {
  int width = 0, height = 0, count = 0;
  int row_bytes = 0;                          // bytes per glyph row
  std::vector<std::uint8_t> bits;             // count * height * row_bytes bytes
  std::array<int, 256> glyph_of_char{};       // code page 437 byte -> glyph index
  // 1 when pixel (x, y) of glyph g is set.
  bool pixel(int g, int x, int y) const;
};

// Reads a PSF font (gzip-compressed or plain) and maps code page 437 through its Unicode
// table. Returns false and a reason in `error` for a missing, damaged or unsupported file.
bool read_psf(const std::string& path, bitmap_font& font, std::string& error);

// One stroked glyph: pen strokes in font units (x to the right, y downwards, 0,0 the glyph's
// centre on the middle line), and its left and right bounds.
struct stroke_glyph {
  int left = 0, right = 0;
  std::vector<std::vector<std::array<int, 2>>> strokes;  // each stroke a pen-down polyline
};

// A stroked font: glyphs for the characters from space (32) on, in file order.
struct stroke_font {
  std::vector<stroke_glyph> glyphs;
  // The glyph of a character, or null when the font has none for it.
  const stroke_glyph* glyph(unsigned char c) const;
};

// Reads a Hershey JHF file. Returns false and a reason in `error` on failure.
bool read_jhf(const std::string& path, stroke_font& font, std::string& error);

// The Unicode code point of a code page 437 byte (0x8F gives U+00C5, the Angstrom sign).
char32_t cp437_to_unicode(unsigned char c);
// Appends code point u to `out` in UTF-8.
void append_utf8(std::string& out, char32_t u);
// A code page 437 string in UTF-8.
std::string cp437_to_utf8(const std::string& text);

// The three font files and the Debian package of each.
struct font_file {
  std::string path;
  std::string package;
};
// Paths of the 8 x 8 font, the 8 x 16 font and the triplex font, from ORNIK_FONT_DIR or the
// Debian locations.
std::array<font_file, 3> font_files();

// The fonts in use.
struct font_set {
  bitmap_font small;      // 8 x 8, for outtextxy
  bitmap_font console;    // 8 x 16, for console text
  stroke_font triplex;    // Hershey Roman triplex
};

// Reads the three fonts from font_files() into `set`, uncached. On failure returns false with
// a message naming the file and the package to install.
bool read_font_set(font_set& set, std::string& error);
// Loads the three fonts once (later calls return the cached result). On failure returns
// false with a message naming the file and the package to install.
bool load_fonts(std::string& error);
// The loaded fonts (load_fonts must have succeeded).
const font_set& fonts();

}  // namespace platform
