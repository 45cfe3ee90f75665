// The computations of the inverse transform screen: the k range read back from the history,
// the limits refused, the inverse transform of one shell, and the phase and amplitude of a
// shell synthesised from the FEFF tables of GaAs.
#include <gtest/gtest.h>

#include <cmath>

#include "fourier/tfi.h"
#include "fourier_fixture.h"

namespace {

constexpr double pi = 3.14159265358979323846;
const float coquille[4] = {1.3f, 1.6f, 2.7f, 3.0f};  // around the first shell of GaAs

// Linear interpolation of a table on a regular abscissa column.
double interpole(const fichier& t, double x) {
  const int j = std::min(std::max(position(static_cast<float>(x), t, 0) - 1, 0), t.nnpt() - 2);
  const double x0 = t.data(0, j), x1 = t.data(0, j + 1);
  return t.data(1, j) + (x - x0) / (x1 - x0) * (t.data(1, j + 1) - t.data(1, j));
}

class tfi_test : public fourier_test {
 protected:
  fichier pha_feff, amp_feff;
  static constexpr double N = 4, R = 2.448, sigma2 = 0.003;
  void SetUp() override {
    fourier_test::SetUp();
    lire_fixture(pha_feff, "gaas/gaas_feff.pha", 12);
    lire_fixture(amp_feff, "gaas/gaas_feff.amp", 13);
  }
  // One shell of GaAs, N / R^2 A(k) / k sin(2kR + phi(k)) exp(-2 sigma^2 k^2), on the grid
  // k = 0.03 .. 14.97 (A(0) = 0: no point at k = 0).
  void une_coquille() {
    std::vector<float> k, chi;
    for (int j = 1; j < 500; ++j) {
      const double x = j * static_cast<double>(pas_tf);
      k.push_back(static_cast<float>(x));
      chi.push_back(static_cast<float>(N / (R * R) * interpole(amp_feff, x) / x *
                                       std::sin(2 * x * R + interpole(pha_feff, x)) *
                                       std::exp(-2 * sigma2 * x * x)));
    }
    remplir_colonnes(calcul, {k, chi}, 5);
  }
};

TEST(signe, MinusOneOnlyForNegativeValues) {
  EXPECT_EQ(signe(-0.5f), -1.0f);
  EXPECT_EQ(signe(0.0f), 1.0f);
  EXPECT_EQ(signe(2.0f), 1.0f);
}

TEST_F(tfi_test, TheKRangeComesFromTheLastFourierBlockOrIs1p5To21) {
  gaas_sur_la_grille();
  transformer(2, "3.00", "12.00");
  ASSERT_EQ(tfi__(coquille, 2), 1);
  EXPECT_EQ(tampon.indexer(), 10);
  ASSERT_EQ(tampon.nnpt(), 301);
  EXPECT_FLOAT_EQ(tampon.data(0, 0), 3.0f);
  EXPECT_NEAR(tampon.data(0, 300), 12.0f, 1e-5);

  // After a filter and a second transform the history holds two blocks: the last one holds.
  calcul.ad_inf_lines("FOURIER T.", {"Order", "2", "Window", "Hanning", "LIMIT 1", "4.00",
                                     "LIMIT 2", "5.00", "LIMIT 3", "9.00", "LIMIT 4", "10.00"});
  ASSERT_EQ(tfi__(coquille, 2), 1);
  EXPECT_EQ(tampon.nnpt(), 201);  // rows trunc(4 / 0.03) = 133 to 333
  EXPECT_FLOAT_EQ(tampon.data(0, 0), 133 * pas_tf);

  // A range from k = 0 starts at the first row with k > 0.
  calcul.ad_inf_lines("FOURIER T.", {"Order", "2", "Window", "Hanning", "LIMIT 1", ".00",
                                     "LIMIT 2", "5.00", "LIMIT 3", "9.00", "LIMIT 4", "10.00"});
  ASSERT_EQ(tfi__(coquille, 2), 1);
  EXPECT_FLOAT_EQ(tampon.data(0, 0), pas_tf);
  for (int p = 0; p < tampon.nnpt(); ++p) ASSERT_TRUE(std::isfinite(tampon.data(1, p)));

  // Without the block: rows 50 to 700.
  calcul.ini_inf();
  ASSERT_EQ(tfi__(coquille, 2), 1);
  EXPECT_EQ(tampon.nnpt(), 651);
  EXPECT_FLOAT_EQ(tampon.data(0, 0), 1.5f);
  EXPECT_NEAR(tampon.data(0, 650), 21.0f, 1e-4);
}

TEST_F(tfi_test, LimitsOffTheFlanksOrOutsideTheTableAreRefusedAndTamponStays) {
  gaas_sur_la_grille();
  transformer(2);
  remplir_colonnes(tampon, {{1}, {2}}, 3);
  const struct { const char* what; float x[4]; } cases[] = {
      {"Start 2 on the falling flank", {1.3f, 2.3f, 2.7f, 3.0f}},
      {"End 1 on the rising flank", {1.3f, 1.6f, 1.8f, 3.0f}},
      {"End 2 above the last R", {1.3f, 1.6f, 2.7f, 10.6f}},
      {"out of order", {1.6f, 1.3f, 2.7f, 3.0f}},
      {"all at R = 0", {0, 0, 0, 0}},
      {"End 1 and End 2 on the last row", {1.3f, 1.6f, 10.43f, 10.43f}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(tfi__(c.x, 2), 0) << c.what;
    EXPECT_EQ(tfi__(c.x, 1), 0) << c.what;
    EXPECT_EQ(tampon.nnpt(), 1) << c.what;
  }
}

TEST_F(tfi_test, TheFilterCurveIsTheModulusInsideAndFallsToZeroAtTheOuterLimits) {
  gaas_sur_la_grille();
  transformer(2);
  const float x[4] = {1.0f, 1.5f, 2.5f, 3.0f};
  ASSERT_EQ(tfi__(x, 1), 1);
  ASSERT_EQ(tampon.nnpt(), calcul.nnpt());
  limites_tfi l;
  ASSERT_TRUE(lignes_limites(calcul, x, l));
  for (int m = 0; m < tampon.nnpt(); ++m) {
    if (m >= l.s2 && m <= l.e1) {
      EXPECT_NEAR(tampon.data(1, m), calcul.data(1, m), 1e-4 * calcul.maxi(1)) << m;
    } else if (m < l.s1 || m > l.e2) {
      EXPECT_EQ(tampon.data(1, m), 0.0f) << m;
    }
  }
  EXPECT_NEAR(tampon.data(1, l.s1), 0.0f, 1e-6);
  EXPECT_NEAR(tampon.data(1, l.e2), 0.0f, 1e-6);
}

TEST_F(tfi_test, TheInverseTransformOfTheWholeShellGivesItsWindowedSignalBack) {
  une_coquille();
  const fichier chi = calcul;
  transformer(2);
  ASSERT_EQ(tfi__(coquille, 2), 1);
  for (int p = 0; p < tampon.nnpt(); ++p) {
    const float k = tampon.data(0, p);
    if (k < 5 || k > 9) continue;  // inside the flat part of the window
    EXPECT_NEAR(tampon.data(1, p), chi.data(1, ligne_pres(chi, k)), 0.05 * chi.maxi(1)) << k;
  }
}

TEST_F(tfi_test, PhaseAndAmplitudeOfASynthesisedShellMatchTheFeffTables) {
  une_coquille();
  transformer(2);
  fichier amp, pha;
  ASSERT_EQ(phase_amplitude(calcul, coquille, 4, 2.448f, pas_tf, amp, pha), refus_pa::aucun);
  EXPECT_EQ(amp.indexer(), 13);
  EXPECT_EQ(pha.indexer(), 12);
  ASSERT_EQ(amp.nnpt(), 700);
  ASSERT_EQ(pha.nnpt(), 700);
  EXPECT_EQ(amp.data(0, 0), 0.0f);
  EXPECT_NEAR(amp.data(0, 699), 20.97f, 1e-4);

  // The phase is fixed modulo pi only: the whole multiple is taken at k = 7.
  const int r7 = ligne_pres(pha, 7);
  const double tours = std::round((pha.data(1, r7) - interpole(pha_feff, 7)) / pi);
  for (int p = 0; p < 700; ++p) {
    const double k = pha.data(0, p);
    if (k < 5 || k > 9) continue;
    EXPECT_NEAR(pha.data(1, p) - tours * pi, interpole(pha_feff, k), 0.1) << k;
    const double a = interpole(amp_feff, k) * std::exp(-2 * sigma2 * k * k);
    EXPECT_NEAR(amp.data(1, p) / a, 1.0, 0.15) << k;
  }
}

TEST_F(tfi_test, TheExtractionRefusesFewerThanOneNeighbourAndLimitsOffThePeak) {
  une_coquille();
  transformer(3);
  fichier amp, pha;
  EXPECT_EQ(phase_amplitude(calcul, coquille, 0, 2.448f, pas_tf, amp, pha), refus_pa::voisins);
  const float descente[4] = {1.3f, 2.5f, 2.7f, 3.0f};  // Start 2 past the top of the peak
  EXPECT_EQ(phase_amplitude(calcul, descente, 4, 2.448f, pas_tf, amp, pha), refus_pa::limites);
  EXPECT_EQ(amp.nnpt(), 0);
  EXPECT_EQ(pha.nnpt(), 0);
  // A k^3 transform: the amplitude is divided by k^2, the phase has 2 k R taken out.
  ASSERT_EQ(phase_amplitude(calcul, coquille, 4, 2.5f, pas_tf, amp, pha), refus_pa::aucun);
  fichier amp2, pha2;
  ASSERT_EQ(phase_amplitude(calcul, coquille, 4, 2.448f, pas_tf, amp2, pha2), refus_pa::aucun);
  const int r = ligne_pres(amp, 7);
  EXPECT_NEAR(amp.data(1, r) / amp2.data(1, r), (2.5 * 2.5) / (2.448 * 2.448), 1e-4);
  EXPECT_NEAR(pha.data(1, r) - pha2.data(1, r), -2 * pha.data(0, r) * (2.5 - 2.448), 1e-4);
}

}  // namespace
