// The three Fourier screens as a user drives them, in-process: keys from a script, the
// screen's texts and beeps, and what lands in calcul, tampon, the states and the slots.
// The screens remember their last accepted values for the rest of the run, so every test
// types the values it relies on.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/hostfs.h"
#include "fourier/filtre.h"
#include "fourier/tf.h"
#include "fourier/tfi.h"
#include "fourier_fixture.h"
#include "../support/screen_run.h"
#include "platform/backend.h"
#include "platform/graphics.h"

namespace {

class ecran_test : public fourier_test {
 protected:
  // Runs screen with the script's keys in the start directory; returns the beeps sounded.
  int run(const std::function<void()>& screen, const std::string& script) {
    return run_screen(script, screen, dir);
  }
  // The listing a `screen name` line wrote.
  std::string listing(const std::string& name) {
    std::string s;
    EXPECT_TRUE(read_file(dir + name + ".txt", s)) << name;
    return s;
  }
  // The beeps a `screen name` line counted (from the start of the run).
  int beeps_a(const std::string& name) { return std::stoi(listing(name).substr(6)); }
  static bool montre(const std::string& l, const std::string& text) {
    return l.find(" " + text + "\n") != std::string::npos;
  }
  // calcul becomes gaas_larch.exk as read, before any regridding.
  void gaas_brut() { lire_fixture(calcul, "gaas/gaas_larch.exk", 5); }
  // calcul becomes the accepted k^2 Hanning transform of the GaAs signal.
  void tf2_gaas() {
    gaas_sur_la_grille();
    transformer(2);
  }
};

const std::string hanning_k2 = "key F8\nline 2\nline 3\nline 4\nline 10\nline 11\n";

TEST_F(ecran_test, FftExecuteAcceptAndTheKeysRefusedBeforeAndAfter) {
  gaas_brut();
  const int beeps = run(fft, "key F4\nkey F5\nkey S-F7\n"       // nothing shown: three beeps
                             "key F8\nline 5\nline 3\nline 4\nline 10\nline 11\n"  // 5 -> 3
                             "screen power\n" + hanning_k2 +
                             "key F9\nscreen shown\n"
                             "key F3\nclick right\nscreen f3\n"  // the signal back for its cursors
                             "key F9\n"
                             "key S-F7\nscreen imag\nkey S-F7\n"
                             "key F4\nscreen accepted\n"
                             "key F8\nkey F9\nkey F3\nkey S-F3\nkey S-F2\nkey Esc\nkey F10\n");
  EXPECT_TRUE(montre(listing("power"), "3"));
  EXPECT_TRUE(montre(listing("imag"), "imagin.tf2"));
  EXPECT_EQ(beeps, 3 + 1 + 4);
  // F3 while a transform is shown: the plot shows the k signal again, with its cursors.
  EXPECT_FALSE(montre(listing("shown"), "k (1/\xC3\x85)"));
  EXPECT_TRUE(montre(listing("f3"), "k (1/\xC3\x85)"));
  EXPECT_EQ(calcul.indexer(), 7);
  EXPECT_EQ(calcul.nnpt(), 205);
  EXPECT_EQ(calcul.get_inf("FOURIER T.", 1), "2.00");
  EXPECT_EQ(calcul.get_inf("FOURIER T.", 2), "Hanning");
  EXPECT_EQ(calcul.get_inf("FOURIER T.", 3), "3.00");
  EXPECT_EQ(calcul.get_inf("FOURIER T.", 6), "11.00");
  EXPECT_EQ(calcul.get_inf("FOURIER T.", 7), "1.00");  // TAU, the seventh item
  // The regridded signal was set aside.
  EXPECT_EQ(pre_tf.indexer(), 5);
  EXPECT_EQ(pre_tf.nnpt(), 494);
  EXPECT_TRUE(file_exists(repdetrav + "/pre_tf.tmp"));
}

TEST_F(ecran_test, FftRefusesLimitsOutOfOrderOrBeyondTheDataWithTheFieldsSetBack) {
  gaas_brut();
  const int beeps = run(fft, hanning_k2 +
                             "key F8\nline 2\nline 3\nline 10\nline 4\nline 11\n"
                             "key F8\nline 2\nline 3\nline 4\nline 10\nline 14.83\n"
                             "screen refused\n"
                             "key F8\nline 2\nline 3\nline 4\nline 10\nline 14.824\n"
                             "screen taken\nkey F10\n");
  EXPECT_EQ(beeps, 2);
  // The fields show the limits taken last again.
  const std::string refused = listing("refused");
  EXPECT_TRUE(montre(refused, "11.00")) << refused;
  EXPECT_FALSE(montre(refused, "14.83")) << refused;
  // Within half a shown decimal of the highest k (14.82 on the grid): taken at that end.
  EXPECT_TRUE(montre(listing("taken"), "14.82"));
  EXPECT_EQ(calcul.indexer(), 5);  // nothing accepted: the regridded signal stays
}

TEST_F(ecran_test, TheThreeWeightsUseTheirOwnFilesAndLeaveTheShownResultToAccept) {
  gaas_brut();
  // Without a single transform F4 still beeps after the three plots.
  int beeps = run(fft, hanning_k2 + "key S-F5\nkey F9\nscreen three\nkey Space\nkey F4\nkey F10\n");
  EXPECT_EQ(beeps, 1);
  const std::string three = listing("three");
  for (const char* t : {"K1", "K2", "K3", "Press any", "Key to", "Follow"})
    EXPECT_TRUE(montre(three, t)) << t << "\n" << three;
  EXPECT_EQ(calcul.indexer(), 5);

  // A k^2 transform shown, then the three plots: F4 accepts the k^2 transform seen.
  gaas_brut();
  beeps = run(fft, hanning_k2 + "key F9\nkey S-F5\nkey F9\nkey Space\nscreen back\n"
                               "key S-F5\nkey F4\nkey F10\n");
  EXPECT_EQ(beeps, 0);
  EXPECT_TRUE(montre(listing("back"), "k1,k2 et k3"));
  EXPECT_EQ(calcul.indexer(), 7);
  EXPECT_EQ(calcul.get_inf("FOURIER T.", 1), "2.00");
  fenetre_tf w{0, 3, 4, 10, 11, 1};
  fichier k2;
  fichier signal = pre_tf;
  ASSERT_EQ(signal.essai_remplir(pre_tf, "pre_tf"), 1);
  ASSERT_EQ(transformee(signal, w, pas_tf, 2, k2), refus_tf::aucun);
  EXPECT_NEAR(calcul.data(1, 41), k2.data(1, 41), 1e-5 * k2.data(1, 41));
}

TEST_F(ecran_test, AKaiserAcceptanceWritesSixItemsWithLimitTwoRepeatingLimitOne) {
  gaas_brut();
  run(fft, "key S-F4\nkey S-F4\nkey S-F4\nscreen kaiser\n"
           "key F8\nline 1\nline 3\nline 12\nline 2.5\nkey F9\nkey F4\nkey F10\n");
  EXPECT_TRUE(montre(listing("kaiser"), "Kaiser"));
  EXPECT_TRUE(montre(listing("kaiser"), "Tau"));
  EXPECT_EQ(calcul.indexer(), 6);
  EXPECT_EQ(calcul.get_inf("FOURIER T.", 2), "Kaiser");
  EXPECT_EQ(calcul.get_inf("FOURIER T.", 3), "3.00");
  EXPECT_EQ(calcul.get_inf("FOURIER T.", 4), "3.00");
  EXPECT_EQ(calcul.get_inf("FOURIER T.", 5), "12.00");
  EXPECT_EQ(calcul.get_inf("FOURIER T.", 6), "12.00");
  EXPECT_EQ(calcul.get_inf("FOURIER T.", 7), "*");
  // The transform accepted is the one with the tau typed.
  fichier signal = pre_tf, k1;
  ASSERT_EQ(signal.essai_remplir(pre_tf, "pre_tf"), 1);
  ASSERT_EQ(transformee(signal, fenetre_tf{3, 3, 12, 3, 12, 2.5f}, pas_tf, 1, k1),
            refus_tf::aucun);
  EXPECT_NEAR(calcul.data(1, 41), k1.data(1, 41), 1e-5 * k1.data(1, 41));
}

TEST_F(ecran_test, TheOtherHelpBoxAndTheFullScreenComeAndGo) {
  gaas_brut();
  run(fft, "key S-F10\nscreen help2\nkey S-F8\nscreen full\nkey S-F8\nscreen back\n"
           "key S-F8\nkey F10\nscreen left\n");
  const std::string help2 = listing("help2"), full = listing("full"), back = listing("back");
  EXPECT_TRUE(montre(help2, "SF7: Plot imaginary part"));
  EXPECT_FALSE(montre(help2, "F4:Accept F9:Execute    SF4:Select Window"));
  for (const char* t : {"Parameters", "Computing mode", "SF8: Full Screen"})
    EXPECT_FALSE(montre(full, t)) << t;
  for (const char* t : {"Parameters", "Computing mode", "Window", "SF8: Full Screen"})
    EXPECT_TRUE(montre(back, t)) << t;
  // Left from the full screen: nothing of the screen stays behind.
  EXPECT_EQ(listing("left"), "beeps 0\n");
}

const std::string limites_coquille = "key F8\nline 1.3\nline 1.6\nline 2.7\nline 3.0\n";
// One extraction with n neighbours at 2.448 A, both save dialogs left with Esc.
std::string extraction(int n) {
  return "key S-F4\nline " + std::to_string(n) + "\nline 2.448\nkey Esc\nkey Esc\n";
}

TEST_F(ecran_test, InverseTransformAcceptedThenTheKeysThatReadATransformAreRefused) {
  tf2_gaas();
  // The first visit starts with the limits at the ends of the R range, where no peak
  // rises: the filter is refused with a beep.
  const int beeps = run(ffti, "screen entry\n" + limites_coquille +
                                  "key F4\nkey F5\n"            // nothing shown: no beep
                                  "key F9\nkey F3\nkey S-F3\nkey S-F5\n"  // three beeps
                                  "key F8\nline 1\nline 1.6\nline 2.7\nline 3.0\n"
                                  "key F4\nscreen accepted\n"
                                  "key F3\nkey S-F3\nkey S-F5\nkey F9\n"  // four beeps
                                  "key S-F4\nscreen notice\nkey Space\nkey F10\n");
  EXPECT_EQ(beeps_a("entry"), 1);
  EXPECT_EQ(beeps, 1 + 3 + 4 + 1);
  EXPECT_TRUE(montre(listing("notice"), "This operation"));
  EXPECT_TRUE(montre(listing("notice"), "before I-FFT"));
  EXPECT_EQ(calcul.indexer(), 10);
  EXPECT_EQ(calcul.nnpt(), 267);  // rows trunc(3 / 0.03) = 100 to trunc(11 / 0.03) = 366
  // The block holds the limits the result was computed with, not those typed after it.
  EXPECT_EQ(calcul.get_inf("INVERSE TF", 1), "1.30");
  EXPECT_EQ(calcul.get_inf("INVERSE TF", 2), "1.60");
  EXPECT_EQ(calcul.get_inf("INVERSE TF", 3), "2.70");
  EXPECT_EQ(calcul.get_inf("INVERSE TF", 4), "3.00");
  EXPECT_EQ(pre_tfi.indexer(), 7);
}

// Pixel column of distance r in the plot of a transform (frame 64..432 for R 0 .. 204 dR).
std::string px_r(double r) {
  return std::to_string(64 + static_cast<int>(r / (204 * pas_r(pas_tf)) * 368));
}

TEST_F(ecran_test, CursorsChosenOutOfOrderComeBackAndChosenInOrderGiveTheResult) {
  tf2_gaas();
  const int beeps = run(ffti, limites_coquille + "screen typed\n"
                              "key S-F3\nclick left " + px_r(1.0) + " 150\nclick left " +
                              px_r(3.2) + " 150\nscreen restored\n"
                              "key F3\nclick left " + px_r(1.2) + " 150\nclick left " +
                              px_r(1.7) + " 150\nscreen chosen\n"
                              "key F9\nkey F4\nkey F10\n");
  // End 1 below Start 2: one beep, and the pair comes back as it was.
  EXPECT_EQ(beeps - beeps_a("typed"), 1);
  EXPECT_EQ(beeps_a("restored") - beeps_a("typed"), 1);
  EXPECT_TRUE(montre(listing("restored"), "2.70"));
  EXPECT_TRUE(montre(listing("restored"), "3.00"));
  EXPECT_FALSE(montre(listing("chosen"), "1.30"));
  EXPECT_EQ(calcul.indexer(), 10);
  EXPECT_NEAR(std::stof(calcul.get_inf("INVERSE TF", 1)), 1.2, 0.04);
  EXPECT_NEAR(std::stof(calcul.get_inf("INVERSE TF", 2)), 1.7, 0.04);
  EXPECT_EQ(calcul.get_inf("INVERSE TF", 3), "2.70");
}

TEST_F(ecran_test, ExtractionsFillTheFourSlotsThenReplaceTheFourthAndKeepTheResultShown) {
  tf2_gaas();
  std::string script = "screen entry\n" + limites_coquille + "key F9\n";
  for (int n = 1; n <= 5; ++n) script += extraction(n);
  script += "key F4\nkey F10\n";
  const int beeps = run(ffti, script);
  EXPECT_EQ(beeps, beeps_a("entry"));  // none after the entry
  // Extraction n is made with N = n: am[0..3] take N = 1..4, the fifth (N = 5) replaces
  // am[3], and the counts stay at 4.
  EXPECT_EQ(numamp, 4);
  EXPECT_EQ(numphas, 4);
  float a[4];
  for (int i = 0; i < 4; ++i) {
    ASSERT_EQ(am[i].indexer(), 13) << i;
    ASSERT_EQ(ph[i].indexer(), 12) << i;
    ASSERT_EQ(am[i].nnpt(), 700) << i;
    a[i] = am[i].data(1, 233);  // k = 6.99
  }
  EXPECT_NEAR(a[0] * 1, a[1] * 2, 1e-4 * a[0]);  // N = 1 in am[0], N = 2 in am[1]
  EXPECT_NEAR(a[0] * 1, a[2] * 3, 1e-4 * a[0]);  // N = 3 in am[2]
  EXPECT_NEAR(a[0] * 1, a[3] * 5, 1e-4 * a[0]);  // N = 5 replaced N = 4 in am[3]
  // The inverse transform shown before the extractions is what F4 accepted.
  EXPECT_EQ(calcul.indexer(), 10);
}

TEST_F(ecran_test, ExtractionsRefusedForNoNeighbourOrLimitsOffThePeakFillNoSlot) {
  tf2_gaas();
  const int beeps = run(ffti, "screen entry\nkey F8\nline 1.3\nline 2.3\nline 2.7\nline 3.0\n"
                              "key F9\n"                          // off the flank: beep
                              "key S-F4\nline 4\nline 2.448\nscreen message\nkey Space\n" +
                              limites_coquille + "key S-F4\nline 0\nline 2.448\nkey F10\n");
  EXPECT_EQ(beeps - beeps_a("entry"), 2);
  EXPECT_TRUE(montre(listing("message"), "rising and falling flanks of a peak"));
  EXPECT_EQ(numamp, 0);
  EXPECT_EQ(numphas, 0);
}

TEST_F(ecran_test, FilterLimitsTypedTheWrongWayRoundGiveTheSameResult) {
  tf2_gaas();
  ASSERT_EQ(filtre(pas_tf, 1.0f, 2.5f), 1);
  const fichier attendu = tampon;
  const int beeps = run(static_cast<void (*)()>(filtre),
                        "key F4\nkey F5\n"                      // nothing shown: no beep
                        "key F8\nline 2.5\nline 1.0\nkey F9\nkey F3\nkey F4\n"
                        "key F9\nkey F10\n");                   // no transform any more
  EXPECT_EQ(beeps, 2);
  EXPECT_EQ(calcul.indexer(), 5);
  ASSERT_EQ(calcul.nnpt(), attendu.nnpt());
  for (int p = 0; p < calcul.nnpt(); ++p) ASSERT_EQ(calcul.data(1, p), attendu.data(1, p));
  EXPECT_EQ(calcul.get_inf("FFT FILTER", 1), "1.00");
  EXPECT_EQ(calcul.get_inf("FFT FILTER", 2), "2.50");
  EXPECT_EQ(pre_tfi.indexer(), 7);
}

}  // namespace
