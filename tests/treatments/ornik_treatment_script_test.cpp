// ornik run in script mode as a user goes through the menus: the disk explorer, the
// treatment menu's admission and the limit screen end to end, checked on the screen
// listings and on the files left behind.
#include "tests/support/ornik_run.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace ornik_test;

namespace {

const std::string sample_exk = slurp(fs::path(FIXTURE_DIR) / "gaas" / "gaas_larch.exk");

// From the system menu back to the main menu, then the treatment menu.
const std::string to_treatment_menu = "line 0\nline 3\n";
// From the treatment menu to the end of the program.
const std::string leave = "line 0\nline 0\nline y\n";

TEST(ornik_limit, CursorsExecuteAcceptSaveAndTheNextSpectrumOpensWithTheSameCursors) {
  const std::string script =
      open_explorer_on_exk + "key Enter\n" + to_treatment_menu +
      "line 1\n"
      // typed limits 3 and 12, then the start moved with the mouse to x = 4.008
      "key F8\n"
      "line 3\n"
      "line 12\n"
      "key F3\n"
      "click left 163 150\n"
      "screen placed\n"
      "key F4\n"  // nothing to accept yet
      "key F9\n"
      "key F4\n"
      "screen accepted\n"
      "key F7\n"
      "key Enter\n"
      "line lim1\n"
      "key F10\n"
      // the same spectrum read again: lim1.exk now comes first in the list
      "line 0\nline 1\nline 2\nkey Down\nkey Enter\n" + to_treatment_menu +
      "line 1\n"
      "screen reopened\n"
      "key F9\n"
      "key F4\n"
      "key F10\n" + leave;
  const ornik_run r = run_ornik("limit", script, {{"sample.exk", sample_exk}});
  ASSERT_EQ(r.status, 0) << r.err;

  EXPECT_TRUE(r.shows("placed", "Limits Selection"));
  EXPECT_TRUE(r.shows("placed", "4.01")) << r.screens.at("placed");
  EXPECT_TRUE(r.shows("placed", "12.00"));
  EXPECT_EQ(r.beeps("accepted"), 0);

  // The saved file: the points from 4.00 (the last below 4.008) to 11.95, written as the
  // fixture itself is ("%f", two blanks, CR LF): the very lines of the fixture.
  const std::string saved = slurp(r.dir / "lim1.exk");
  EXPECT_EQ(line_count(saved), 160);
  const std::size_t from = sample_exk.find("\n4.000000  ") + 1;
  const std::size_t to = sample_exk.find('\n', sample_exk.find("\n11.950000  ") + 1) + 1;
  EXPECT_EQ(saved, sample_exk.substr(from, to - from));
  const std::string inf = slurp(r.dir / "lim1.inf");
  EXPECT_NE(inf.find("LIMITATION\r\nSTART:\r\n4.00\r\nEND:\r\n12.00\r\n"), std::string::npos)
      << inf;

  // Reopened on the whole spectrum, the screen starts at the accepted cursors and limits
  // the same way; the history of the new reading holds only that limitation.
  EXPECT_TRUE(r.shows("reopened", "4.01"));
  EXPECT_TRUE(r.shows("reopened", "12.00"));
  const std::string history = slurp(r.dir / "temp" / "calcul.inf");
  EXPECT_NE(history.find("LIMITATION\r\nSTART:\r\n4.00\r\nEND:\r\n12.00\r\n"), std::string::npos)
      << history;
  EXPECT_EQ(history.find("SAVE FILE"), std::string::npos) << history;
}

TEST(ornik_treatment_menu, AdmitsRefusesOrTellsByTheTypeOfTheCurrentSpectrum) {
  const std::string script = open_explorer_on_exk + "key Enter\n" + to_treatment_menu +
                             "line 7\nscreen straighten\nkey Enter\n"
                             "line 16\nscreen fit\nkey Enter\n"
                             "line 4\nscreen smoothing\nkey F10\n"
                             "line 21\nscreen unknown\nkey Enter\n" + leave;
  const ornik_run r = run_ornik("menu", script, {{"sample.exk", sample_exk}});
  ASSERT_EQ(r.status, 0) << r.err;
  // An .exk is past straightening and nothing was set aside before it.
  EXPECT_TRUE(r.shows("straighten", "No file"));
  EXPECT_TRUE(r.shows("straighten", " for this operation"));
  EXPECT_TRUE(r.shows("fit", "This operation is not allowed"));
  EXPECT_TRUE(r.shows("fit", "for your treatment file"));
  // Smoothing takes an .exk directly.
  EXPECT_TRUE(r.shows("smoothing", "Smoothing"));
  EXPECT_TRUE(r.shows("unknown", "Option unknown"));
}

TEST(ornik_explorer, WalksIntoADirectoryAndBackAndRefusesPathsOffTheDrive) {
  const std::string script =
      "key Enter\nline 1\nline 2\n"
      "screen start\n"
      "key Down\nkey Enter\n"          // a.abs, <sub>, <temp>, <..>: into <sub>
      "screen inside\n"
      "key End\nkey Enter\n"          // <..>
      "screen back\n"
      "key Tab\nline /no/such/dir\nkey Enter\nkey Enter\n"
      "screen nowhere\n"
      "key Tab\nline relative/dir\nkey Enter\nkey Enter\n"
      "screen refused\n"
      "key Esc\n"
      "line 2\n"
      "screen again\n"
      "key Esc\n"
      "line 0\nline 0\nline y\n";
  const ornik_run r =
      run_ornik("explorer", script, {{"a.abs", "1 2\n3 4\n"}, {"sub/inner.pix", "1\n"}});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.shows("start", "a.abs"));
  EXPECT_TRUE(r.shows("start", "<sub>"));
  EXPECT_TRUE(r.shows("start", "<temp>"));
  EXPECT_TRUE(r.shows("start", "<..>"));
  EXPECT_TRUE(r.shows("inside", "inner.pix"));
  EXPECT_TRUE(r.shows("inside", (r.dir / "sub").string() + "/"));
  EXPECT_TRUE(r.shows("back", "a.abs"));
  // A directory that does not exist: no files, no subdirectory, the way up.
  EXPECT_TRUE(r.shows("nowhere", "No Files"));
  EXPECT_TRUE(r.shows("nowhere", "<..>"));
  EXPECT_TRUE(r.shows("nowhere", "/no/such/dir/"));
  // A path that does not start at the root: a beep, and the directory stays.
  EXPECT_EQ(r.beeps("refused"), r.beeps("nowhere") + 1);
  EXPECT_TRUE(r.shows("refused", "/no/such/dir/"));
  // The explorer opens again where it was left.
  EXPECT_TRUE(r.shows("again", "/no/such/dir/"));
  EXPECT_TRUE(r.shows("again", "No Files"));
}

}  // namespace
