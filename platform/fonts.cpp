// Font readers: PSF console fonts and Hershey JHF stroke fonts; the code page 437 table.
#include "platform/fonts.h"

#include <zlib.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

namespace platform {

namespace {

// No font file is anywhere near this size; a larger file is not a font.
constexpr std::size_t max_font_bytes_ = 8u << 20;

// Code points of the bytes 0x80..0xFF of code page 437.
constexpr char16_t cp437_high_[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

// Code points of the bytes 0x00..0x1F (the symbols the screen shows for them).
constexpr char16_t cp437_low_[32] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};

// Reads a whole file through zlib (which reads plain files as they are).
bool read_gz(const std::string& path, std::vector<std::uint8_t>& out, std::string& error) {
  gzFile f = gzopen(path.c_str(), "rb");
  if (!f) {
    // gzopen can fail without setting errno, for instance when memory runs out; ENOENT then keeps
    // the message from reading as success.
    error = std::strerror(errno ? errno : ENOENT);
    return false;
  }
  out.clear();
  std::uint8_t buf[65536];
  for (;;) {
    const int n = gzread(f, buf, sizeof buf);
    if (n < 0) {
      int code = 0;
      // The text belongs to f, so it is copied into error before gzclose frees it.
      error = gzerror(f, &code);
      gzclose(f);
      return false;
    }
    if (n == 0) break;
    out.insert(out.end(), buf, buf + n);
    // Counts unpacked bytes after each block, so a small file that unpacks to a huge one stops at
    // most one buffer past the limit.
    if (out.size() > max_font_bytes_) {
      gzclose(f);
      error = "file too large for a font";
      return false;
    }
  }
  gzclose(f);
  return true;
}

std::uint32_t le32(const std::uint8_t* p) {
  // The hex bytes 20 00 00 00 give 32. The top byte is cast first because 0x80 or more shifted by
  // 24 does not fit in int. The caller must have four bytes at p.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Decodes one UTF-8 sequence at p (bounded by end); advances p. Returns nothing on a bad byte.
std::optional<char32_t> utf8_next(const std::uint8_t*& p, const std::uint8_t* end) {
  // p must be below end. This byte is consumed even on failure, so the caller's loop moves on; a
  // byte that fails as a continuation is left for the next call. C3 A9 starts with u = 3 and
  // becomes (3 << 6) | 0x29 = 0xE9.
  const std::uint8_t b = *p++;
  int more = 0;
  char32_t u = 0;
  if (b < 0x80) return b;
  if ((b & 0xE0) == 0xC0) { more = 1; u = b & 0x1F; }
  else if ((b & 0xF0) == 0xE0) { more = 2; u = b & 0x0F; }
  else if ((b & 0xF8) == 0xF0) { more = 3; u = b & 0x07; }
  else return std::nullopt;
  for (int i = 0; i < more; ++i) {
    if (p >= end || (*p & 0xC0) != 0x80) return std::nullopt;
    u = (u << 6) | (*p++ & 0x3F);
  }
  return u;
}

// Chooses the glyph of every code page 437 byte from the font's Unicode table.
void map_cp437(bitmap_font& font, const std::map<char32_t, int>& table) {
  auto find = [&](char32_t u) -> int {
    auto it = table.find(u);
    return it == table.end() ? -1 : it->second;
  };
  // Glyph 0 stands in when the table has no question mark, so no entry of glyph_of_char is left at
  // -1.
  int fallback = find(U'?');
  if (fallback < 0) fallback = 0;
  for (int c = 0; c < 256; ++c) {
    int g = find(cp437_to_unicode(static_cast<unsigned char>(c)));
    if (g < 0 && c == 0x8F) g = find(U'\u212B');  // the Angstrom sign proper
    font.glyph_of_char[c] = g < 0 ? fallback : g;
  }
}

}  // namespace

bool bitmap_font::pixel(int g, int x, int y) const {
  if (g < 0 || g >= count || x < 0 || x >= width || y < 0 || y >= height) return false;
  // Glyphs lie one after another, each of height rows of row_bytes, the leftmost pixel in the top
  // bit. In an 8 x 16 font, row 3 of glyph 65 is byte 65 * 16 + 3 = 1043, and x = 0 reads bit 7.
  const std::uint8_t b = bits[(static_cast<std::size_t>(g) * height + y) * row_bytes + x / 8];
  return (b >> (7 - x % 8)) & 1;
}

// Collects the bitmaps and a table from code point to glyph, which map_cp437 then turns into one
// glyph per byte. A failure can leave font partly changed, so a caller that must keep its old font
// reads into a separate object, as load_fonts does.
bool read_psf(const std::string& path, bitmap_font& font, std::string& error) {
  std::vector<std::uint8_t> d;
  if (!read_gz(path, d, error)) return false;
  std::map<char32_t, int> table;
  std::size_t pos = 0;
  if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) {
    // version 1: 4-byte header, 8 pixels wide, 256 or 512 glyphs, optional UCS-2 table
    const int mode = d[2];
    font.width = 8;
    font.height = d[3];
    font.row_bytes = 1;
    font.count = (mode & 1) ? 512 : 256;
    pos = 4;
    const std::size_t glyph_bytes = static_cast<std::size_t>(font.count) * font.height;
    if (font.height == 0 || d.size() < pos + glyph_bytes) {
      error = "truncated PSF font";
      return false;
    }
    font.bits.assign(d.begin() + pos, d.begin() + pos + glyph_bytes);
    pos += glyph_bytes;
    if (mode & 0x06) {
      int g = 0;
      bool in_sequence = false;
      // A file that ends inside the table is accepted: the entries read so far stay.
      while (g < font.count && pos + 1 < d.size()) {
        const unsigned u = d[pos] | (d[pos + 1] << 8);
        pos += 2;
        if (u == 0xFFFF) {
          ++g;
          in_sequence = false;
        } else if (u == 0xFFFE) {
          // Code points from here to the end of the glyph form combinations, which a table keyed
          // by one code point cannot hold, so they are skipped.
          in_sequence = true;
        } else if (!in_sequence) {
          // emplace keeps the first entry, so of two glyphs claiming the same code point the lower
          // numbered one wins.
          table.emplace(static_cast<char32_t>(u), g);
        }
      }
    }
  } else if (d.size() >= 32 && d[0] == 0x72 && d[1] == 0xB5 && d[2] == 0x4A && d[3] == 0x86) {
    // version 2: 32-byte header with sizes, optional UTF-8 table
    const std::uint32_t header = le32(&d[8]), flags = le32(&d[12]), count = le32(&d[16]),
                        charsize = le32(&d[20]), height = le32(&d[24]), width = le32(&d[28]);
    // The limits are tested before the product, so it cannot overflow and the casts to int below
    // keep their values. A font 8 wide and 16 high must state charsize 16 * 1 = 16; one 9 wide
    // needs 16 * 2 = 32.
    if (width == 0 || height == 0 || width > 64 || height > 64 || count == 0 || count > 65536 ||
        charsize != height * ((width + 7) / 8) || header < 32) {
      error = "unsupported PSF font header";
      return false;
    }
    font.width = static_cast<int>(width);
    font.height = static_cast<int>(height);
    font.row_bytes = static_cast<int>((width + 7) / 8);
    font.count = static_cast<int>(count);
    pos = header;
    const std::size_t glyph_bytes = static_cast<std::size_t>(count) * charsize;
    if (d.size() < pos + glyph_bytes) {
      error = "truncated PSF font";
      return false;
    }
    font.bits.assign(d.begin() + pos, d.begin() + pos + glyph_bytes);
    pos += glyph_bytes;
    if (flags & 1) {
      int g = 0;
      bool in_sequence = false;
      const std::uint8_t* p = d.data() + pos;
      const std::uint8_t* end = d.data() + d.size();
      while (g < font.count && p < end) {
        // 0xFF and 0xFE never occur in UTF-8, so they can serve as markers. utf8_next does not
        // accept them as continuation bytes, so a sequence cut short cannot swallow one.
        if (*p == 0xFF) {
          ++p;
          ++g;
          in_sequence = false;
        } else if (*p == 0xFE) {
          ++p;
          in_sequence = true;
        } else {
          auto u = utf8_next(p, end);
          if (u && !in_sequence) table.emplace(*u, g);
        }
      }
    }
  } else {
    error = "not a PSF font";
    return false;
  }
  // Emptiness decides, not the header flag, so a table that yielded no entry also ends up here.
  if (table.empty()) {
    // without a table the glyphs are taken to be in code page 437 order
    for (int c = 0; c < 256 && c < font.count; ++c) table.emplace(cp437_to_unicode(c), c);
  }
  map_cp437(font, table);
  return true;
}

const stroke_glyph* stroke_font::glyph(unsigned char c) const {
  // The first glyph belongs to byte 32, so A, byte 65, is glyph 33. Testing c < 32 first keeps a
  // negative difference from wrapping in the cast.
  if (c < 32 || static_cast<std::size_t>(c - 32) >= glyphs.size()) return nullptr;
  return &glyphs[c - 32];
}

// Splits the file into lines, then reads one record per glyph: columns 0 to 4 are passed over, 5
// to 7 hold the number of pairs, and the pairs follow. Glyphs are stored in file order, which
// stroke_font::glyph relies on.
bool read_jhf(const std::string& path, stroke_font& font, std::string& error) {
  std::vector<std::uint8_t> d;
  if (!read_gz(path, d, error)) return false;
  std::vector<std::string> lines;
  {
    std::string cur;
    for (std::uint8_t b : d) {
      if (b == '\n') {
        lines.push_back(cur);
        cur.clear();
      } else if (b != '\r') {
        cur.push_back(static_cast<char>(b));
      }
    }
    if (!cur.empty()) lines.push_back(cur);
  }
  font.glyphs.clear();
  for (std::size_t i = 0; i < lines.size();) {
    const std::string& head = lines[i];
    if (head.find_first_not_of(' ') == std::string::npos) {
      ++i;
      continue;
    }
    // Ten characters are the eight before the pairs and the first pair itself.
    if (head.size() < 10) {
      error = "bad glyph record at line " + std::to_string(i + 1);
      return false;
    }
    // atoi gives 0 for blanks or letters, which the next test rejects. The count includes the
    // first pair, which holds the left and right limits.
    const int count = std::atoi(head.substr(5, 3).c_str());
    if (count < 1) {
      error = "bad vertex count at line " + std::to_string(i + 1);
      return false;
    }
    // the coordinate pairs may run on over the following lines
    std::string pairs = head.substr(8);
    // With a count of 40 the record needs 80 characters; if its first line holds 64 of them, the
    // next line is appended whole and i later moves past both.
    std::size_t next = i + 1;
    while (pairs.size() < static_cast<std::size_t>(2 * count) && next < lines.size()) pairs += lines[next++];
    if (pairs.size() < static_cast<std::size_t>(2 * count)) {
      error = "glyph record cut short at line " + std::to_string(i + 1);
      return false;
    }
    stroke_glyph g;
    // Coordinates are distances from the letter R: J is 74 - 82 = -8 and Z is 90 - 82 = 8.
    g.left = pairs[0] - 'R';
    g.right = pairs[1] - 'R';
    std::vector<std::array<int, 2>> stroke;
    for (int k = 1; k < count; ++k) {
      const char a = pairs[2 * k], b = pairs[2 * k + 1];
      // A space and R lift the pen: the stroke so far is closed and the next pair starts a new
      // one.
      if (a == ' ' && b == 'R') {
        if (!stroke.empty()) g.strokes.push_back(std::move(stroke));
        stroke.clear();
        continue;
      }
      stroke.push_back({a - 'R', b - 'R'});
    }
    if (!stroke.empty()) g.strokes.push_back(std::move(stroke));
    // A glyph without strokes is stored too, so that those after it keep their index.
    font.glyphs.push_back(std::move(g));
    i = next;
  }
  if (font.glyphs.empty()) {
    error = "no glyphs";
    return false;
  }
  return true;
}

char32_t cp437_to_unicode(unsigned char c) {
  if (c < 0x20) return cp437_low_[c];
  if (c < 0x7F) return c;
  if (c == 0x7F) return U'\u2302';
  return cp437_high_[c - 0x80];
}

void append_utf8(std::string& out, char32_t u) {
  if (u < 0x80) {
    out.push_back(static_cast<char>(u));
  } else if (u < 0x800) {
    // U+00E9 becomes C3 A9: 0xE9 >> 6 is 3, and 0xE9 & 0x3F is 0x29.
    out.push_back(static_cast<char>(0xC0 | (u >> 6)));
    out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
  } else if (u < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (u >> 12)));
    out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (u >> 18)));
    out.push_back(static_cast<char>(0x80 | ((u >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
  }
}

std::string cp437_to_utf8(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) append_utf8(out, cp437_to_unicode(c));
  return out;
}

std::array<font_file, 3> font_files() {
  // A set, non-empty variable replaces both directories, so all three files must then lie in the
  // one it names.
  const char* dir = std::getenv("ORNIK_FONT_DIR");
  const std::string console_dir = dir && *dir ? std::string(dir) : "/usr/share/consolefonts";
  const std::string hershey_dir = dir && *dir ? std::string(dir) : "/usr/share/hershey-fonts";
  return {font_file{console_dir + "/Lat15-VGA8.psf.gz", "console-setup-linux"},
          font_file{console_dir + "/Lat15-VGA16.psf.gz", "console-setup-linux"},
          font_file{hershey_dir + "/rowmant.jhf", "hershey-fonts-data"}};
}

bool read_font_set(font_set& set, std::string& error) {
  const auto files = font_files();
  std::string why;
  auto fail = [&](const font_file& f) {
    error = "cannot read the font " + f.path + " (" + why + "); install the Debian package " + f.package;
    return false;
  };
  if (!read_psf(files[0].path, set.small, why)) return fail(files[0]);
  if (!read_psf(files[1].path, set.console, why)) return fail(files[1]);
  if (!read_jhf(files[2].path, set.triplex, why)) return fail(files[2]);
  // 95 is the range 0x20 to 0x7E. Without this test a short file would load and stroke_font::glyph
  // would return null for the last characters.
  if (set.triplex.glyphs.size() < 95) {
    why = "it holds " + std::to_string(set.triplex.glyphs.size()) + " glyphs, not the 95 printable characters";
    return fail(files[2]);
  }
  return true;
}

namespace {
font_set& loaded_() {
  static font_set f_;
  return f_;
}
bool loaded_ok_ = false;  // true once load_fonts has read all three fonts
}  // namespace

bool load_fonts(std::string& error) {
  if (loaded_ok_) return true;
  // Read into a local set first: a failure leaves the loaded set alone and loaded_ok_ false, so a
  // later call tries again.
  font_set fresh;
  if (!read_font_set(fresh, error)) return false;
  loaded_() = std::move(fresh);
  loaded_ok_ = true;
  return true;
}

// Holds no glyphs until load_fonts has succeeded; start and run_script call detail::require_fonts
// before they install a backend.
const font_set& fonts() { return loaded_(); }

}  // namespace platform
