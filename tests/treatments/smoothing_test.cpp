// The zone smoothing of the smoothing screen.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "core/workspace.h"
#include "gaas_fixture.h"
#include "treatments/smoothing.h"
#include "workspace_fixture.h"

namespace {

class smoothing_test : public workspace_test {};

TEST_F(smoothing_test, AStraightLineStaysAsItIs) {
  std::vector<float> x, y;
  // The ordinates fall from 3 to -1.9 over x = 0 to 24.5, the very zone smoothed below, so the two
  // ends are checked as well as the middle.
  for (int i = 0; i < 50; ++i) x.push_back(i * 0.5f), y.push_back(3 - 0.2f * i * 0.5f);
  remplir_colonnes(calcul, {x, y}, 3);
  ASSERT_EQ(lissage(5, 3, 0, 24.5f), 1);
  for (int i = 0; i < 50; ++i) EXPECT_NEAR(tampon.data(1, i), y[i], 1e-4f) << i;
}

TEST_F(smoothing_test, NoiseOnTwoSinesIsReducedByOnePassOfOrderFive) {
  // The fixed seed keeps the noise the same from run to run, so the ratio tested below does not
  // wander.
  std::mt19937 gen(20261223);
  std::normal_distribution<double> bruit(0.0, 0.013);
  std::vector<float> x, propre, y;
  for (int i = 0; i < 400; ++i) {
    // Dividing by 399 puts the last of the 400 points at 10, the end of the zone.
    const double xi = 10.0 * i / 399;
    x.push_back(static_cast<float>(xi));
    propre.push_back(static_cast<float>(std::sin(xi) + 0.3 * std::sin(2.3 * xi)));
    y.push_back(propre.back() + static_cast<float>(bruit(gen)));
  }
  remplir_colonnes(calcul, {x, y}, 3);
  ASSERT_EQ(lissage(5, 1, 0, 10), 1);
  double avant = 0, apres = 0;
  for (int i = 0; i < 400; ++i) {
    avant += std::pow(y[i] - propre[i], 2);
    apres += std::pow(tampon.data(1, i) - propre[i], 2);
  }
  // Both sums run over the same 400 points, so the root of their quotient is the ratio of the rms
  // errors after and before smoothing.
  const double rapport = std::sqrt(apres / avant);
  EXPECT_LE(rapport, 0.65);
  EXPECT_GT(rapport, 0.2);  // a smoothing, not a replacement by the clean curve
}

TEST_F(smoothing_test, OnTheGaasSpectrumNoPointOutsideTheZoneMoves) {
  remplir_gaas(calcul);
  ASSERT_EQ(lissage(5, 2, 11900, 12700), 1);
  const int a = position(11900, calcul, 0), b = position(12700, calcul, 0);
  int changed = 0;
  for (int p = 0; p < calcul.nnpt(); ++p) {
    // Strict on both sides: points a and b bound the zone and must keep their values.
    if (p > a && p < b) {
      changed += tampon.data(1, p) != calcul.data(1, p);
      continue;
    }
    EXPECT_EQ(tampon.data(1, p), calcul.data(1, p)) << p;  // the bracketing points too
    EXPECT_EQ(tampon.data(0, p), calcul.data(0, p));
  }
  // Without this a plain copy of calcul into tampon would pass the test.
  EXPECT_GT(changed, (b - a) / 2);
}

TEST_F(smoothing_test, OnlyTheLastRowIsSmoothed) {
  std::vector<float> x, y1, y2;
  // Both rows are jagged (0 1 0 1 and 0 1 2 0), so smoothing y1 by mistake would show.
  for (int i = 0; i < 20; ++i) x.push_back(i), y1.push_back(i % 2), y2.push_back(i % 3);
  remplir_colonnes(calcul, {x, y1, y2}, 0);
  ASSERT_EQ(lissage(3, 1, 0, 19), 1);
  EXPECT_EQ(colonne(tampon, 1), y1);
  EXPECT_NE(colonne(tampon, 2), y2);
}

TEST_F(smoothing_test, AZoneOfFewerThanTwoPointsIsRefused) {
  remplir_colonnes(calcul, {{1, 2, 3, 4, 5}, {1, 5, 2, 8, 3}}, 3);
  // The limits fall on neighbouring points, indices 1 and 2, hence one interval.
  EXPECT_EQ(lissage(5, 1, 2, 3), 0);      // n = 1
  EXPECT_EQ(lissage(5, 1, 2.5f, 2.7f), 0);  // n = 0
  // After a refusal tampon still holds the unsmoothed ordinates.
  EXPECT_EQ(colonne(tampon, 1), colonne(calcul, 1));
  EXPECT_EQ(lissage(5, 1, 1.5f, 60), 1);  // an end beyond the data stops at the last point
  EXPECT_EQ(tampon.data(1, 4), 3);
}

}  // namespace
