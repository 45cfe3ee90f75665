// F12 on any screen: the screen written as a PNG file into the start directory, named after
// the spectrum and the screen, numbered so that no earlier picture is replaced, with a
// notice that is in no picture and leaves the screen as it was.
#include "tests/support/ornik_run.h"

#include <string>

using namespace ornik_test;

namespace {

TEST(ornik_picture, F12OnTheMainMenuWritesTheScreenWithoutItsNotice) {
  const std::string script =
      "key Space\n"
      "snap before\n"
      "key F12\n"
      "screen notice\n"
      "snap notice\n"
      "key Space\n"  // the key that closes the notice goes no further
      "snap after\n"
      "key F11\n"    // a key no screen uses: the choice field refuses it with a beep
      "screen f11\n"
      "key F12\n"
      "key Enter\n"
      "screen menu\n" +
      std::string(quit_ornik());
  // A picture of an earlier run under the first name stays as it was.
  const ornik_run r = run_ornik("f12menu", script, {{"ornik_main_menu_1.png", "earlier picture"}});
  ASSERT_EQ(r.status, 0) << r.err;
  const fs::path snaps = r.dir.parent_path() / "snaps";

  EXPECT_EQ(slurp(r.dir / "ornik_main_menu_1.png"), "earlier picture");
  const std::string before = slurp(snaps / "before.png");
  ASSERT_FALSE(before.empty());
  EXPECT_EQ(slurp(r.dir / "ornik_main_menu_2.png"), before);
  EXPECT_EQ(slurp(r.dir / "ornik_main_menu_3.png"), before);
  EXPECT_FALSE(fs::exists(r.dir / "temp" / "ornik_main_menu_2.png"));

  EXPECT_TRUE(r.shows("notice", "Picture of the screen written:")) << r.screens.at("notice");
  EXPECT_TRUE(r.shows("notice", "ornik_main_menu_2.png"));
  EXPECT_NE(slurp(snaps / "notice.png"), before);
  // Closed, the notice leaves the screen exactly as it was, and the menu reads on.
  EXPECT_EQ(slurp(snaps / "after.png"), before);
  EXPECT_FALSE(r.shows("menu", "Picture of the screen written:"));
  EXPECT_EQ(r.beeps("f11"), 1);
  EXPECT_EQ(r.beeps("menu"), 1);
}

// The limit screen on a spectrum named `name`, F12 and its notice, then the screen goes on.
ornik_run f12_on_limit(const std::string& run, const std::string& name) {
  const std::string script =
      "key Enter\nline 1\nline 2\nkey Tab\nkey Enter\nkey Enter\nline exk\nkey Enter\n"  // explorer
      "line 0\nline 3\nline 1\n"                                                          // limit screen
      "snap before\n"
      "key F12\n"
      "screen notice\n"
      "key Esc\n"
      "key F9\n"  // the screen goes on: execute, accept
      "key F4\n"
      "screen accepted\n"
      "key F10\nline 0\nline 0\nline y\n";
  return run_ornik(run, script, {{name + ".exk", slurp(fs::path(FIXTURE_DIR) / "gaas" / "gaas_larch.exk")}});
}

TEST(ornik_picture, F12OnATreatmentScreenNamesTheSpectrumAndTheScreen) {
  const ornik_run r = f12_on_limit("f12limit", "sample");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.shows("notice", "sample_limits_selection_1.png")) << r.screens.at("notice");
  EXPECT_EQ(slurp(r.dir / "sample_limits_selection_1.png"), slurp(r.dir.parent_path() / "snaps" / "before.png"));
  EXPECT_TRUE(r.shows("accepted", "Limits Selection"));
  EXPECT_EQ(r.beeps("accepted"), 0);
}

TEST(ornik_picture, ALongSpectrumNameIsCutSoThatThePictureCanBeWritten) {
  const ornik_run r = f12_on_limit("f12long", std::string(240, 'x'));
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string name = std::string(120, 'x') + "_limits_selection_1.png";
  EXPECT_TRUE(r.shows("notice", "Picture of the screen written:")) << r.screens.at("notice");
  EXPECT_TRUE(fs::exists(r.dir / name));
}

TEST(ornik_picture, F12OnTheFitScreen) {
  const fs::path gaas = fs::path(FIXTURE_DIR) / "gaas";
  // An inverse transform g.ti2 and the GaAs phase and amplitude, read from the file menu.
  const std::string dir = run_dir("f12fit");
  fs::copy_file(gaas / "gaas_larch.exk", dir + "g.ti2");
  fs::copy_file(gaas / "gaas_feff.pha", dir + "gaas.pha");
  fs::copy_file(gaas / "gaas_feff.amp", dir + "gaas.amp");
  const std::string script = "key Space\nline 2\nline 2\nline 9\nline " + dir + "\nline g\n" +
                             "line 4\nline 1\nline " + dir + "\nline gaas\nline 4\nline 2\nline " + dir +
                             "\nline gaas\nkey Esc\nline 3\nline 16\n"
                             "key F12\nscreen notice\nkey Esc\nkey F10\nline 0\nline 0\nline y\n";
  const ornik_run r = run_in(dir, script);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.shows("notice", "g_fit_1.png")) << r.screens.at("notice");
  EXPECT_TRUE(fs::exists(r.dir / "g_fit_1.png"));
}

}  // namespace
