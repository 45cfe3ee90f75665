// Complex and real FFT against a double-precision FFT, and FFT smoothing.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "numeric/fft.h"
#include "reference.h"

namespace {

// Largest |value| of a vector, to scale tolerances.
double peak(const std::vector<double>& v) {
  // Starting from 0 gives 0 for an empty vector. The callers' vectors are 1-based, and their
  // unused element 0 holds 0, so it cannot raise the peak.
  double m = 0;
  for (double x : v) m = std::max(m, std::fabs(x));
  return m;
}

}  // namespace

TEST(Four1, MatchesDoublePrecisionTransformForBothSigns) {
  const auto rows = ref::rows("fft_256.txt");
  ASSERT_EQ(rows.size(), 256u);
  for (int isign : {1, -1}) {
    std::vector<float> data(2 * 256 + 1);
    std::vector<double> want(2 * 256 + 1);
    // Columns 0 and 1 hold the complex input, 2 and 3 the expected result for isign 1, 4 and 5 the
    // one for isign -1.
    const int col = isign == 1 ? 2 : 4;
    for (int j = 0; j < 256; j++) {
      // Point j has its real part at 2j + 1 and its imaginary part at 2j + 2, hence 513 floats for
      // 256 points.
      data[2 * j + 1] = static_cast<float>(rows[j][0]);
      data[2 * j + 2] = static_cast<float>(rows[j][1]);
      want[2 * j + 1] = rows[j][col];
      want[2 * j + 2] = rows[j][col + 1];
    }
    four1(data.data(), 256, isign);
    // One absolute tolerance, scaled to the largest expected value, serves all elements, so those
    // near zero are not held to a relative error.
    const double tol = 2e-6 * peak(want);
    for (int i = 1; i <= 512; i++) EXPECT_NEAR(data[i], want[i], tol) << "isign " << isign << " i " << i;
  }
}

TEST(Four1, ForwardThenBackwardGivesNnTimesTheInput) {
  const int nn = 2048;
  std::vector<float> data(2 * nn + 1), orig(2 * nn + 1);
  for (int i = 1; i <= 2 * nn; i++) orig[i] = data[i] = std::sin(0.37f * i) + 0.01f * (i % 7);
  four1(data.data(), nn, 1);
  four1(data.data(), nn, -1);
  // Neither direction divides by nn, so the round trip multiplies by 2048. Dividing first keeps
  // the tolerance on the scale of the input.
  for (int i = 1; i <= 2 * nn; i++) ASSERT_NEAR(data[i] / nn, orig[i], 2e-5) << i;
}

TEST(Four1, UnitImpulseAtFirstPointIsFlat) {
  const int nn = 16;
  std::vector<float> data(2 * nn + 1, 0.0f);
  data[1] = 1.0f;
  four1(data.data(), nn, 1);
  // The first point enters each frequency with factor 1, so all 16 outputs are 1 + 0i.
  for (int j = 0; j < nn; j++) {
    EXPECT_FLOAT_EQ(data[2 * j + 1], 1.0f);
    EXPECT_FLOAT_EQ(data[2 * j + 2], 0.0f);
  }
}

TEST(Realft, MatchesPackedHalfOfDoublePrecisionTransform) {
  const auto rows = ref::rows("realft_256.txt");
  ASSERT_EQ(rows.size(), 256u);
  std::vector<float> data(257);
  std::vector<double> want(257);
  for (int i = 0; i < 256; i++) {
    data[i + 1] = static_cast<float>(rows[i][0]);
    want[i + 1] = rows[i][1];
  }
  // realft takes half the number of real values: 128 for 256.
  realft(data.data(), 128, 1);
  const double tol = 2e-6 * peak(want);
  for (int i = 1; i <= 256; i++) EXPECT_NEAR(data[i], want[i], tol) << i;
}

TEST(Realft, ForwardThenInverseGivesNTimesTheInput) {
  for (int n : {2, 8, 1024}) {
    std::vector<float> data(2 * n + 1), orig(2 * n + 1);
    for (int i = 1; i <= 2 * n; i++) orig[i] = data[i] = std::cos(0.21f * i * i) + 0.5f;
    realft(data.data(), n, 1);
    realft(data.data(), n, -1);
    for (int i = 1; i <= 2 * n; i++) ASSERT_NEAR(data[i] / n, orig[i], 1e-5) << "n " << n << " i " << i;
  }
}

TEST(Smooft, StraightLineStaysAsItIs) {
  const int n = 100;
  // smooft works in place beyond y[n]: 100 + 2 * 5 = 110 needs 128 elements, plus the unused
  // element 0.
  std::vector<float> y(129);
  for (int j = 1; j <= n; j++) y[j] = 2.0f + 0.3f * j;
  smooft(y.data(), n, 5.0f);
  for (int j = 1; j <= n; j++) EXPECT_NEAR(y[j], 2.0f + 0.3f * j, 1e-4) << j;
}

TEST(Smooft, WorksWithinThePowerOfTwoAboveNPlusTwicePts) {
  // n = 100, pts = 5: m = 128; the element after the work space is not touched.
  const int n = 100;
  std::vector<float> y(130, 0.0f);
  for (int j = 1; j <= n; j++) y[j] = std::sin(0.05f * j);
  y[129] = 42.0f;
  smooft(y.data(), n, 5.0f);
  EXPECT_EQ(y[129], 42.0f);
}

TEST(Smooft, RemovesHighFrequenciesAndKeepsLowOnes) {
  const int n = 200;
  std::vector<float> y(513, 0.0f), slow(n + 1);
  for (int j = 1; j <= n; j++) {
    slow[j] = 1.0f + 0.5f * std::sin(6.2831853f * j / 200.0f);  // one period over the span
    y[j] = slow[j] + 0.2f * ((j % 2) ? 1.0f : -1.0f);          // plus the highest frequency
  }
  smooft(y.data(), n, 8.0f);
  // Away from the ends the alternating part is gone and the slow wave is kept.
  double worst = 0;
  // Points 1 to 19 and 181 to 200 are left out. The limit 0.03 is far below the alternating
  // amplitude of 0.2, so unsmoothed data would fail.
  for (int j = 20; j <= n - 20; j++) worst = std::max(worst, double(std::fabs(y[j] - slow[j])));
  EXPECT_LT(worst, 0.03);
}

TEST(Smooft, RoomIsThePowerOfTwoAboveNPlusTwicePts) {
  const struct {
    int n;
    float pts;
    int m;
  } cases[] = {
      {100, 5.0f, 128},  {2, 0.0f, 2},         {1000, 10.0f, 1024}, {1000, 20.0f, 2048},
      {128, 0.2f, 128},  {128, 0.25f, 256},    {100, -3.0f, 128},   {100, NAN, 128},
  };
  // The cases fit 2 pts rounded to the nearest integer: 0.2 adds nothing and 128 suffices, while
  // 0.25 adds 1, and 129 needs 256. A negative or NaN pts still gives a usable size.
  for (const auto& c : cases) EXPECT_EQ(smooft_room(c.n, c.pts), c.m) << c.n << " " << c.pts;
}

TEST(Smooft, SinglePointIsLeftAsItIs) {
  // The usual room for n = 1 and pts = 3 would be 8 elements, more than this array has, so smooft
  // must not use its work space here. y[2] shows that nothing is written past the point.
  float y[3] = {0, 5.0f, 7.0f};
  smooft(y, 1, 3.0f);
  EXPECT_EQ(y[1], 5.0f);
  EXPECT_EQ(y[2], 7.0f);
}

TEST(Four1, CountThatIsNotAPowerOfTwoIsFatal) {
  std::vector<float> data(2 * 12 + 1, 1.0f);
  // EXPECT_EXIT runs the call in a child process, so the exit does not end the test program.
  EXPECT_EXIT(four1(data.data(), 12, 1), ::testing::ExitedWithCode(1), "not a power of two");
  EXPECT_EXIT(realft(data.data(), 6, 1), ::testing::ExitedWithCode(1), "not a power of two");
}
