// Reading pixel files, three-column files and data files into the workspace.
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "reading_fixture.h"

using namespace reading_test;

namespace {

class Reading : public Workspace {};

// Each case puts the same 1024 counts before another tail, so only the information text may
// differ. Point p has x = p and y = 5000 + p. The last point kept is p = 1022 with 6022, as the
// 1024th count is read but gives no point.
TEST_F(Reading, PixelFileKeepsNpixMinusOnePointsAndItsInformationText) {
  struct Case {
    const char* what;
    std::string tail;
    std::string information;
  };
  // The information starts after the last count: line breaks before the first text and at the end
  // are dropped, a break between two lines becomes a plain \n, and spaces are kept only when they
  // indent a line of their own.
  const Case cases[] = {
      {"two text lines", "\r\nSynthetic GaAs\r\nExposure: 100 x 10 ms\r\n",
       "Synthetic GaAs\nExposure: 100 x 10 ms"},
      {"the last count ends the file", "", "No information"},
      {"only a line break after the counts", "\r\n", "No information"},
      {"text on the line of the last count", "  end of run\n", "end of run"},
      {"an indented first line", "\n\n   Run 12\n", "   Run 12"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    put_file(dir + "DATA1.PIX", pixel_text(1024, [](int p) { return 5000 + p; }, "") + c.tail);
    std::string err;
    ASSERT_EQ(lec(1, 2, dir + "DATA1.PIX", err), 1023) << err;
    EXPECT_EQ(data.dimen(), 2);
    EXPECT_EQ(data.data(0, 0), 0.0f);
    EXPECT_EQ(data.data(0, 1022), 1022.0f);
    EXPECT_EQ(data.data(1, 1022), 6022.0f);
    EXPECT_EQ(mensaje, c.information);
  }
}

TEST_F(Reading, PixelCountFollowsTheSetting) {
  // With n_pix = 16 the file's 20 counts split in three: 0 to 140 become the 15 points, 150 is
  // taken as the 16th count but not kept, and 160 to 190 are left over as text.
  n_pix = 16;
  put_file(dir + "DATA2.PIX", pixel_text(20, [](int p) { return p * 10; }, "\n"));
  std::string err;
  ASSERT_EQ(lec(1, 2, dir + "DATA2.PIX", err), 15);
  EXPECT_EQ(data.data(1, 14), 140.0f);
  // The counts beyond n_pix belong to the information text.
  EXPECT_EQ(mensaje.substr(0, 3), "160");
}

TEST_F(Reading, ShortOrJunkPixelFileIsRefusedAndChangesNothing) {
  // A good file is read first so that data and mensaje hold known values (1023 points of 7, "run
  // 1"). The refusals below must leave exactly these.
  put_file(dir + "GOOD.PIX", pixel_text(1024, [](int) { return 7; }, "\nrun 1\n"));
  std::string err;
  ASSERT_EQ(lec(1, 2, dir + "GOOD.PIX", err), 1023);
  // The second text is given its length of 16 because a constructor from a plain literal would
  // stop at the first NUL. The literal is split after \x7f since the E that follows is a hex digit
  // and would be taken into the escape.
  const std::string bad[] = {
      pixel_text(1000, [](int) { return 3; }, "\nheader\n"),
      std::string("\x7f" "ELF\x02\x01\x01\0\0\0binary", 16),
      "",
  };
  for (const auto& text : bad) {
    put_file(dir + "BAD.PIX", text);
    err.clear();
    EXPECT_EQ(lec(1, 2, dir + "BAD.PIX", err), -1);
    // The message has to name the file, whatever is wrong with its content.
    EXPECT_NE(err.find("BAD.PIX"), std::string::npos) << err;
    EXPECT_EQ(data.nnpt(), 1023);
    EXPECT_EQ(data.data(1, 0), 7.0f);
    EXPECT_EQ(mensaje, "run 1");
  }
  // err is cleared on each round, so here it holds the message of the last case, the empty file: 0
  // counts found where 1024 are needed.
  EXPECT_NE(err.find("0 counts, PIX number 1024"), std::string::npos) << err;
}

TEST(AbsorptionPixel, CombinationTable) {
  struct Case {
    int nf;
    float i, i0, inoir, i0noir, expected;
  };
  // The cases that give a value all come to the ratio 10: 1000 / 100, 1000 / (110 - 10) and (1010
  // - 10) / (110 - 10). Where numerator or denominator is zero or negative the result is 0, so no
  // infinity or NaN gets into a spectrum.
  const float ln10 = std::log(10.0f);
  const Case cases[] = {
      {2, 100, 1000, 0, 0, ln10},       // ln(I0 / I)
      {2, 0, 1000, 0, 0, 0},            // I = 0
      {2, 100, 0, 0, 0, 0},             // I0 = 0
      {2, 100, -5, 0, 0, 0},            // negative numerator
      {3, 110, 1000, 10, 0, ln10},      // ln(I0 / (I - Iblack))
      {3, 10, 1000, 10, 0, 0},          // I - Iblack = 0
      {4, 110, 1010, 10, 10, ln10},     // ln((I0 - I0black) / (I - Iblack))
      {4, 110, 10, 10, 10, 0},          // I0 - I0black = 0
      {4, 5, 1010, 10, 10, 0},          // I - Iblack < 0
  };
  for (const auto& c : cases)
    EXPECT_NEAR(absorption_pixel(c.nf, c.i, c.i0, c.inoir, c.i0noir), c.expected, 1e-6)
        << c.nf << " files, I " << c.i << " I0 " << c.i0;
}

TEST_F(Reading, TwoPixelFilesCombineIntoLnTen) {
  // Pixel 500 alone has the count 0, which has no logarithm; it must come out as 0 while its
  // neighbours give ln(1000 / 100) = 2.302585.
  put_file(dir + "DATA1.PIX",
             pixel_text(1024, [](int p) { return p == 500 ? 0 : 100; }, "\nI\n"));
  put_file(dir + "DATA2.PIX", pixel_text(1024, [](int) { return 1000; }, "\nI0\n"));
  // The second argument of lire_fichier picks the entry of nomfic to read, so both names have to
  // be set before the two reads.
  nomfic[0] = nom_pix(dir, 1);
  nomfic[1] = nom_pix(dir, 2);
  std::string err;
  ASSERT_EQ(lire_fichier(I, 0, 1, err), 1023) << err;
  ASSERT_EQ(lire_fichier(I0, 1, 1, err), 1023) << err;
  ASSERT_EQ(combiner_pix(2), 1023);
  EXPECT_NEAR(data.data(1, 0), 2.302585f, 1e-5);
  EXPECT_NEAR(data.data(1, 1022), 2.302585f, 1e-5);
  EXPECT_EQ(data.data(1, 500), 0.0f);
  EXPECT_EQ(data.data(0, 1022), 1022.0f);
}

TEST_F(Reading, ThreeColumnModesFormTheAbsorption) {
  put_file(dir + "row.dat", "7000 2.0 0.5\n7001 -1 0.5\n7002 3 0\n");
  struct Case {
    int mode;
    float a0, a1, a2;
  };
  // Mode 5 takes ln(col 2 / col 3), mode 6 the plain ratio. Row 1 gives 2.0 / 0.5 = 4, so ln 4 or
  // 4. Row 2 gives -2, which has no logarithm and becomes 0 in mode 5 but stays -2 in mode 6. Row
  // 3 divides by zero and gives 0 in both.
  const Case cases[] = {{5, std::log(4.0f), 0, 0}, {6, 4, -2, 0}};
  for (const auto& c : cases) {
    formation_absorption = c.mode;
    std::string err;
    ASSERT_EQ(lec(0, 2, dir + "row.dat", err), 3) << err;
    EXPECT_EQ(data.dimen(), 2);
    EXPECT_EQ(data.data(0, 0), 7000.0f);
    EXPECT_NEAR(data.data(1, 0), c.a0, 1e-6) << "mode " << c.mode;
    EXPECT_NEAR(data.data(1, 1), c.a1, 1e-6) << "mode " << c.mode;
    EXPECT_NEAR(data.data(1, 2), c.a2, 1e-6) << "mode " << c.mode;
  }
  // Without a mode the same file is a table of three columns, not of two: refused.
  formation_absorption = 0;
  // A fresh err, as the one in the loop has gone out of scope; the whole message is compared.
  std::string err;
  EXPECT_EQ(lec(0, 2, dir + "row.dat", err), -1);
  EXPECT_EQ(err, "row.dat: 3 columns on every line, not the 2 of this type");
}

// A file whose data lines all hold one count of numbers other than the type's columns is a
// table of another shape: refused, naming the file and both counts, nothing changed. Lines
// of mixed counts are still one stream of numbers grouped by the type's columns.
TEST_F(Reading, ATableOfAnotherShapeIsRefusedAndAStreamIsStillAStream) {
  formation_absorption = 0;
  put_file(dir + "ok.exk", "1 2\n3 4\n");
  // calcul is given two points and the name "ok" first, so that a refusal which changed anything
  // would show.
  nomfic[0] = dir + "ok.exk";
  std::string err;
  ASSERT_EQ(lire_fichier(calcul, 0, 5, err), 2);
  struct Case {
    const char* what;
    std::string text;
    int index;            // the type read as
    std::string message;  // "" when read, with points
    int points;
  };
  // Streams are counted by numbers, not by lines: "1 2 3", "4", "5 6" hold six numbers, hence
  // three pairs. A single line of four numbers is also taken as a stream and gives two points; the
  // refused tables here all have several lines of one count.
  const Case cases[] = {
      {"a Larch chi(k) of k, chi, chi * k read as an .exk",
       "# k chi chik\n0.00 0.0 0.0\n0.05 0.01 0.0005\n0.10 0.02 0.002\n", 5,
       "shape.exk: 3 columns on every line, not the 2 of this type", 0},
      {"energy, i0, itrans, irefer read as an .abs", "1 2 3 4\n5 6 7 8\n", 3,
       "shape.exk: 4 columns on every line, not the 2 of this type", 0},
      {"two columns read as a transform's four", "1 2\n3 4\n5 6\n7 8\n", 7,
       "shape.exk: 2 columns on every line, not the 4 of this type", 0},
      {"mixed counts: a stream", "1 2 3\n4\n5 6\n", 5, "", 3},
      {"one line of four numbers: two points", "1 2 3 4\n", 5, "", 2},
      {"comments and blank lines do not count", "# a b c\n\n1 2\n# x\n3 4\n", 5, "", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    put_file(dir + "shape.exk", c.text);
    nomfic[0] = dir + "shape.exk";
    err.clear();
    const int n = lire_fichier(calcul, 0, c.index, err);
    // A case that is read leaves calcul holding shape.exk and nothing restores it. The refused
    // cases, which expect the name "ok", therefore have to stand before the cases that are read.
    if (c.message.empty()) {
      EXPECT_EQ(n, c.points) << err;
      continue;
    }
    EXPECT_EQ(n, -1);
    EXPECT_EQ(err, c.message);
    EXPECT_EQ(calcul.nnpt(), 2);
    EXPECT_EQ(calcul.nomf(), "ok");
    // Back to the spectrum the next refusal must leave alone.
    nomfic[0] = dir + "ok.exk";
    ASSERT_EQ(lire_fichier(calcul, 0, 5, err), 2);
  }
}

// The shared XDI file, read by its column labels, gives the absorption of gaas.dat point for
// point; so do its columns in another order and number, and its absorption columns.
TEST_F(Reading, XdiFilesAreReadByTheirColumnLabels) {
  formation_absorption = 5;
  std::string err;
  ASSERT_EQ(lec(0, 2, std::string(FIXTURE_DIR) + "/gaas/gaas.dat", err), 320) << err;
  // The reference is set aside in its own object because every later call of lec writes its result
  // into data.
  const done plain = data;
  // Equality is exact, without a tolerance, so this serves only files that carry the numbers in
  // the same text as gaas.dat. An ASSERT that fails in here ends the lambda and marks the test as
  // failed, but the test itself goes on; the trace tells which file it was.
  auto same = [&plain](const char* what) {
    SCOPED_TRACE(what);
    ASSERT_EQ(data.nnpt(), 320);
    for (int j = 0; j < 320; ++j) {
      ASSERT_EQ(data.data(0, j), plain.data(0, j)) << j;
      ASSERT_EQ(data.data(1, j), plain.data(1, j)) << j;
    }
  };
  ASSERT_EQ(lec(0, 2, std::string(FIXTURE_DIR) + "/gaas/gaas_roomt_01.xdi", err), 320) << err;
  same("gaas_roomt_01.xdi");

  // The rows of the shared file, as energy e, i0, itrans t, irefer r.
  std::vector<std::array<std::string, 4>> rows;
  {
    std::ifstream in(std::string(FIXTURE_DIR) + "/gaas/gaas_roomt_01.xdi");
    for (std::string line; std::getline(in, line);) {
      if (line.empty() || line[0] == '#') continue;
      std::istringstream l(line);
      // The numbers are kept as text and written back unchanged, so that rounding on the way
      // cannot break the exact comparison in same().
      std::array<std::string, 4> r;
      l >> r[0] >> r[1] >> r[2] >> r[3];
      rows.push_back(r);
    }
  }
  ASSERT_EQ(rows.size(), 320u);
  // An XDI file of the columns named, in the order given: "e", "i", "t", "r", or "m" for
  // ln(i0 / itrans) written out, "k" for the energy in keV.
  auto xdi = [&rows](const std::string& order, const std::vector<std::string>& names) {
    std::string text = "# XDI/1.0 GSE/1.0\n";
    // Labels count from 1 in the file and from 0 in names. names has to run parallel to the
    // letters of order: the label at index c describes the column written for letter c.
    for (std::size_t c = 0; c < names.size(); ++c) text += "# Column." + std::to_string(c + 1) + ": " + names[c] + "\n";
    text += "# Element.symbol: As\n# ///\n#---\n#  labels\n";
    for (const auto& r : rows) {
      for (char c : order) {
        if (c == 'm') {
          char b[32];
          // Nine significant digits are enough to bring a float back unchanged from its text.
          std::snprintf(b, sizeof b, "%.9g", std::log(std::strtof(r[1].c_str(), nullptr) / std::strtof(r[2].c_str(), nullptr)));
          text += std::string(" ") + b;
        } else if (c == 'k') {
          char b[32];
          // For example 11649.994 eV is written as 11.649994, which the reader must multiply by
          // 1000 again.
          std::snprintf(b, sizeof b, "%.9g", std::strtod(r[0].c_str(), nullptr) / 1000.0);
          text += std::string(" ") + b;
        } else {
          // The place of the letter in "eitr" is the index into the row: e is 0, i is 1, t is 2, r
          // is 3. Any other letter would give npos and index far outside the array, so order may
          // hold only these besides m and k.
          text += " " + r[std::string("eitr").find(c)];
        }
      }
      text += "\n";
    }
    return text;
  };
  put_file(dir + "reordered.xdi", xdi("rtie", {"irefer", "itrans", "i0", "energy eV"}));
  ASSERT_EQ(lec(0, 2, dir + "reordered.xdi", err), 320) << err;
  same("itrans and i0 in another order, with irefer first");
  // The fifth column repeats irefer under the label ifluor. Taking it in place of itrans would
  // give other values, so same() would notice.
  put_file(dir + "five.xdi", xdi("eitrr", {"energy eV", "i0", "itrans", "irefer", "ifluor"}));
  ASSERT_EQ(lec(0, 2, dir + "five.xdi", err), 320) << err;
  same("itrans is taken before ifluor");
  // A column of absorption itself, the energy in keV.
  put_file(dir + "mu.xdi", xdi("mk", {"mutrans", "energy keV"}));
  ASSERT_EQ(lec(0, 2, dir + "mu.xdi", err), 320) << err;
  // The energy has been through a division by 1000 and through text, and the absorption through a
  // logarithm written in decimal, so these are compared within a tolerance and not by same().
  EXPECT_NEAR(data.data(0, 0), plain.data(0, 0), 1e-3);
  EXPECT_NEAR(data.data(1, 0), plain.data(1, 0), 1e-6);
  EXPECT_NEAR(data.data(1, 319), plain.data(1, 319), 1e-6);
  // Fluorescence: ifluor / i0 in mode 6.
  formation_absorption = 6;
  put_file(dir + "fluo.xdi", "# XDI/1.0\n# Column.1: energy eV\n# Column.2: i0\n# Column.3: ifluor\n7000 2 0.5\n7001 4 3\n");
  // The labels decide here, not the order: 0.5 / 2 = 0.25 and 3 / 4 = 0.75, which is column 3 over
  // column 2, whereas the plain file in mode 6 gave column 2 over column 3.
  ASSERT_EQ(lec(0, 2, dir + "fluo.xdi", err), 2) << err;
  EXPECT_FLOAT_EQ(data.data(1, 0), 0.25f);
  EXPECT_FLOAT_EQ(data.data(1, 1), 0.75f);
  // Without the columns it needs: refused, the reading matrix untouched.
  put_file(dir + "none.xdi", "# XDI/1.0\n# Column.1: energy eV\n# Column.2: i0\n# Column.3: irefer\n7000 2 0.5\n7001 4 3\n");
  EXPECT_EQ(lec(0, 2, dir + "none.xdi", err), -1);
  // rfind with position 0 can match only at the start, so this compares the beginning of the
  // message and leaves its end free.
  EXPECT_EQ(err.rfind("none.xdi: an XDI file without the columns energy and i0 with itrans or ifluor", 0), 0u) << err;
  EXPECT_EQ(data.data(1, 1), 0.75f);
}

TEST_F(Reading, GaasThreeColumnsAndItsXdiHeaderGiveTheSameAbsorption) {
  formation_absorption = 5;
  std::string err;
  ASSERT_EQ(lec(0, 2, std::string(FIXTURE_DIR) + "/gaas/gaas.dat", err), 320) << err;
  done plain = data;
  ASSERT_EQ(lec(0, 2, std::string(READING_DATA) + "/gaas_xdi3.dat", err), 320) << err;
  // Floats near 11650 lie about 0.001 apart, so a closer tolerance would have no meaning for the
  // energy.
  EXPECT_NEAR(plain.data(0, 0), 11649.994f, 1e-3);
  EXPECT_NEAR(plain.data(1, 0), std::log(179062.34 / 207601.486852), 1e-6);
  for (int j = 0; j < 320; ++j) {
    ASSERT_EQ(data.data(0, j), plain.data(0, j)) << j;
    ASSERT_EQ(data.data(1, j), plain.data(1, j)) << j;
  }
}

TEST_F(Reading, TextInADataFileNamesFileAndLineAndLoadsNothing) {
  formation_absorption = 0;
  put_file(dir + "ok.exk", "1 2\n3 4\n");
  put_file(dir + "bad.exk", "1 2\n3 4\nfive 6\n");
  nomfic[0] = dir + "ok.exk";
  std::string err;
  ASSERT_EQ(lire_fichier(calcul, 0, 5, err), 2);
  // The mark in the history shows whether a refused file touches more than the points: points,
  // name and history must all survive.
  calcul.ad_inf("MARK", 1, "kept", "yes");
  nomfic[0] = dir + "bad.exk";
  EXPECT_EQ(lire_fichier(calcul, 0, 5, err), -1);
  // The line is counted from 1: "five" stands on the third line, after two good ones that must not
  // be loaded either.
  EXPECT_EQ(err.rfind("bad.exk, line 3", 0), 0u) << err;
  EXPECT_EQ(calcul.nnpt(), 2);
  EXPECT_EQ(calcul.nomf(), "ok");
  EXPECT_EQ(calcul.get_inf("MARK", 1), "yes");
}

TEST_F(Reading, ADataFileWithoutAnyPointIsRefusedAndLoadsNothing) {
  put_file(dir + "ok.abs", "1 2\n3 4\n");
  nomfic[0] = dir + "ok.abs";
  std::string err;
  ASSERT_EQ(lire_fichier(calcul, 0, 3, err), 2);
  // Nothing at all, comments only, and a single number that does not fill the two columns: none
  // makes a complete point.
  const char* const texts[] = {"", "# a header and nothing else\n", "7000\n"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    put_file(dir + "none.abs", text);
    nomfic[0] = dir + "none.abs";
    err.clear();
    EXPECT_EQ(lire_fichier(calcul, 0, 3, err), -1);
    EXPECT_EQ(err, "none.abs holds no point");
    EXPECT_EQ(calcul.nnpt(), 2);
    EXPECT_EQ(calcul.nomf(), "ok");
  }
  formation_absorption = 5;
  // Mode 5 needs three numbers for a point and this line has two. The complaint is the missing
  // point and not the column count, as a lone line is not judged as a table.
  put_file(dir + "none.dat", "7000 1\n");
  EXPECT_EQ(lec(0, 2, dir + "none.dat", err), -1);
  EXPECT_EQ(err, "none.dat holds no point");
}

TEST_F(Reading, OneFileTakesItsNameTypeAndSavedHistory) {
  put_file(dir + "sample.exk", "2.0 0.1\n2.03 0.2\n2.06 0.3\n");
  put_file(dir + "other.abs", "7000 1\n7001 2\n");
  // The file other.inf beside other.abs supplies its saved history: a blank line, the section
  // title, then a label and its value, each on its own line.
  put_file(dir + "other.inf", "\r\nEDGE POSITION\r\nEnergy\r\n7112.5\r\n");
  calcul.ini_inf();
  calcul.ad_inf("OLD", 1, "a", "b");
  struct Case {
    const char* file;
    int index;
    int npt;
    const char* edge;  // the history's edge once read
  };
  const Case cases[] = {{"sample.exk", 5, 3, "*"}, {"other.abs", 3, 2, "7112.5"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    nomfic[0] = dir + c.file;
    std::string err;
    ASSERT_EQ(lire_fichier(calcul, 0, c.index, err), c.npt) << err;
    EXPECT_EQ(calcul.indexer(), c.index);
    EXPECT_EQ(calcul.dimen(), 2);
    EXPECT_EQ(calcul.rep, dir);
    // "*" is what get_inf gives for an entry that is not there. The entry made before the loop
    // must be gone after a read, for a file with a saved history and for one without.
    EXPECT_EQ(calcul.get_inf("OLD", 1), "*");
    EXPECT_EQ(calcul.get_inf("EDGE POSITION", 1), c.edge);
  }
  // A four-column transform keeps its four columns.
  put_file(dir + "t.tf2", "0.1 1 2 3\n0.2 4 5 6\n");
  nomfic[0] = dir + "t.tf2";
  std::string err;
  ASSERT_EQ(lire_fichier(compara[7], 0, 7, err), 2);
  EXPECT_EQ(compara[7].dimen(), 4);
  // The first index is the column and the second the point, both from 0: column 3 of the second
  // line is 6.
  EXPECT_EQ(compara[7].data(3, 1), 6.0f);
}

TEST_F(Reading, PixelNamesAreFoundWithoutRegardToCase) {
  put_file(dir + "data12.pix", pixel_text(1024, [](int) { return 1; }, ""));
  // nom_pix builds the name in capitals whatever the disk holds; /x/ shows that it needs no such
  // file. The letter case is settled later, by errlecture1 and lire_fichier, and after the read
  // the name is the one on disk.
  EXPECT_EQ(nom_pix(dir, 12), dir + "DATA12.PIX");
  EXPECT_EQ(nom_pix("/x/", 7), "/x/DATA7.PIX");
  EXPECT_EQ(errlecture1(nom_pix(dir, 12)), 1);
  EXPECT_EQ(errlecture1(nom_pix(dir, 13)), 0);
  EXPECT_EQ(errlecture1(dir), 0);  // a directory is no file
  nomfic[0] = nom_pix(dir, 12);
  std::string err;
  ASSERT_EQ(lire_fichier(I, 0, 1, err), 1023) << err;
  EXPECT_EQ(I.nom_ext(), "data12.pix");
}

TEST_F(Reading, AmplitudeAndPhaseSlotsRotateOnceThreeAreFilled) {
  int amp[7], pha[3];
  for (int& s : amp) s = slot_amplitude();
  for (int& s : pha) s = slot_phase();
  // Reads 1 to 3 fill the slots 0 to 2. The fourth read starts again at 0, and from then on the
  // round has four slots: reads 4 to 7 give 0 to 3, and the eighth, at the end of the test, gives
  // 0 again.
  const int expected[7] = {0, 1, 2, 0, 1, 2, 3};
  for (int k = 0; k < 7; ++k) EXPECT_EQ(amp[k], expected[k]) << "read " << k + 1;
  EXPECT_EQ(numamp, 3);
  EXPECT_EQ(pha[0], 0);
  EXPECT_EQ(pha[2], 2);
  EXPECT_EQ(numphas, 3);
  EXPECT_EQ(slot_amplitude(), 0);  // the rotation goes round
}

TEST_F(Reading, DialogPathsFollowTheMasterPathAndTheLastConfirmation) {
  EXPECT_EQ(chemin_wlec1(5), "/");
  EXPECT_EQ(chemin_wlec234(), "/");
  // The directory is given without its closing slash and the name without extension: the slash is
  // added, and type 3 supplies ".abs".
  confirmer_wlec1(dir + "spectra", "gaas", 3);
  EXPECT_EQ(nomfic[0], dir + "spectra/gaas.abs");
  EXPECT_EQ(chemin_wlec1(5), dir + "spectra/");
  EXPECT_EQ(chemin_wlec234(), "/");  // each dialog remembers its own directory
  // The numbers 7 and 8 become names in consecutive entries of nomfic, replacing the name
  // confirmed by the other dialog, and the blanks around the log name are cut off.
  confirmer_wlec234(dir + "pix/", {7, 8}, " run3 ");
  EXPECT_EQ(nomfic[0], dir + "pix/DATA7.PIX");
  EXPECT_EQ(nomfic[1], dir + "pix/DATA8.PIX");
  EXPECT_EQ(nomlog, "run3");
  EXPECT_EQ(chemin_wlec234(), dir + "pix/");

  // While the flag is 1 the master path wins over the remembered directories, with a subdirectory
  // by type for wlec1: 5 gives exk and 14 gives ene. The remembered ones are not lost: once the
  // flag is 0 again, "spectra/" comes back.
  repertoire_maitre = "/data/master/";
  flag_reper_maitre = 1;
  EXPECT_EQ(chemin_wlec1(5), "/data/master/exk/");
  EXPECT_EQ(chemin_wlec1(14), "/data/master/ene/");
  EXPECT_EQ(chemin_wlec234(), "/data/master/");
  flag_experimental = 1;
  EXPECT_EQ(chemin_wlec1(0), "/data/master/");
  flag_reper_maitre = 0;
  EXPECT_EQ(chemin_wlec1(5), dir + "spectra/");
}

TEST_F(Reading, OtherSpectraListsOnlyTheFilledOnesInOrder) {
  std::vector<std::string> texts;
  EXPECT_TRUE(autres_candidats(texts).empty());
  put_file(dir + "DATA12.PIX", pixel_text(1024, [](int) { return 1; }, ""));
  put_file(dir + "cu.amp", "3 0.1\n4 0.2\n");
  nomfic[0] = dir + "DATA12.PIX";
  std::string err;
  ASSERT_EQ(lire_fichier(I0, 0, 1, err), 1023);
  nomfic[0] = dir + "cu.amp";
  ASSERT_EQ(lire_fichier(am[1], 0, 13, err), 2);
  // The entries point at the global spectra themselves, and texts runs parallel to them. The
  // labels count from 1, so am[1] is shown as Amp2.
  auto found = autres_candidats(texts);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].objet, &I0);
  EXPECT_EQ(texts[0], "I0: DATA12.pix");
  EXPECT_EQ(found[1].objet, &am[1]);
  EXPECT_EQ(texts[1], "Amp2: cu.amp");
}

TEST_F(Reading, HistoryListStartsWithTheFileName) {
  std::vector<std::string> lines;
  calcul.lecnomtot(dir + "gaas.dat");
  // The listed name takes its extension from the type and not from the file read: gaas.dat with
  // type 3 is listed as gaas.abs.
  calcul.indexer(3);
  // A history file left by an earlier run would be found and listed, so it is removed before the
  // case without any history.
  std::filesystem::remove(calcul.inf_path());
  EXPECT_FALSE(lignes_historique(calcul, lines));
  EXPECT_TRUE(lines.empty());
  calcul.ini_inf();
  // The 2 is the number of label and value pairs that follow and has to agree with them. A line
  // break inside a value starts a new entry in the list, so "two\nlines" fills two.
  calcul.ad_inf("READ FILE", 2, "FILE NAME", "/d/gaas.dat", "INFORMATIONS", "two\nlines");
  ASSERT_TRUE(lignes_historique(calcul, lines));
  const std::vector<std::string> expected = {
      "FILE NAME: gaas.abs", "", "READ FILE", "FILE NAME", "/d/gaas.dat", "INFORMATIONS",
      "two", "lines"};
  EXPECT_EQ(lines, expected);
}

TEST(ListLayout, BoxesAndLongLines) {
  std::vector<std::string> ten(10, "line"), thirty(30, "line");
  EXPECT_EQ(list_layout(ten).boxes, 1);
  EXPECT_EQ(list_layout(ten).width, 35);
  EXPECT_EQ(list_layout(ten).lines, ten);
  EXPECT_EQ(list_layout(thirty).boxes, 2);
  EXPECT_EQ(list_layout(thirty).lines.size(), 30u);

  // A short list keeps a long line whole in one wider box.
  std::vector<std::string> wide = {"title", std::string(59, 'w')};
  EXPECT_EQ(list_layout(wide).boxes, 1);
  EXPECT_EQ(list_layout(wide).width, 59);

  // In two boxes long lines are cut into pieces that fit and lose no character.
  std::vector<std::string> many(25, "x");
  std::string longline;
  for (int k = 0; k < 80; ++k) longline += static_cast<char>('a' + k % 26);
  // 80 characters do not fit the 35 of a box. The first piece takes 35 and the later ones 34 after
  // a leading blank, so 35 + 34 + 11 makes three pieces and the 25 lines become 27.
  many[3] = longline;
  auto shape = list_layout(many);
  EXPECT_EQ(shape.boxes, 2);
  EXPECT_EQ(shape.width, 35);
  ASSERT_EQ(shape.lines.size(), 27u);
  std::string joined = shape.lines[3];
  for (int k = 4; k < 6; ++k) {
    EXPECT_LE(shape.lines[k].size(), 35u);
    EXPECT_EQ(shape.lines[k][0], ' ');
    // The leading blank marks a continuation and is not part of the text, so it is taken off
    // before joining. The running alphabet would show a character lost, doubled or moved.
    joined += shape.lines[k].substr(1);
  }
  EXPECT_EQ(joined, longline);
  EXPECT_EQ(shape.lines[6], "x");
}

}  // namespace
