// The fit, the energy table and the conversion of the energy calibration.
#include <gtest/gtest.h>

#include <cmath>

#include "core/workspace.h"
#include "treatments/calibration.h"
#include "workspace_fixture.h"

namespace {

// The true energy of a pixel of the dispersive measurement of the fixtures.
double vraie_energie(double p) { return 11700 + 0.92 * p + 2.0e-5 * p * p - 1.0e-8 * p * p * p; }

// Starts each test with a small named spectrum in calcul, because the energy table is expected to
// take over its name. Tests that convert pixels load their own abscissas over it.
class calibration_test : public workspace_test {
protected:
  void SetUp() override {
    workspace_test::SetUp();
    remplir_colonnes(calcul, {{0, 1, 2}, {0.1f, 0.2f, 0.3f}}, 2);
    calcul.nomf("gaas");
  }
};

// The pairs (100, 600) and (300, 800) give slope 1 and intercept 500, so entry m must hold 500 +
// m. Row 0 of energie is the energy and row 1 the pixel number, for all n_pix pixels and not just
// the range between the pairs.
TEST_F(calibration_test, TwoPairsOfDegreeOneGiveAStraightTable) {
  const float xpix[] = {100, 300}, xene[] = {600, 800};
  float chi2 = -1;
  ASSERT_EQ(pcalibra(1, 2, xpix, xene, chi2), calibration_refus::aucun);
  EXPECT_NEAR(chi2, 0, 1e-6f);
  ASSERT_EQ(energie.nnpt(), n_pix);
  ASSERT_EQ(energie.dimen(), 2);
  EXPECT_EQ(energie.indexer(), 14);
  EXPECT_EQ(energie.nomf(), "gaas");
  for (int m : {0, 1, 517, n_pix - 1}) {
    EXPECT_NEAR(energie.data(0, m), 500 + m, 1e-3f);
    EXPECT_EQ(energie.data(1, m), m);
  }
}

TEST_F(calibration_test, ExactPairsOfACubicGiveTheCubicWithinAHundredthOfAnElectronVolt) {
  const float xpix[] = {40, 180, 333, 512, 640, 801, 990};
  float xene[7];
  for (int k = 0; k < 7; ++k) xene[k] = static_cast<float>(vraie_energie(xpix[k]));
  float chi2 = -1;
  ASSERT_EQ(pcalibra(3, 7, xpix, xene, chi2), calibration_refus::aucun);
  double pire = 0;
  // A float near 12000 has a step of about 0.001, so the rounded input energies alone rule out an
  // exact match; the bound of 0.01 leaves room for that.
  for (int m = 0; m < n_pix; ++m) pire = std::max(pire, std::fabs(energie.data(0, m) - vraie_energie(m)));
  EXPECT_LT(pire, 0.01);
  EXPECT_LT(chi2, 1e-3f);
}

// Degree n needs n + 1 distinct pixels, so a repeated pixel does not count twice. The parabola
// case fits 11700 + 1.1 p - 0.001 p², which peaks at pixel 550 and falls from there to the end of
// the table.
TEST_F(calibration_test, TooFewPairsOrATableThatDoesNotIncreaseAreRefusedAndNotStored) {
  struct cas {
    const char* what;
    int ordre;
    std::vector<float> pix, ene;
    calibration_refus attendu;
  };
  const std::vector<cas> cases = {
      {"no pair", 1, {}, {}, calibration_refus::trop_peu},
      {"two pairs for a cubic", 3, {100, 300}, {600, 800}, calibration_refus::trop_peu},
      {"three pairs on two pixels", 2, {100, 100, 300}, {600, 601, 800}, calibration_refus::trop_peu},
      {"degree 0", 0, {100, 300}, {600, 800}, calibration_refus::non_croissante},
      {"decreasing", 1, {100, 300}, {800, 600}, calibration_refus::non_croissante},
      {"a parabola that turns back", 2, {0, 500, 1000}, {11700, 12000, 11800},
       calibration_refus::non_croissante},
  };
  for (const cas& c : cases) {
    SCOPED_TRACE(c.what);
    // Emptied for each case, so that type -1 and no points afterwards show that the refused table
    // was not stored; chi2 must likewise keep its -7.
    energie = fichier();
    float chi2 = -7;
    EXPECT_EQ(pcalibra(c.ordre, static_cast<int>(c.pix.size()), c.pix.data(), c.ene.data(), chi2),
              c.attendu);
    EXPECT_EQ(chi2, -7);
    EXPECT_EQ(energie.indexer(), -1);
    EXPECT_EQ(energie.nnpt(), 0);
  }
}

TEST_F(calibration_test, PixelsAreTurnedIntoTheEnergiesOfTheirTruncatedNumbers) {
  const float xpix[] = {0, 1000}, xene[] = {10000, 12000};
  float chi2 = 0;
  ASSERT_EQ(pcalibra(1, 2, xpix, xene, chi2), calibration_refus::aucun);
  remplir_colonnes(calcul, {{0, 10.9f, 1023}, {5, 6, 7}}, 2);
  // The table rises by 2 per pixel, so 10.9 is looked up as pixel 10 and gives 10020;
  // interpolation would give 10021.8.
  ASSERT_EQ(convertir_pixels(calcul, energie), 1);
  EXPECT_NEAR(calcul.data(0, 0), 10000, 1e-3f);
  EXPECT_NEAR(calcul.data(0, 1), 10020, 1e-3f);  // pixel 10
  EXPECT_NEAR(calcul.data(0, 2), 12046, 1e-2f);
  EXPECT_EQ(colonne(calcul, 1), (std::vector<float>{5, 6, 7}));
}

TEST_F(calibration_test, APixelOutsideTheTableLeavesTheSpectrumInPixels) {
  const float xpix[] = {0, 1000}, xene[] = {10000, 12000};
  float chi2 = 0;
  ASSERT_EQ(pcalibra(1, 2, xpix, xene, chi2), calibration_refus::aucun);
  // -0.5 would truncate to the valid index 0, so the range has to be judged on the value before
  // truncation. NAN fails ordinary comparisons with either limit and needs to be refused too.
  for (float hors : {-0.5f, 1024.0f, 5000.0f, NAN}) {
    SCOPED_TRACE(hors);
    remplir_colonnes(calcul, {{0, 5, hors}, {1, 2, 3}}, 2);
    EXPECT_EQ(convertir_pixels(calcul, energie), 0);
    // Pixel 5 is valid and comes before the bad one, yet stays 5: conversion is all or nothing,
    // never a mix of pixels and energies.
    EXPECT_EQ(calcul.data(0, 1), 5);
  }
  EXPECT_EQ(convertir_pixels(calcul, fichier()), 0);
}

}  // namespace
