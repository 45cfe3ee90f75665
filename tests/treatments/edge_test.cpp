// The derivative and the shift of the edge screen.
#include <gtest/gtest.h>

#include "core/workspace.h"
#include "gaas_fixture.h"
#include "treatments/edge.h"
#include "workspace_fixture.h"

namespace {

// Checks copiderive, which writes the derivative of calcul into tampon, and decaler, which shifts
// the abscissas of calcul in place. Each test fills calcul first, because both work on the table
// it holds. Small tables give slopes that can be worked out by hand; the GaAs spectrum is checked
// by where its derivative peaks.
class edge_test : public workspace_test {};

TEST_F(edge_test, AStraightLineHasItsSlopeEverywhereEndsIncluded) {
  // The steps are uneven (1, 2, 1, 3), so each difference must be divided by its own step: the
  // last is (15 - 9) / 3 = 2.
  remplir_colonnes(calcul, {{0, 1, 3, 4, 7}, {1, 3, 7, 9, 15}}, 3);
  calcul.nomf("line");
  copiderive(tampon, calcul);
  EXPECT_EQ(tampon.nomf(), "Deriv.");
  EXPECT_EQ(tampon.indexer(), 3);
  EXPECT_EQ(colonne(tampon, 0), colonne(calcul, 0));
  for (float d : colonne(tampon, 1)) EXPECT_FLOAT_EQ(d, 2);
}

TEST_F(edge_test, EqualAbscissasDivideByTheSmallestStep) {
  remplir_colonnes(calcul, {{1, 1, 2}, {0, 1, 1}}, 3);
  copiderive(tampon, calcul);
  EXPECT_FLOAT_EQ(tampon.data(1, 0), 1000);           // (1 - 0) / 0.001
  EXPECT_FLOAT_EQ(tampon.data(1, 1), (1000 + 0) / 2);  // the mean of both sides
  EXPECT_FLOAT_EQ(tampon.data(1, 2), 0);
}

TEST_F(edge_test, AThreeRowFileGivesATwoRowDerivativeAndKeepsItsRowsWhenShifted) {
  remplir_colonnes(calcul, {{100, 150, 200}, {1, 2, 4}, {7, 8, 9}}, 0);
  copiderive(tampon, calcul);
  EXPECT_EQ(tampon.dimen(), 2);
  decaler(calcul, 112);
  ASSERT_EQ(calcul.dimen(), 3);
  EXPECT_EQ(colonne(calcul, 0), (std::vector<float>{-12, 38, 88}));
  EXPECT_EQ(colonne(calcul, 1), (std::vector<float>{1, 2, 4}));
  EXPECT_EQ(colonne(calcul, 2), (std::vector<float>{7, 8, 9}));
  // The minimum must follow the shift: 100 - 112 = -12.
  EXPECT_FLOAT_EQ(calcul.mini(0), -12);
}

TEST_F(edge_test, TheGaasDerivativePeaksAtItsEdge) {
  remplir_gaas(calcul);
  copiderive(tampon, calcul);
  int best = 0;
  for (int p = 1; p < tampon.nnpt(); ++p)
    if (tampon.data(1, p) > tampon.data(1, best)) best = p;
  EXPECT_FLOAT_EQ(tampon.data(0, best), 11868.183f);
}

}  // namespace
