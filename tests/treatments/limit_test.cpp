// The limited copy of a spectrum.
#include <gtest/gtest.h>

#include "treatments/limit.h"
#include "workspace_fixture.h"

namespace {

using limiter_test = workspace_test;

struct limit_case {
  float xi, xf;
  std::vector<float> kept;  // abscissas left in tampon
};

TEST_F(limiter_test, KeepsThePointsFromTheLastBelowStartToTheLastBelowEnd) {
  const std::vector<limit_case> cases = {
      {2.5f, 4.5f, {2, 3, 4}},        // cursors between points
      {1.0f, 5.0f, {1, 2, 3, 4}},     // cursors at the ends of the data: all but the last
      {2.0f, 4.0f, {1, 2, 3}},        // on points: the point below each cursor
      {0.0f, 9.0f, {1, 2, 3, 4, 5}},  // beyond both ends
      {0.5f, 1.0f, {1, 2, 3, 4, 5}},  // an end at the first abscissa runs to the last point
  };
  for (const limit_case& c : cases) {
    remplir_colonnes(calcul, {{1, 2, 3, 4, 5}, {10, 20, 30, 40, 50}}, 3);
    int kept = limiter(calcul, c.xi, c.xf);
    SCOPED_TRACE(testing::Message() << "cursors " << c.xi << " " << c.xf);
    EXPECT_EQ(kept, static_cast<int>(c.kept.size()));
    EXPECT_EQ(colonne(tampon, 0), c.kept);
    std::vector<float> y;
    for (float x : c.kept) y.push_back(10 * x);
    EXPECT_EQ(colonne(tampon, 1), y);
  }
}

TEST_F(limiter_test, KeepsEveryColumnTheNameAndTheTypeAndLeavesTheInputAlone) {
  remplir_colonnes(calcul, {{0, 1, 2, 3}, {5, 6, 7, 8}, {-1, -2, -3, -4}, {9, 9, 9, 9}}, 7);
  calcul.lecnomtot("/data/run1/sample.tf2");
  EXPECT_EQ(limiter(calcul, 1.5f, 2.5f), 2);
  ASSERT_EQ(tampon.dimen(), 4);
  EXPECT_EQ(colonne(tampon, 0), (std::vector<float>{1, 2}));
  EXPECT_EQ(colonne(tampon, 2), (std::vector<float>{-2, -3}));
  EXPECT_EQ(colonne(tampon, 3), (std::vector<float>{9, 9}));
  EXPECT_FLOAT_EQ(tampon.mini(2), -3);  // extremes are those of the points kept
  EXPECT_FLOAT_EQ(tampon.maxi(1), 7);
  EXPECT_EQ(tampon.nomf(), "sample");
  EXPECT_EQ(tampon.indexer(), 7);
  EXPECT_EQ(calcul.nnpt(), 4);
}

TEST_F(limiter_test, AnEmptySpectrumGivesAnEmptyResult) {
  calcul.indexer(3);
  EXPECT_EQ(limiter(calcul, 1, 2), 0);
  EXPECT_EQ(tampon.nnpt(), 0);
}

}  // namespace
