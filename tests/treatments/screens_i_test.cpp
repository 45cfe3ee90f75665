// The smoothing, deglitching, edge, normalisation and calibration screens as a user drives
// them: keys and mouse from a script, in-process, checked on the screen listings, the beeps,
// the workspace and the histories. The screens remember their zones, glitches and degree for
// the rest of the run, so each sequence that relies on a first visit is one test.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/hostfs.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "treatments/calibration.h"
#include "treatments/deglitch.h"
#include "treatments/edge.h"
#include "treatments/normalisation.h"
#include "treatments/protocol.h"
#include "treatments/smoothing.h"
#include "workspace_fixture.h"
#include "../support/screen_run.h"

namespace {

class screens_i_test : public workspace_test {
protected:
  // Runs screen with the script's keys, `screen NAME` lines writing into the start
  // directory; returns the beeps the screen sounded.
  int run(const std::string& script, const std::function<void()>& screen) {
    return run_screen(script, screen, dir);
  }
  // The texts of listing name.
  std::vector<std::string> texts(const std::string& name) {
    std::string listing;
    EXPECT_TRUE(read_file(dir + name + ".txt", listing)) << name;
    std::vector<std::string> v;
    std::istringstream in(listing);
    std::string line;
    std::getline(in, line);  // beeps N
    while (std::getline(in, line)) {
      std::istringstream f(line);
      int x, y, c;
      std::string t;
      f >> x >> y >> c;
      std::getline(f, t);
      v.push_back(t.empty() ? t : t.substr(1));
    }
    return v;
  }
  // True when listing name shows every one of the texts.
  ::testing::AssertionResult shows(const std::string& name, const std::vector<std::string>& wanted) {
    const std::vector<std::string> v = texts(name);
    for (const std::string& w : wanted)
      if (std::find(v.begin(), v.end(), w) == v.end())
        return ::testing::AssertionFailure() << name << " does not show " << w;
    return ::testing::AssertionSuccess();
  }
  // Number of blocks titled titre in calcul's history.
  int blocks(const std::string& titre) {
    int n = 0;
    while (calcul.get_inf(titre, 1, n + 1) != "*") ++n;
    return n;
  }
  // 41 points from 10 to 50, alternating 0 and 1 (a noise to smooth).
  void dents() {
    std::vector<float> x, y;
    for (int i = 0; i <= 40; ++i) x.push_back(10.0f + i), y.push_back(static_cast<float>(i % 2));
    remplir_colonnes(calcul, {x, y}, 3);
  }
};

TEST_F(screens_i_test, SmoothingZonesAreRememberedAcrossVisitsUpToNine) {
  dents();
  const std::string zone = "key F9\nkey F4\n";
  EXPECT_EQ(run("screen first\n"
                "key F8\nline 3\nline 2\nline 12\nline 20\n" + zone +
                "key F8\nline 4\nline 1\nline 22\nline 30\n" + zone +
                "key F8\nline 6\nline 3\nline 32\nline 40\n" + zone +
                "screen fourth\nkey F10\n",
                fliss),
            0);
  EXPECT_TRUE(shows("first", {"Smoothing", "Order", "Times", "5", "1", "10.00", "50.00"}));
  EXPECT_TRUE(shows("fourth", {"5", "1", "10.00", "50.00"}));
  ASSERT_EQ(blocks("SMOOTHING"), 3);
  EXPECT_EQ(calcul.get_inf("SMOOTHING", 1), "3.00");
  EXPECT_EQ(calcul.get_inf("SMOOTHING", 2), "2.00");
  EXPECT_EQ(calcul.get_inf("SMOOTHING", 3), "12.00");
  EXPECT_EQ(calcul.get_inf("SMOOTHING", 4), "20.00");
  EXPECT_EQ(calcul.get_inf("SMOOTHING", 1, 3), "6.00");
  // The state before the last acceptance is set aside, its history two blocks long.
  EXPECT_EQ(pre_lis.nnpt(), 41);
  fichier back;
  back.nomer("back");
  ASSERT_EQ(back.essai_remplir(pre_lis, "pre_lis"), 1);
  EXPECT_EQ(back.get_inf("SMOOTHING", 1, 2), "4.00");
  EXPECT_EQ(back.get_inf("SMOOTHING", 1, 3), "*");

  // The next spectrum: zone 0 with the first zone's settings; F4 moves to zone 1 with the
  // second's, F5 skips it; past the last remembered zone F5 stays.
  dents();
  calcul.ini_inf();
  EXPECT_EQ(run("screen zone0\n" + zone + "screen zone1\nkey F5\nscreen zone2\nkey F5\n"
                "screen stays\nkey F10\n",
                fliss),
            0);
  EXPECT_TRUE(shows("zone0", {"3", "2", "12.00", "20.00"}));
  EXPECT_TRUE(shows("zone1", {"4", "1", "22.00", "30.00"}));
  EXPECT_TRUE(shows("zone2", {"6", "3", "32.00", "40.00"}));
  EXPECT_TRUE(shows("stays", {"6", "3", "32.00", "40.00"}));
  EXPECT_EQ(blocks("SMOOTHING"), 1);

  // Accepting on and on: the sequence grows to nine zones, then F4 beeps and stays.
  calcul.ini_inf();
  std::string ten;
  for (int i = 0; i < 10; ++i) ten += zone;
  EXPECT_EQ(run(ten + "key F10\n", fliss), 1);
  EXPECT_EQ(blocks("SMOOTHING"), 10);
}

TEST_F(screens_i_test, SmoothingRefusesAZoneOfFewerThanTwoPointsWithABeep) {
  dents();
  EXPECT_EQ(run("key F8\nline 5\nline 1\nline 12.2\nline 12.8\nkey F9\nkey F4\nkey F10\n", fliss), 1);
  EXPECT_EQ(blocks("SMOOTHING"), 0);
  EXPECT_EQ(pre_lis.nnpt(), 0);
}

std::string aide_vue;
TEST_F(screens_i_test, ShiftedF9ShowsTheSmoothingHelpAndTheScreenComesBack) {
  dents();
  aide_ecran = [](const std::string& nom) { aide_vue = nom; };
  run("key S-F9\nscreen back\nkey F10\n", fliss);
  aide_ecran = nullptr;
  EXPECT_EQ(aide_vue, "smooth.hlp");
  EXPECT_TRUE(shows("back", {"Smoothing", "Order", "Times", "Start", "End"}));
}

TEST_F(screens_i_test, DeglitchingWalksThroughItsSequenceOfGlitches) {
  std::vector<float> x, y;
  for (int i = 0; i <= 40; ++i) x.push_back(10.0f + i), y.push_back(i == 20 ? 9.0f : 1.0f);
  remplir_colonnes(calcul, {x, y}, 3);
  EXPECT_EQ(run("screen first\n"
                "key F8\nline 1\nline 1\nline 28\nline 32\n"
                "key F9\nkey F4\nscreen accepted\nkey F10\n",
                [] { deglitch(); }),
            0);
  EXPECT_TRUE(shows("first", {"Deglitching", "Total Num", "1", "10.00", "50.00"}));
  EXPECT_TRUE(shows("accepted", {"2"}));  // one glitch more, the new one current
  EXPECT_EQ(calcul.data(1, 20), 1.0f);
  EXPECT_EQ(calcul.get_inf("DEGLITCH", 1), "28.00");
  EXPECT_EQ(calcul.get_inf("DEGLITCH", 2), "32.00");
  EXPECT_EQ(pre_lis.nnpt(), 0);  // no state set aside

  // Leaving brought the total back to 1; glitch 1 opens where it was accepted. A glitch
  // number above the total beeps and restores both fields; F9 with start = end does nothing.
  calcul.ini_inf();
  EXPECT_EQ(run("screen again\n"
                "key F8\nline 1\nline 3\nkey Enter\nkey Enter\nscreen refused\n"
                "key F8\nline 1\nline 1\nline 30\nline 30\nkey F9\nkey F4\nkey F10\n",
                [] { deglitch(); }),
            1);
  EXPECT_TRUE(shows("again", {"1", "28.00", "32.00"}));
  EXPECT_EQ(blocks("DEGLITCH"), 0);

  // F8 takes the start and the end unchecked; F9 checks them: an end beyond the data beeps
  // and bridges nothing.
  EXPECT_EQ(run("key F8\nline 1\nline 1\nline 28\nline 60\nkey F9\nkey F4\nscreen checked\nkey F10\n",
                [] { deglitch(); }),
            1);
  EXPECT_TRUE(shows("checked", {"28.00", "32.00"}));
  const std::vector<std::string> refused = texts("refused");
  EXPECT_EQ(std::count(refused.begin(), refused.end(), "3"), 0);
  EXPECT_EQ(blocks("DEGLITCH"), 0);
}

TEST_F(screens_i_test, AfterTheManualZoomTheParameterBoxIsWholeAgain) {
  dents();
  // The deglitching box reaches down to where the manual zoom asks for its range.
  run("key S-F1\nline 20\nline 40\nscreen zoomed\nkey F10\n", [] { deglitch(); });
  EXPECT_TRUE(shows("zoomed", {"Start", "End", "10.00", "50.00"}));
}

TEST_F(screens_i_test, TheEdgeShiftsTheAbscissasOnceAndWritesItsPosition) {
  remplir_colonnes(calcul, {{100, 150, 200}, {1, 2, 4}}, 2);
  EXPECT_EQ(run("screen opened\nkey F8\nline 112\nkey F9\nkey F9\nkey F5\nscreen f5\nkey Space\nkey F10\n",
                fseuil),
            0);
  EXPECT_TRUE(shows("opened", {"Edge Determination", "Position (pix)", "200.00"}));
  EXPECT_TRUE(shows("f5", {"Invalid Option"}));
  EXPECT_EQ(colonne(calcul, 0), (std::vector<float>{-12, 38, 88}));
  EXPECT_EQ(calcul.indexer(), 2);
  EXPECT_EQ(calcul.get_inf("EDGE POSITION", 1), "112.00");
  EXPECT_EQ(blocks("EDGE POSITION"), 1);
  EXPECT_EQ(pre_edge.nnpt(), 3);
  EXPECT_EQ(tampon.nomf(), "Deriv.");
}

TEST_F(screens_i_test, NormalisationDrawsTheGuideOnlyForAStraightenedSpectrum) {
  std::vector<float> x, y;
  for (int i = 0; i <= 60; ++i) x.push_back(11800.0f + 10 * i), y.push_back(0.001f * i * i);
  remplir_colonnes(calcul, {x, y}, 3);
  ligne_b = fichier();
  run("key F10\n", fnormalisation);
  EXPECT_EQ(ligne_b.nnpt(), 0);

  calcul.ad_inf("STRAIGHTEN", 2, "START:", "11900.00", "END:", "12000.00");
  calcul.ad_inf("STRAIGHTEN", 2, "START:", "12000.00", "END:", "12200.00");
  run("key F10\n", fnormalisation);
  ASSERT_EQ(ligne_b.nnpt(), 21);  // over the last straightened range
  EXPECT_FLOAT_EQ(ligne_b.data(0, 0), 12000);
  EXPECT_FLOAT_EQ(ligne_b.data(0, 20), 12200);
  EXPECT_NEAR(ligne_b.data(1, 10), 0.001f * 30 * 30, 1e-3f);
}

TEST_F(screens_i_test, NormalisationTakesTwoPositionsAndRefusesWhatCannotBeNormalised) {
  remplir_colonnes(calcul, {{1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}}, 3);
  // Pos. 1 typed below Pos. 0 beeps; the fields show the cursors again.
  EXPECT_EQ(run("key F8\nline 4\nline 2\nscreen refused\nkey F9\nkey F5\nkey F10\n", fnormalisation), 1);
  EXPECT_TRUE(shows("refused", {"Parametres", "Pos. 0", "Pos. 1", "1.00", "5.00"}));

  EXPECT_EQ(run("key F8\nline 2\nline 4\nkey F9\nkey F4\nkey F10\n", fnormalisation), 0);
  EXPECT_NEAR(calcul.data(1, 0), -0.5f, 1e-6f);
  EXPECT_NEAR(calcul.data(1, 4), 1.5f, 1e-6f);
  EXPECT_EQ(calcul.get_inf("NORMALISATION", 1), "2.00");
  EXPECT_EQ(calcul.get_inf("NORMALISATION", 2), "4.00");
  EXPECT_EQ(calcul.get_inf("NORMALISATION", 3), "4.000000");  // the cursors kept y = 1 and 5
  EXPECT_EQ(pre_nor.nnpt(), 5);

  // Placed the other way round with the mouse (frame 64 to 432 for 1 to 5), the positions
  // are exchanged at F9; F9 with both at one abscissa does nothing.
  remplir_colonnes(calcul, {{1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}}, 3);
  calcul.ini_inf();
  EXPECT_EQ(run("key F3\nclick left 248 150\nkey S-F3\nclick left 248 150\nkey F9\nkey F4\n"
                "key F3\nclick left 340 150\nkey S-F3\nclick left 156 150\nkey F9\nkey F4\nkey F10\n",
                fnormalisation),
            0);
  EXPECT_EQ(blocks("NORMALISATION"), 1);
  EXPECT_EQ(calcul.get_inf("NORMALISATION", 1), "2.00");
  EXPECT_EQ(calcul.get_inf("NORMALISATION", 2), "4.00");
  EXPECT_NEAR(calcul.data(1, 2), 0.5f, 1e-5f);

  // A flat curve has no two reference values: a message, nothing to accept.
  remplir_colonnes(calcul, {{1, 2, 3, 4, 5}, {7, 7, 7, 7, 7}}, 3);
  calcul.ini_inf();
  EXPECT_EQ(run("key F9\nscreen flat\nkey Space\nkey F4\nkey F10\n", fnormalisation), 0);
  EXPECT_TRUE(shows("flat", {"The curve has the same value", "at Pos. 0 and at Pos. 1"}));
  EXPECT_EQ(blocks("NORMALISATION"), 0);
}

TEST_F(screens_i_test, CalibrationMarksRemovesPointsAndTabulatesTheFit) {
  // Pixel spectrum 0..1000 and reference 500..1500: both plots show 1000 units over 440
  // pixels from pixel 8, so the columns 52, 96 and 140 pick 100, 200 and 300 (600, 700, 800).
  remplir_colonnes(calcul, {{0, 1000}, {0, 1}}, 2);
  remplir_colonnes(calibre, {{500, 1500}, {0, 1}}, 3);
  calcul.nomf("pix");
  const std::string script =
      "key F7\n"                 // nothing to save before a calibration
      "key F9\nscreen none\nkey Space\n"  // no point marked
      "key F3\nclick left 52 100\nclick left 96 100\nclick left 140 100\nclick right\n"
      "key S-F3\nclick left 52 270\nclick left 140 270\nclick right\n"
      "key F9\n"                 // 3 and 2 points: nothing
      "key F4\nline 5\n"         // no point 5: beep
      "key F4\nline 2\n"         // point 2 goes, point 3 becomes 2
      "screen removed\n"
      "key F8\nline 1\n"
      "key F9\nscreen fitted\nkey F10\n";
  EXPECT_EQ(run(script, [] { fcali(calcul, calibre); }), 1);
  EXPECT_TRUE(shows("none", {"Mark at least degree + 1 pairs of points"}));
  EXPECT_TRUE(shows("removed", {"Pixel File", "Absorption File", "Num PIX", "Num ABS", "2", "1", "2"}));
  EXPECT_TRUE(shows("fitted", {"Chi2"}));
  ASSERT_EQ(energie.nnpt(), n_pix);
  EXPECT_EQ(energie.indexer(), 14);
  EXPECT_EQ(energie.nomf(), "pix");
  EXPECT_NEAR(energie.data(0, 0), 500, 1e-2f);
  EXPECT_NEAR(energie.data(0, 517), 1017, 1e-2f);

  // The degree used last shows when the screen opens again; a degree above 3 beeps and
  // shows 3; wrong file types are told and no screen opens.
  EXPECT_EQ(run("screen reopened\nkey F8\nline 7\nscreen three\nkey F10\n",
                [] { fcali(calcul, calibre); }),
            1);
  const std::vector<std::string> reopened = texts("reopened");
  EXPECT_NE(std::find(reopened.begin(), reopened.end(), "1"), reopened.end());
  EXPECT_TRUE(shows("three", {"3"}));
  calibre.indexer(2);
  run("screen abs\nkey Space\n", [] { fcali(calcul, calibre); });
  EXPECT_TRUE(shows("abs", {"First you must read", "the ABS file"}));
  calcul.indexer(3);
  run("screen pix\nkey Space\n", [] { fcali(calcul, calibre); });
  EXPECT_TRUE(shows("pix", {"First you must read", "the PIX file"}));
}

}  // namespace
