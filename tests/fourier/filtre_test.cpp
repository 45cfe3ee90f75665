// The computation of the Fourier filter.
#include <gtest/gtest.h>

#include <cmath>

#include "fourier/filtre.h"
#include "fourier_fixture.h"

namespace {

constexpr double pi = 3.14159265358979323846;

// A .tf2 of 205 rows holding two distances only, rows 10 and 40, with the k range 3 to 12
// in its history.
void deux_distances() {
  std::vector<float> r(205), mod(205, 0), re(205, 0), im(205, 0);
  for (int m = 0; m < 205; ++m) r[m] = static_cast<float>(m * pas_r(pas_tf));
  re[10] = 2;
  re[40] = 0.6f, im[40] = 0.8f, mod[40] = 1;
  mod[10] = 2;
  remplir_colonnes(calcul, {r, mod, re, im}, 7);
  calcul.ad_inf_lines("FOURIER T.", {"Order", "2", "Window", "Hanning", "LIMIT 1", "3.00",
                                     "LIMIT 2", "4.00", "LIMIT 3", "10.00", "LIMIT 4", "12.00",
                                     "TAU", "1.00"});
}

using filtre_test = fourier_test;

TEST_F(filtre_test, TheBandBelowOneAngstromGoesAndTheRestComesBackDividedByK2) {
  deux_distances();
  ASSERT_EQ(filtre(pas_tf, 0, 1), 1);
  EXPECT_EQ(tampon.indexer(), 5);
  ASSERT_EQ(tampon.nnpt(), 301);
  EXPECT_FLOAT_EQ(tampon.data(0, 0), 3.0f);
  EXPECT_NEAR(tampon.data(0, 300), 12.0f, 1e-5);
  // Only row 40 is left: element 40 and its conjugate give 2 Re(F e^(-2 pi i j 40 / 2048)).
  for (int p = 0; p < 301; ++p) {
    const int j = 100 + p;
    const double k = j * static_cast<double>(pas_tf), t = 2 * pi * j * 40 / 2048;
    const double chi = 2 * (0.6 * std::cos(t) + 0.8 * std::sin(t)) / (k * k * 2048);
    EXPECT_NEAR(tampon.data(1, p), chi, 2e-3 * 2 / (k * k * 2048)) << k;
  }
}

TEST_F(filtre_test, ABandOverTheWholeRangeLeavesNothing) {
  gaas_sur_la_grille();
  transformer(2);
  ASSERT_EQ(filtre(pas_tf, 0, 10.43f), 1);
  for (int p = 0; p < tampon.nnpt(); ++p) ASSERT_EQ(tampon.data(1, p), 0.0f) << p;
}

TEST_F(filtre_test, AnEmptyBandGivesTheWindowedSignalBack) {
  gaas_sur_la_grille();
  const fichier chi = calcul;
  transformer(2);
  ASSERT_EQ(filtre(pas_tf, 10.40f, 10.40f), 1);  // the last row only: nothing lies there
  for (int p = 0; p < tampon.nnpt(); ++p) {
    const float k = tampon.data(0, p);
    if (k < 4.5 || k > 9.5) continue;
    EXPECT_NEAR(tampon.data(1, p), chi.data(1, ligne_pres(chi, k)), 0.02 * chi.maxi(1)) << k;
  }
}

TEST_F(filtre_test, ASignalThatIsNoTransformIsRefused) {
  gaas_sur_la_grille();
  remplir_colonnes(tampon, {{1}, {2}}, 3);
  EXPECT_EQ(filtre(pas_tf, 0, 1), 0);
  EXPECT_EQ(tampon.nnpt(), 1);
}

}  // namespace
