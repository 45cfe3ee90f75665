// Font files: PSF version 1 and 2 with Unicode tables, JHF stroke records, a missing font.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/fonts.h"

namespace fs = std::filesystem;

namespace {

// Builds small font files byte by byte, writes them to a directory below the working directory and
// reads them back through the platform's font readers. The PSF tests check which glyph a code page
// 437 character gets, the JHF test checks the decoded strokes, and both also feed in damaged data
// that must be refused. The last test reads the installed Debian fonts, then points ORNIK_FONT_DIR
// at a directory that lacks one of them. That variable belongs to the whole process, so the test
// has to unset it again.
std::string temp_path(const std::string& name) {
  fs::create_directories(fs::current_path() / "platform_fonts");
  return (fs::current_path() / "platform_fonts" / name).string();
}

// An empty vector passes too: gzwrite returns 0 for a length of 0, which equals the size. A failed
// ASSERT leaves only this helper, and the calling test goes on.
void write_gz(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  gzFile f = gzopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(gzwrite(f, bytes.data(), static_cast<unsigned>(bytes.size())), static_cast<int>(bytes.size()));
  gzclose(f);
}

// Lowest byte first, as PSF2 stores its header: 32 becomes 20 00 00 00.
void put32(std::vector<std::uint8_t>& v, std::uint32_t x) {
  for (int i = 0; i < 4; ++i) v.push_back(static_cast<std::uint8_t>(x >> (8 * i)));
}

// A PSF2 font of four glyphs 8 x 2: "?", "A", the Angstrom sign (only as U+212B) and "é"
// (also listed as the sequence e + combining acute, which must not claim "e").
std::vector<std::uint8_t> small_psf2() {
  // These 4 bytes and the seven 32-bit fields after them make the 32-byte header that the second
  // field announces. The rest say: a Unicode table is present, 4 glyphs, 2 bytes per glyph, height
  // 2, width 8.
  std::vector<std::uint8_t> v = {0x72, 0xB5, 0x4A, 0x86};
  for (std::uint32_t x : {0u, 32u, 1u, 4u, 2u, 2u, 8u}) put32(v, x);
  const std::uint8_t glyphs[8] = {0x01, 0x01, 0x02, 0x02, 0x03, 0x03, 0x04, 0x04};
  v.insert(v.end(), glyphs, glyphs + 8);
  // One UTF-8 entry per glyph, in glyph order. 0xFF ends an entry and 0xFE introduces a sequence
  // of several code points.
  const std::uint8_t table[] = {'?', 0xFF, 'A', 0xFF, 0xE2, 0x84, 0xAB, 0xFF,
                                0xC3, 0xA9, 0xFE, 'e', 0xCC, 0x81, 0xFF};
  v.insert(v.end(), table, table + sizeof table);
  return v;
}

TEST(PsfFont, Version2UnicodeTableMapsCodePage437) {
  const std::string path = temp_path("small2.psf.gz");
  write_gz(path, small_psf2());
  platform::bitmap_font f;
  std::string error;
  ASSERT_TRUE(platform::read_psf(path, f, error)) << error;
  EXPECT_EQ(f.width, 8);
  EXPECT_EQ(f.height, 2);
  EXPECT_EQ(f.count, 4);
  EXPECT_EQ(f.glyph_of_char['A'], 1);
  // Code page 437 has this letter as U+00C5 while the font lists only U+212B, so the reader has to
  // treat the two as the same character.
  EXPECT_EQ(f.glyph_of_char[0x8F], 2) << "the Angstrom sign";
  EXPECT_EQ(f.glyph_of_char[0x82], 3) << "code page 437 0x82 is e acute";
  EXPECT_EQ(f.glyph_of_char['e'], 0) << "a glyph missing from the font shows as ?";
  EXPECT_TRUE(f.pixel(2, 6, 0));   // glyph 2 rows are 0x03: the two rightmost pixels
  EXPECT_TRUE(f.pixel(2, 7, 1));
  EXPECT_FALSE(f.pixel(2, 5, 0));
  // Glyph 9 is past the font's 4 glyphs and reads as unlit.
  EXPECT_FALSE(f.pixel(9, 0, 0));
}

// The file has 4 header bytes, 256 one-byte glyphs and a table of 16-bit values, low byte first,
// in which 0xFFFF ends a glyph's entry.
TEST(PsfFont, Version1WithTableAndDamagedFiles) {
  // version 1, 256 glyphs of height 1, table: glyph 0x41 is 'A', glyph 0x8F is U+00C5
  std::vector<std::uint8_t> v = {0x36, 0x04, 0x02, 0x01};
  for (int g = 0; g < 256; ++g) v.push_back(static_cast<std::uint8_t>(g));
  for (int g = 0; g < 256; ++g) {
    // The other glyphs get private-use code points, which match no code page 437 character. That
    // is why 'B' falls back to the '?' glyph, 0x3F.
    const unsigned u = g == 0x41 ? 'A' : g == 0x8F ? 0xC5 : g == 0x3F ? '?' : 0xE000 + g;
    v.push_back(u & 0xFF);
    v.push_back(u >> 8);
    v.push_back(0xFF);
    v.push_back(0xFF);
  }
  const std::string path = temp_path("small1.psf");
  // The temporary stream is closed at the end of this statement, so the file is complete before it
  // is read. It is written uncompressed, so plain files must load as well as gzipped ones.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(v.data()), static_cast<std::streamsize>(v.size()));
  platform::bitmap_font f;
  std::string error;
  ASSERT_TRUE(platform::read_psf(path, f, error)) << error;
  EXPECT_EQ(f.glyph_of_char['A'], 0x41);
  EXPECT_EQ(f.glyph_of_char[0x8F], 0x8F);
  EXPECT_EQ(f.glyph_of_char['B'], 0x3F);

  struct {
    const char* what;
    std::vector<std::uint8_t> bytes;
  } bad[] = {
      {"cut short", std::vector<std::uint8_t>(v.begin(), v.begin() + 100)},
      {"not a font", std::vector<std::uint8_t>(300, 'x')},
      {"empty", {}},
  };
  // The bytes are wrapped in a valid gzip file, so a refusal comes from the font data and not from
  // unpacking. The 100-byte cut falls inside the glyphs, which end at byte 260.
  for (const auto& b : bad) {
    const std::string p = temp_path("bad.psf.gz");
    write_gz(p, b.bytes);
    EXPECT_FALSE(platform::read_psf(p, f, error)) << b.what;
    EXPECT_FALSE(error.empty()) << b.what;
  }
  EXPECT_FALSE(platform::read_psf(temp_path("none.psf.gz"), f, error));
}

// Characters go by the order of the records, starting at the space, and not by the record number.
// A record's count includes the pair for the left and right bounds, and a coordinate is the
// letter's distance from 'R': J is -8, Z is 8.
TEST(JhfFont, RecordsWithPenUpsAndContinuationLines) {
  const std::string path = temp_path("tiny.jhf");
  std::ofstream(path) << " 3199  1JZ\n"
                         " 3214  6MXRFRT RRXRY\n"
                         " 3215 12LXNFNZ RNFTF\n"
                         "VHVMTO RNOTO\n";
  platform::stroke_font f;
  std::string error;
  ASSERT_TRUE(platform::read_jhf(path, f, error)) << error;
  ASSERT_EQ(f.glyphs.size(), 3u);
  EXPECT_EQ(f.glyph(' ')->left, -8);
  EXPECT_EQ(f.glyph(' ')->right, 8);
  EXPECT_TRUE(f.glyph(' ')->strokes.empty());
  const auto& bang = *f.glyph('!');
  // The count 6 covers MX, RF, RT, the pen-up " R", RX and RY. The pen-up splits the points into
  // two strokes: RF is (0, -12) and RT is (0, 2).
  ASSERT_EQ(bang.strokes.size(), 2u);
  EXPECT_EQ(bang.strokes[0], (std::vector<std::array<int, 2>>{{0, -12}, {0, 2}}));
  EXPECT_EQ(bang.strokes[1], (std::vector<std::array<int, 2>>{{0, 6}, {0, 7}}));
  const auto& quote = *f.glyph('"');
  ASSERT_EQ(quote.strokes.size(), 3u) << "the record goes on over the next line";
  EXPECT_EQ(quote.strokes[1].size(), 5u);
  EXPECT_EQ(f.glyph('#'), nullptr);

  // Announces 20 pairs but supplies 3, with no following line to go on with.
  std::ofstream(path) << " 3214 20MXRFRT\n";
  EXPECT_FALSE(platform::read_jhf(path, f, error));
  EXPECT_NE(error.find("cut short"), std::string::npos) << error;
}

TEST(FontSet, DebianFontsLoadAndAMissingOneNamesItsPackage) {
  platform::font_set set;
  std::string error;
  unsetenv("ORNIK_FONT_DIR");
  ASSERT_TRUE(platform::read_font_set(set, error)) << error;
  EXPECT_EQ(set.small.width, 8);
  EXPECT_EQ(set.small.height, 8);
  EXPECT_EQ(set.console.height, 16);
  EXPECT_GE(set.triplex.glyphs.size(), 95u);
  EXPECT_NE(set.small.glyph_of_char[0x8F], set.small.glyph_of_char['A']);
  // Differing from both 'A' and '?' shows that the font has a glyph of its own for 0x8F and that
  // no fallback was used.
  EXPECT_NE(set.small.glyph_of_char[0x8F], set.small.glyph_of_char['?']);

  // a directory of its own that lacks the triplex font
  const fs::path dir = fs::current_path() / "platform_fonts" / "partial";
  fs::create_directories(dir);
  // The directory stays after a run, so without overwrite_existing a second run would throw here.
  fs::copy_file("/usr/share/consolefonts/Lat15-VGA8.psf.gz", dir / "Lat15-VGA8.psf.gz", fs::copy_options::overwrite_existing);
  fs::copy_file("/usr/share/consolefonts/Lat15-VGA16.psf.gz", dir / "Lat15-VGA16.psf.gz", fs::copy_options::overwrite_existing);
  setenv("ORNIK_FONT_DIR", dir.c_str(), 1);
  EXPECT_FALSE(platform::read_font_set(set, error));
  // Unset before the message checks, so that later tests in this process don't look in the partial
  // directory.
  unsetenv("ORNIK_FONT_DIR");
  EXPECT_NE(error.find((dir / "rowmant.jhf").string()), std::string::npos) << error;
  EXPECT_NE(error.find("install the Debian package hershey-fonts-data"), std::string::npos) << error;
}

}  // namespace
