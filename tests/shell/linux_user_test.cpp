// ornik in script mode as a Linux user meets it: long names and deep paths typed into the
// reading dialog, the main keyboard's full stop typed as the decimal point, a retyped limit
// that is taken, the legend of a saved spectrum, a picture taken after a zoom's last click,
// the window closed in a treatment screen and in a zoom, and the disk explorer after an
// unreadable file and with names longer than its columns.
#include "tests/support/ornik_run.h"

#include <string>

using namespace ornik_test;

namespace {

const std::string gaas_dat = slurp(fs::path(FIXTURE_DIR) / "gaas" / "gaas.dat");
const std::string gaas_pha = slurp(fs::path(FIXTURE_DIR) / "gaas" / "gaas_feff.pha");
const std::string gaas_exk = slurp(fs::path(FIXTURE_DIR) / "gaas" / "gaas_larch.exk");

// From the title to the file menu with gaas.dat read as an experimental three-column file.
const std::string read_gaas = "key Space\nline 2\nline 1\nline 5\nline ./\nline gaas\n";
// From the file menu to the limit screen.
const std::string to_limit = "key Esc\nline 3\nline 1\n";
// From the limit screen to the end of the program.
const std::string leave_limit = "key F10\nline 0\nline 0\nline y\n";

// ornik run on gaas.dat with `keys` typed on the limit screen.
ornik_run on_limit_screen(const std::string& name, const std::string& keys) {
  return run_ornik(name, read_gaas + to_limit + keys + leave_limit, {{"gaas.dat", gaas_dat}});
}

// The text of the item shown at (x, y) in listing `name`, "" when none.
std::string text_at(const ornik_run& r, const std::string& name, int x, int y) {
  for (const auto& t : r.texts(name))
    if (t.x == x && t.y == y) return t.text;
  return "";
}

TEST(LinuxUser, APhaseFileWithALongNameInADeepDirectoryIsReadIntoItsSlot) {
  const std::string dir = "./phases_computed_with_feff/for_gallium_arsenide/";  // 49 characters
  const std::string script = "key Space\nline 2\n"
                             "line 4\nline 1\n"  // special files, phase
                             "type " + dir + "\n"
                             "screen typing_path\n"
                             "key Enter\n"
                             "line gaas_feff\n"
                             "line 6\n"      // another workspace spectrum: the list
                             "screen slots\n"
                             "key Esc\n"
                             "line 4\nline 1\n"  // the dialog again proposes the whole path
                             "screen proposed\n"
                             "key Esc\n"
                             "line 0\nline 0\nline y\n";
  const ornik_run r = run_ornik("longname", script, {{dir + "gaas_feff.pha", gaas_pha}});
  ASSERT_EQ(r.status, 0) << r.err;

  // the 40 cells of the path field show the end of the 49 characters typed, the first cell
  // red: more lies to the left; nothing was refused
  EXPECT_EQ(r.beeps("typing_path"), 0);
  const shown_text first = r.find("typing_path", dir.substr(9, 1));
  const std::string tail = dir.substr(10);
  const shown_text rest = r.find("typing_path", tail);
  ASSERT_GE(rest.x, 0) << r.screens.at("typing_path");
  EXPECT_EQ(rest.colour, 0);
  EXPECT_EQ(text_at(r, "typing_path", rest.x - 8, rest.y), dir.substr(9, 1));
  EXPECT_EQ(first.colour, 4);

  EXPECT_TRUE(r.shows("slots", "Phas1: gaas_feff.pha")) << r.screens.at("slots");
  EXPECT_TRUE(r.shows("proposed", tail)) << r.screens.at("proposed");
}

TEST(LinuxUser, TheMainFullStopInADecimalFieldIsTheDecimalPoint) {
  const ornik_run r = on_limit_screen("fullstop",
                                      "key F8\n"
                                      "type 11800\nkey .\ntype 5\n"
                                      "screen typed\n"
                                      "key Esc\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.beeps("typed"), 0);
  EXPECT_TRUE(r.shows("typed", "11800.5")) << r.screens.at("typed");
}

TEST(LinuxUser, TheStartShownOnTheLimitScreenRetypedIsTakenAndFurtherOutIsRefused) {
  const ornik_run r = on_limit_screen("retype",
                                      "screen opened\n"
                                      "key F8\nline 11649.99\nkey Enter\n"
                                      "screen retyped\n"
                                      "key F8\nline 11649.98\nkey Enter\n"
                                      "screen further\n");
  ASSERT_EQ(r.status, 0) << r.err;
  // the first abscissa is 11649.994, shown with two decimals
  EXPECT_TRUE(r.shows("opened", "11649.99"));
  EXPECT_EQ(r.beeps("retyped"), 0);
  EXPECT_TRUE(r.shows("retyped", "11649.99"));
  EXPECT_EQ(r.beeps("further"), 1);
  EXPECT_TRUE(r.shows("further", "11649.99"));
  EXPECT_FALSE(r.shows("further", "11649.98"));
}

TEST(LinuxUser, TheLegendOfASavedSpectrumKeepsTheExtensionOfItsType) {
  const ornik_run r = on_limit_screen("legend",
                                      "screen before\n"
                                      "key F7\nkey Enter\nline gaas1\n"
                                      "screen saved\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const shown_text before = r.find("before", "gaas.abs");
  ASSERT_GE(before.x, 0) << r.screens.at("before");
  const shown_text after = r.find("saved", "gaas1.abs");
  ASSERT_GE(after.x, 0) << r.screens.at("saved");
  EXPECT_EQ(after.colour, 14);
  EXPECT_FALSE(r.shows("saved", "gaas1"));
  EXPECT_TRUE(fs::exists(r.dir / "gaas1.abs"));
  EXPECT_FALSE(fs::exists(r.dir / "gaas1.abs.abs"));
}

TEST(LinuxUser, AScreenRightAfterTheLastClickOfAZoomShowsTheZoomDone) {
  // the View screen of the file menu; F1, then the two corners of the rectangle
  const std::string script = read_gaas + "line 5\n"
                             "key F1\n"
                             "screen zooming\n"
                             "click left 100 100\n"
                             "click left 300 200\n"
                             "screen zoomed\n"
                             "snap zoomed\n"
                             "key F10\nkey Esc\nline 0\nline y\n";
  const ornik_run r = run_ornik("zoomsnap", script, {{"gaas.dat", gaas_dat}});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.shows("zooming", "1:Press left button")) << r.screens.at("zooming");
  EXPECT_FALSE(r.shows("zoomed", "1:Press left button")) << r.screens.at("zoomed");
  EXPECT_FALSE(r.shows("zoomed", "2:Move mouse"));
  EXPECT_TRUE(fs::exists(r.dir.parent_path() / "snaps" / "zoomed.png"));
}

TEST(LinuxUser, ClosingTheWindowAsksOverTheScreenWhichComesBackOnNoAndYLeaves) {
  const std::string script = read_gaas + to_limit +
                             "key F8\nline 11700\nkey Enter\nkey F9\n"  // a result not accepted
                             "screen before\n"
                             "close\nscreen asked\nline n\n"
                             "screen after\n"
                             "key F1\nclick left 100 100\n"
                             "close\nline x\n"  // in the middle of the zoom
                             "click left 300 200\nscreen zoomed\n"
                             "close\nline y\n";
  const ornik_run r = run_ornik("close", script, {{"gaas.dat", gaas_dat}});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.shows("asked", "You are going to leave ORNIK")) << r.screens.at("asked");
  EXPECT_TRUE(r.shows("asked", "O.K.? (y/*)"));
  EXPECT_TRUE(r.shows("asked", "Limits Selection")) << "not over the screen";
  EXPECT_EQ(r.screens.at("after"), r.screens.at("before"));
  // the zoom went on where it was: its second corner taken, the zoomed plot shown
  EXPECT_FALSE(r.shows("zoomed", "2:Move mouse")) << r.screens.at("zoomed");
  EXPECT_FALSE(r.shows("zoomed", "You are going to leave ORNIK"));
  EXPECT_EQ(r.err.find("script input left"), std::string::npos) << r.err;
}

TEST(LinuxUser, TheExplorerKeepsItsPlaceAfterAnUnreadableFileAndMarksCutNames) {
  const std::string long_name = "gaas_larch_chi_of_k_weighted.exk";
  const std::string script = "key Space\nline 1\nline 2\n"
                             "screen listing\n"
                             "key Down\nkey Enter\n"  // bad.exk
                             "screen message\n"
                             "key Space\n"
                             "screen back\n"
                             "key Down\nkey Enter\n"  // from bad.exk, the long name
                             "line 0\nline 2\nline 5\n"     // View
                             "screen view\n"
                             "key F10\nkey Esc\nline 0\nline y\n";
  const ornik_run r = run_ornik("explorer_user", script,
                                {{"bad.exk", "no numbers here\n"}, {"b.exk", gaas_exk}, {long_name, gaas_exk}});
  ASSERT_EQ(r.status, 0) << r.err;
  // the list: b.exk, bad.exk, the long name, <temp>, <..>; the long name cut to the column's
  // 15 cells, its fifteenth blue (on a light grey cell)
  const shown_text cut = r.find("listing", long_name.substr(0, 14));
  ASSERT_GE(cut.x, 0) << r.screens.at("listing");
  EXPECT_EQ(text_at(r, "listing", cut.x + 8 * 14, cut.y), long_name.substr(14, 1));
  EXPECT_TRUE(r.shows("listing", 1, long_name.substr(14, 1)));
  EXPECT_TRUE(r.shows("listing", 14, long_name.substr(0, 14)));  // still shown beside it
  EXPECT_FALSE(r.shows("listing", long_name.substr(0, 15)));

  EXPECT_TRUE(r.shows("message", "This file could not be read:")) << r.screens.at("message");
  // back on the list, the highlight (light red) is on bad.exk where the user was
  EXPECT_TRUE(r.shows("back", 12, "bad.exk")) << r.screens.at("back");
  EXPECT_TRUE(r.shows("back", 14, "b.exk"));
  // the name read is the whole one
  EXPECT_TRUE(r.shows("view", "gaas_larch_chi_of_k_weighted.exk")) << r.screens.at("view");
}

}  // namespace
