// The interpolation, the normalised copy and the guide cubic of the normalisation screen.
#include <gtest/gtest.h>

#include <cmath>

#include "core/workspace.h"
#include "treatments/normalisation.h"
#include "workspace_fixture.h"

namespace {

// Each test loads a small table into calcul, calls one routine and checks what it leaves behind.
// The normalised copy is read from tampon and the guide cubic from ligne_b, both shared workspace
// tables, so calcul must be filled before the call. Refusals come back as values of
// normalisation_refus, and a failed interpolation as NaN.
class normalisation_test : public workspace_test {};

TEST_F(normalisation_test, AStraightLineMapsOntoZeroAndOneAtThePositions) {
  remplir_colonnes(calcul, {{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}}, 3);
  ASSERT_EQ(normalisation(2, 5), normalisation_refus::aucun);
  // The values at 2 and 5 become 0 and 1, and points outside the positions are scaled too, not
  // clamped: x = 1 gives -1/3 and x = 6 gives 4/3.
  for (int p = 0; p < 6; ++p) EXPECT_NEAR(tampon.data(1, p), (p + 1 - 2) / 3.0f, 1e-6f);
  EXPECT_EQ(colonne(tampon, 0), colonne(calcul, 0));
}

TEST_F(normalisation_test, InterpolationGoesThroughFourNeighboursMovedInsideAtTheEnds) {
  // A cubic is met exactly by four points; the fifth point (far off the cubic) shows which
  // four were used.
  auto cubique = [](float x) { return x * x * x - 2 * x; };
  remplir_colonnes(calcul, {{0, 1, 2, 3, 4}, {cubique(0), cubique(1), cubique(2), cubique(3), 100}},
                   3);
  EXPECT_NEAR(interpol(4, 0, calcul), cubique(0), 1e-4f);  // the first four points
  EXPECT_NEAR(interpol(4, 0.5f, calcul), cubique(0.5f), 1e-4f);
  EXPECT_NEAR(interpol(4, 1.5f, calcul), cubique(1.5f), 1e-4f);  // points 0..3
  // The cubic would be 56 at x = 4, so 100 is 44 too high; its weight at 2.5 is -0.0625, which
  // moves the result by about 2.75.
  EXPECT_GT(std::fabs(interpol(4, 2.5f, calcul) - cubique(2.5f)), 1);  // points 1..4
}

TEST_F(normalisation_test, EqualAbscissasNearAPositionAreRefusedInsteadOfEndingTheProgram) {
  // The two points at x = 2 would make a four-point interpolation divide by zero.
  remplir_colonnes(calcul, {{1, 2, 2, 3, 4, 5, 6, 7}, {1, 2, 3, 4, 5, 6, 7, 8}}, 3);
  EXPECT_TRUE(std::isnan(interpol(4, 2, calcul)));
  EXPECT_EQ(normalisation(2, 6), normalisation_refus::abscisses_egales);
  // After this refusal tampon still holds the ordinates of calcul, unscaled.
  EXPECT_EQ(colonne(tampon, 1), colonne(calcul, 1));
}

TEST_F(normalisation_test, EqualOrNearlyEqualReferenceValuesAreRefused) {
  remplir_colonnes(calcul, {{1, 2, 3, 4, 5, 6}, {5, 5, 5, 5, 5, 5}}, 3);
  EXPECT_EQ(normalisation(2, 5), normalisation_refus::valeurs_egales);
  // These values differ by about 0.0001, so a plain equality test would let them through; the step
  // of 0.01 below is accepted.
  remplir_colonnes(calcul, {{1, 2, 3, 4, 5, 6}, {1000, 1000, 1000, 1000.0001f, 1000.0001f,
                                                 1000.0001f}},
                   3);
  EXPECT_EQ(normalisation(1, 6), normalisation_refus::valeurs_egales);
  remplir_colonnes(calcul, {{1, 2, 3, 4, 5, 6}, {1000, 1000, 1000, 1000.01f, 1000.01f, 1000.01f}},
                   3);
  EXPECT_EQ(normalisation(1, 6), normalisation_refus::aucun);
  for (int p = 0; p < 6; ++p) EXPECT_TRUE(std::isfinite(tampon.data(1, p)));
}

TEST_F(normalisation_test, FurtherRowsAreCarriedOverUnchanged) {
  remplir_colonnes(calcul, {{1, 2, 3, 4, 5}, {2, 4, 6, 8, 10}, {7, 7, 7, 7, 7}}, 0);
  ASSERT_EQ(normalisation(1, 5), normalisation_refus::aucun);
  ASSERT_EQ(tampon.dimen(), 3);
  // Here y = 6 between the references 2 and 10, so (6 - 2) / 8 = 0.5.
  EXPECT_NEAR(tampon.data(1, 2), 0.5f, 1e-6f);
  EXPECT_EQ(colonne(tampon, 2), colonne(calcul, 2));
}

TEST_F(normalisation_test, TheGuideCubicIsFittedOverTheStraightenedRangeOnly) {
  std::vector<float> x, y;
  for (int i = 0; i <= 100; ++i) {
    const float e = 11800 + 10.0f * i;
    x.push_back(e);
    const double t = e - 12000;
    // Points before 12100 are 0, off the cubic, so a fit that took them in would miss the
    // tolerance below.
    y.push_back(i < 30 ? 0 : static_cast<float>(1 + 2e-3 * t - 1e-6 * t * t + 1e-9 * t * t * t));
  }
  remplir_colonnes(calcul, {x, y}, 3);
  float a[4] = {0, 0, 0, 0};
  const int lista_[4] = {0, 0, 0, 0};
  ASSERT_EQ(look_for_1(12100, 12700, a, lista_), 1);
  ASSERT_EQ(ligne_b.nnpt(), 61);  // 12100 .. 12700
  EXPECT_FLOAT_EQ(ligne_b.data(0, 0), 12100);
  EXPECT_FLOAT_EQ(ligne_b.data(0, 60), 12700);
  for (int p = 0; p < 61; ++p) EXPECT_NEAR(ligne_b.data(1, p), y[30 + p], 2e-3f) << p;
}

TEST_F(normalisation_test, TheRangeIsThatOfTheLastStraightenBlock) {
  float s = 0, e = 0;
  EXPECT_FALSE(plage_redressee(calcul, s, e));
  calcul.ad_inf("STREIGHTEN", 2, "START:", "1.00", "END:", "2.00");  // another block's title
  EXPECT_FALSE(plage_redressee(calcul, s, e));
  calcul.ad_inf("STRAIGHTEN", 2, "START:", "11900.00", "END:", "12300.50");
  // A later block of another kind must not hide the range, and the second STRAIGHTEN must win over
  // the first.
  calcul.ad_inf("SMOOTHING", 1, "Order", "5.00");
  calcul.ad_inf("STRAIGHTEN", 2, "START:", "12000.00", "END:", "12600.25");
  ASSERT_TRUE(plage_redressee(calcul, s, e));
  EXPECT_FLOAT_EQ(s, 12000);
  EXPECT_FLOAT_EQ(e, 12600.25f);
}

}  // namespace
