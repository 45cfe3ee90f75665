// Allocators, the fatal error exit, table search and polynomial interpolation.
#include <gtest/gtest.h>

#include <cmath>

#include "numeric/nr.h"

TEST(Allocators, VectorsAddressTheirOwnRange) {
  // Both bounds are inclusive, so this holds six floats, the first at v[-2]. The same bounds go to
  // free_vector, which needs them to find the start of the block.
  float* v = vector(-2, 3);
  for (int i = -2; i <= 3; i++) v[i] = static_cast<float>(i);
  for (int i = -2; i <= 3; i++) EXPECT_EQ(v[i], i);
  free_vector(v, -2, 3);

  int* iv = ivector(1, 4);
  for (int i = 1; i <= 4; i++) iv[i] = 10 * i;
  EXPECT_EQ(iv[1] + iv[4], 50);
  free_ivector(iv, 1, 4);
}

TEST(Allocators, MatrixOfOneColumnHasOneElementPerRow) {
  float** m = matrix(1, 3, 1, 1);
  m[1][1] = 1.5f;
  m[2][1] = 2.5f;
  m[3][1] = 3.5f;
  EXPECT_EQ(m[1][1] + m[2][1] + m[3][1], 7.5f);
  // Even with a single column each row needs an element of its own.
  EXPECT_NE(m[1], m[2]);
  free_matrix(m, 1, 3, 1, 1);

  float** w = matrix(0, 2, 5, 7);  // any ranges, as allocated
  for (int i = 0; i <= 2; i++)
    for (int j = 5; j <= 7; j++) w[i][j] = static_cast<float>(10 * i + j);
  // The far corner, 10 * 2 + 7, and the near one below show that both index offsets apply.
  EXPECT_EQ(w[2][7], 27.0f);
  EXPECT_EQ(w[0][5], 5.0f);
  free_matrix(w, 0, 2, 5, 7);
}

TEST(FatalExit, WritesThreeLinesAndExitsWithStatusOne) {
  // The expected text is a regular expression matched against stderr, hence the escaped dots.
  EXPECT_EXIT(nrerror("some text"), ::testing::ExitedWithCode(1),
              "Numerical Recipes run-time error\\.\\.\\.\nsome text\n\\.\\.\\.now exiting to "
              "system\\.\\.\\.\n");
}

TEST(FatalExit, SingularStatusBecomesTheGaussjMessage) {
  EXPECT_EXIT(nr_exit_if_singular(nr_status::singular_1), ::testing::ExitedWithCode(1),
              "GAUSSJ: Singular Matrix-1\n");
  EXPECT_EXIT(nr_exit_if_singular(nr_status::singular_2), ::testing::ExitedWithCode(1),
              "GAUSSJ: Singular Matrix-2\n");
  // Reaching the next line is the check: an exit here would end the whole test program.
  nr_exit_if_singular(nr_status::ok);  // returns
  SUCCEED();
}

TEST(Locate, BracketsInBothDirections) {
  const float up[] = {0, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f};    // xx[1..5]
  const float down[] = {0, 5.0f, 4.0f, 3.0f, 2.0f, 1.0f};  // xx[1..5]
  struct Case {
    const float* xx;
    float x;
    int j;
  } cases[] = {
      {up, 1.0f, 0},   {up, 0.5f, 0},   {up, 6.0f, 5},   {up, 5.0f, 4},
      {up, 2.5f, 2},   {up, 3.0f, 2},   {down, 6.0f, 0}, {down, 0.5f, 5},
      {down, 4.5f, 1}, {down, 4.0f, 2}, {down, 5.0f, 1}, {down, 1.0f, 5},
  };
  for (const Case& c : cases) {
    // A start value outside 0..5, so a locate that did not set j would fail.
    int j = -99;
    locate(c.xx, 5, c.x, &j);
    // For an increasing table xx[j] < x <= xx[j+1], for a decreasing one xx[j] >= x > xx[j+1]. So
    // x = 3 in up gives 2, and x = 4 in down gives 2. Results 0 and 5 mean that x lies off the
    // table, or on an end value: 1 gives 0 in up and 5 in down.
    EXPECT_EQ(j, c.j) << (c.xx == up ? "increasing" : "decreasing") << " x=" << c.x;
  }
}

TEST(Polint, OnePointGivesItsValueAndLeavesTheErrorAlone) {
  const float xa[] = {0, 2.0f}, ya[] = {0, 7.0f};
  // One point leaves no correction to estimate an error from, so dy must keep this marker.
  float y = 0, dy = 123.0f;
  polint(xa, ya, 1, 5.0f, &y, &dy);
  EXPECT_EQ(y, 7.0f);
  EXPECT_EQ(dy, 123.0f);
}

TEST(Polint, ReproducesPolynomialsOfLowerDegree) {
  // Cubic 1 - 2x + 0.5x^2 + 0.25x^3 through 4 and through 6 points (unevenly spaced).
  auto p = [](double x) { return 1 - 2 * x + 0.5 * x * x + 0.25 * x * x * x; };
  const float xs[] = {0, -1.0f, 0.3f, 1.1f, 2.0f, 2.6f, 4.0f};
  float ys[7];
  for (int i = 1; i <= 6; i++) ys[i] = static_cast<float>(p(xs[i]));
  // With n = 4 only the points from -1 to 2 are used, which makes x = 3.3 an extrapolation; with 6
  // it lies inside. x = 0.3 falls exactly on a point.
  for (int n : {4, 6}) {
    for (float x : {-0.5f, 0.3f, 1.7f, 3.3f}) {
      float y = 0, dy = 0;
      polint(xs, ys, n, x, &y, &dy);
      EXPECT_NEAR(y, p(x), 2e-5) << "n=" << n << " x=" << x;
    }
  }
  // A line through two points, evaluated beyond them.
  const float lx[] = {0, 1.0f, 3.0f}, ly[] = {0, 2.0f, 6.0f};
  float y = 0, dy = 0;
  polint(lx, ly, 2, 4.0f, &y, &dy);
  // Both points lie on y = 2x, so x = 4 gives 8.
  EXPECT_FLOAT_EQ(y, 8.0f);
}

TEST(Polint, EqualAbscissaeAreFatal) {
  const float xa[] = {0, 1.0f, 2.0f, 2.0f}, ya[] = {0, 1.0f, 2.0f, 3.0f};
  float y, dy;
  // Points 2 and 3 share x = 2, and their difference would be a zero divisor.
  EXPECT_EXIT(polint(xa, ya, 3, 1.5f, &y, &dy), ::testing::ExitedWithCode(1),
              "Error in routine POLINT");
}
