// Linear least squares, Gauss-Jordan elimination and the polynomial fits, against a
// double-precision weighted least-squares reference.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "numeric/lsq.h"
#include "reference.h"

namespace {

// The 40 points of poly_points.txt as 1-based x, y and a constant sigma.
struct Points {
  std::vector<float> x, y, sig;
  explicit Points(float s) {
    const auto rows = ref::rows("poly_points.txt");
    // Element 0 is a filler, so that the first point has index 1 as the fitting routines expect.
    // n() leaves it out of the count.
    x.push_back(0);
    y.push_back(0);
    sig.push_back(0);
    for (const auto& r : rows) {
      x.push_back(static_cast<float>(r[0]));
      y.push_back(static_cast<float>(r[1]));
      sig.push_back(s);
    }
  }
  int n() const { return static_cast<int>(x.size()) - 1; }
};

void expect_rel(double got, double want, double rel, const char* what, int i) {
  // The small absolute term keeps the tolerance above zero when the expected value is 0.
  EXPECT_NEAR(got, want, rel * std::fabs(want) + 1e-12) << what << " " << i;
}

}  // namespace

TEST(Fitpoly, CubicWithAllCoefficientsFree) {
  const Points p(0.01f);
  const auto r = ref::named("poly_reference.txt");
  float a[5] = {0, 0, 0, 0, 0};
  int lista[5] = {0, 1, 2, 3, 4};
  // The arguments are the number of points, the number of coefficients, the data, then how many
  // entries of lista are to be fitted. Here all 4 are free.
  const float chisq = fitpoly(p.n(), 4, p.x.data(), p.y.data(), p.sig.data(), 4, lista, a);
  // The coefficients are 1-based, a[k] going with x^(k-1), while the reference vectors start at 0.
  for (int k = 1; k <= 4; k++) EXPECT_NEAR(a[k], r.at("cubic_a")[k - 1], 2e-4) << "a" << k;
  expect_rel(chisq, r.at("cubic_chisq")[0], 1e-3, "chisq", 0);
}

TEST(Fitpoly, FixedCoefficientsKeepTheirValuesAndTheListIsCompleted) {
  const Points p(0.01f);
  const auto r = ref::named("poly_reference.txt");
  // The 9s stand at the free coefficients a1 and a3 and must be replaced by the fit. The values at
  // a2 and a4 are held and must come back unchanged to the bit.
  float a[5] = {0, 9.0f, -1.25f, 9.0f, 0.21f};
  // Only the first two entries are read as the choice of free parameters. The -7s must be
  // overwritten with the parameters not named, in increasing order: 2, then 4.
  int lista[5] = {0, 1, 3, -7, -7};
  const float chisq = fitpoly(p.n(), 4, p.x.data(), p.y.data(), p.sig.data(), 2, lista, a);
  EXPECT_EQ(lista[1], 1);
  EXPECT_EQ(lista[2], 3);
  EXPECT_EQ(lista[3], 2);
  EXPECT_EQ(lista[4], 4);
  EXPECT_EQ(a[2], -1.25f);
  EXPECT_EQ(a[4], 0.21f);
  const auto& want = r.at("fixed13_a");
  EXPECT_NEAR(a[1], want[0], 1e-4);
  EXPECT_NEAR(a[3], want[2], 1e-4);
  expect_rel(chisq, r.at("fixed13_chisq")[0], 1e-3, "chisq", 0);
}

TEST(Lfit, CovarianceIsSpreadToParameterOrderWithZerosForFixedOnes) {
  const Points p(0.01f);
  const auto r = ref::named("poly_reference.txt");
  struct Case {
    const char* name;
    int mfit;
    int lista[5];
    float a[5];
  } cases[] = {
      {"cubic_covar", 4, {0, 4, 2, 3, 1}, {0, 0, 0, 0, 0}},  // all free, listed out of order
      {"fixed13_covar", 2, {0, 3, 1, 0, 0}, {0, 0, -1.25f, 0, 0.21f}},
  };
  // The reference is not const because lfit writes the fitted values into a and completes lista.
  for (Case& c : cases) {
    float** covar = matrix(1, 4, 1, 4);
    float chisq = 0;
    const nr_status st = lfit(p.x.data(), p.y.data(), p.sig.data(), p.n(), c.a, 4, c.lista,
                              c.mfit, covar, &chisq, fun);
    EXPECT_EQ(st, nr_status::ok);
    const auto& want = r.at(c.name);
    for (int i = 1; i <= 4; i++)
      for (int j = 1; j <= 4; j++) {
        // The reference matrix is stored row by row from 0: element (2,3) is at 1 * 4 + 2 = 6.
        const double w = want[(i - 1) * 4 + (j - 1)];
        // A reference of 0 marks a row or column of a fixed parameter, which must be exactly 0.
        // The others get a relative tolerance, as the covariances may differ widely in size.
        if (w == 0.0)
          EXPECT_EQ(covar[i][j], 0.0f) << c.name << " " << i << "," << j;
        else
          EXPECT_NEAR(covar[i][j], w, 2e-3 * std::fabs(w)) << c.name << " " << i << "," << j;
      }
    free_matrix(covar, 1, 4, 1, 4);
  }
}

TEST(Polifit, QuadraticOverAPointRangeOfZeroBasedColumns) {
  const auto rows = ref::rows("poly_points.txt");
  const auto r = ref::named("poly_reference.txt");
  std::vector<float> cx, cy;
  for (const auto& row : rows) {
    cx.push_back(static_cast<float>(row[0]));
    cy.push_back(static_cast<float>(row[1]));
  }
  float a[4] = {-5.0f, 0, 0, 0};
  // Degree 2 on points 5 to 29: the columns count from 0 and the end index is excluded. The
  // coefficients still go to a[1..3], and a[0] keeps its -5 to show that it is not written.
  const float chisq = polifit_(2, 5, 30, cx.data(), cy.data(), a);
  EXPECT_EQ(a[0], -5.0f);
  for (int k = 1; k <= 3; k++) EXPECT_NEAR(a[k], r.at("quad_5_30_a")[k - 1], 2e-4) << k;
  expect_rel(chisq, r.at("quad_5_30_chisq")[0], 1e-3, "chisq", 0);
}

TEST(Polifit, ExactLineAndSinglePoint) {
  // Points 0..4 of y = 2 + 3x; the point at ifin (index 5) is off the line and not used.
  const float cx[] = {0, 1, 2, 3, 4, 5};
  const float cy[] = {2, 5, 8, 11, 14, 100};
  float a[3] = {0, 0, 0};
  const float chisq = polifit_(1, 0, 5, cx, cy, a);
  EXPECT_NEAR(a[1], 2.0f, 1e-5);
  EXPECT_NEAR(a[2], 3.0f, 1e-5);
  EXPECT_NEAR(chisq, 0.0f, 1e-8);

  // One point (ifin = idep + 1), degree 0: the constant is that point's value.
  float c[2] = {0, 0};
  // Index 3 holds y = 11.
  const float chi1 = polifit_(0, 3, 4, cx, cy, c);
  EXPECT_FLOAT_EQ(c[1], 11.0f);
  EXPECT_FLOAT_EQ(chi1, 0.0f);

  // Residuals weigh 1 / 0.25^2 = 16.
  const float fx[] = {0, 1, 2}, fy[] = {0, 1, 0};
  float d[2] = {0, 0};
  const float chi3 = polifit_(0, 0, 3, fx, fy, d);
  // The best constant is the mean, 1/3. The squared residuals 1/9, 4/9 and 1/9 add up to 2/3,
  // which the weight 16 turns into about 10.67.
  EXPECT_NEAR(d[1], 1.0f / 3, 1e-6);
  EXPECT_NEAR(chi3, 16.0f * (2.0f / 3), 1e-4);
}

TEST(Polifit, CubicOverEnergiesOfSomeTwelveThousandElectronvoltsKeepsItsLinearTerm) {
  // y = 5 + 10 E + 0.002 E^2 + 1e-7 E^3 on 300 energies from 11600 to 12676.4 eV: in single
  // precision the normal equations give a1 = 59 instead of 10.
  std::vector<float> ex, ey;
  for (int i = 0; i < 300; i++) {
    const double e = 11600 + i * 3.6;
    ex.push_back(static_cast<float>(e));
    ey.push_back(static_cast<float>(5 + 10 * e + 0.002 * e * e + 1e-7 * e * e * e));
  }
  float a[5] = {0, 0, 0, 0, 0};
  polifit_(3, 0, 300, ex.data(), ey.data(), a);
  // a[2] is the linear coefficient, called a1 above because a[1] is the constant. The constant, an
  // extrapolation far below the data to E = 0, is not compared.
  EXPECT_NEAR(a[2], 10.0f, 0.02f);
  EXPECT_NEAR(a[3], 0.002f, 2e-6f);
  EXPECT_NEAR(a[4], 1e-7f, 2e-10f);
}

TEST(Lfit, BadListsAreFatal) {
  const float x[] = {0, 1, 2, 3}, y[] = {0, 1, 2, 3}, s[] = {0, 1, 1, 1};
  // Fits two of three parameters. It is only called inside EXPECT_EXIT, where lfit ends the child
  // process before returning, so covar is not released.
  auto run = [&](int l1, int l2) {
    float a[4] = {0, 0, 0, 0};
    int lista[4] = {0, l1, l2, 0};
    float** covar = matrix(1, 3, 1, 3);
    float chisq;
    lfit(x, y, s, 3, a, 3, lista, 2, covar, &chisq, fun);
  };
  EXPECT_EXIT(run(2, 2), ::testing::ExitedWithCode(1), "Bad LISTA permutation in LFIT-1");
  // Two of three parameters are fitted, so exactly one may remain unnamed. The list 1, 5 leaves
  // both 2 and 3 unnamed, and 0, 1 does the same, so the completed list would not fit.
  EXPECT_EXIT(run(1, 5), ::testing::ExitedWithCode(1), "Bad LISTA permutation in LFIT-2");
  EXPECT_EXIT(run(0, 1), ::testing::ExitedWithCode(1), "Bad LISTA permutation in LFIT-2");
  // Every parameter fitted, one named twice: still the duplicate, not the count.
  auto run_all = [&](int l1, int l2, int l3) {
    float a[4] = {0, 0, 0, 0};
    int lista[4] = {0, l1, l2, l3};
    float** covar = matrix(1, 3, 1, 3);
    float chisq;
    lfit(x, y, s, 3, a, 3, lista, 3, covar, &chisq, fun);
  };
  // Here 3 is named twice and 2 not at all. The duplicate must decide the message.
  EXPECT_EXIT(run_all(3, 3, 1), ::testing::ExitedWithCode(1), "Bad LISTA permutation in LFIT-1");
  EXPECT_EXIT(run_all(2, 3, 3), ::testing::ExitedWithCode(1), "Bad LISTA permutation in LFIT-1");
}

TEST(Gaussj, OneByOne) {
  float** a = matrix(1, 1, 1, 1);
  float** b = matrix(1, 1, 1, 1);
  a[1][1] = 4.0f;
  b[1][1] = 2.0f;
  EXPECT_EQ(gaussj(a, 1, b, 1), nr_status::ok);
  // gaussj works in place: a becomes its inverse, 1/4, and b the solution of 4x = 2.
  EXPECT_FLOAT_EQ(a[1][1], 0.25f);
  EXPECT_FLOAT_EQ(b[1][1], 0.5f);
  free_matrix(b, 1, 1, 1, 1);
  free_matrix(a, 1, 1, 1, 1);
}

TEST(Gaussj, InverseAndSeveralRightHandSidesNeedingPivoting) {
  // Zero on the diagonal forces row and column exchanges.
  const float m[3][3] = {{0, 2, 1}, {1, 0, 3}, {4, 1, 0}};
  const float rhs[3][2] = {{3, 1}, {4, 0}, {5, 2}};
  float** a = matrix(1, 3, 1, 3);
  float** b = matrix(1, 3, 1, 2);
  for (int i = 0; i < 3; i++) {
    for (int j = 0; j < 3; j++) a[i + 1][j + 1] = m[i][j];
    for (int j = 0; j < 2; j++) b[i + 1][j + 1] = rhs[i][j];
  }
  // A failure must stop the test here, since a and b hold no results to check.
  ASSERT_EQ(gaussj(a, 3, b, 2), nr_status::ok);
  for (int i = 0; i < 3; i++) {
    for (int j = 0; j < 3; j++) {
      float s = 0;
      // m still has the original matrix, which gaussj has overwritten in a. Its product with the
      // inverse must be the identity.
      for (int k = 0; k < 3; k++) s += m[i][k] * a[k + 1][j + 1];
      EXPECT_NEAR(s, i == j ? 1.0f : 0.0f, 1e-6) << i << "," << j;
    }
    for (int c = 0; c < 2; c++) {
      float s = 0;
      // The same check for the solutions: m times column c of b must give back that right-hand
      // side.
      for (int k = 0; k < 3; k++) s += m[i][k] * b[k + 1][c + 1];
      EXPECT_NEAR(s, rhs[i][c], 1e-5) << "row " << i << " rhs " << c;
    }
  }
  free_matrix(b, 1, 3, 1, 2);
  free_matrix(a, 1, 3, 1, 3);
}

TEST(Gaussj, SingularMatricesReportWhichCase) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float m[2][2];
    nr_status want;
  } cases[] = {
      {{{0, 0}, {0, 0}}, nr_status::singular_2},      // zero pivot
      {{{1, 2}, {2, 4}}, nr_status::singular_2},      // dependent rows
      {{{nan, nan}, {nan, nan}}, nr_status::singular_1},  // no usable pivot at all
  };
  // In the second case the largest element, 4, is the first pivot, and elimination leaves 1 - 2 *
  // 2 / 4 = 0 for the next one. Comparisons with NaN are false, so the third case never finds a
  // pivot, which has its own status.
  for (const Case& c : cases) {
    float** a = matrix(1, 2, 1, 2);
    float** b = matrix(1, 2, 1, 1);
    for (int i = 0; i < 2; i++) {
      for (int j = 0; j < 2; j++) a[i + 1][j + 1] = c.m[i][j];
      b[i + 1][1] = 1.0f;
    }
    EXPECT_EQ(gaussj(a, 2, b, 1), c.want);
    free_matrix(b, 1, 2, 1, 1);
    free_matrix(a, 1, 2, 1, 2);
  }
}

TEST(Gaussj, SingularMatrixEndsTheBatchFitterWithItsMessage) {
  float** a = matrix(1, 2, 1, 2);
  float** b = matrix(1, 2, 1, 1);
  a[1][1] = a[1][2] = a[2][1] = a[2][2] = 0.0f;
  b[1][1] = b[2][1] = 1.0f;
  // gaussj only returns a status, and nr_exit_if_singular turns it into the message and exit. Both
  // run in the child process, so the matrices here are still to be released.
  EXPECT_EXIT(nr_exit_if_singular(gaussj(a, 2, b, 1)), ::testing::ExitedWithCode(1),
              "Numerical Recipes run-time error\\.\\.\\.\nGAUSSJ: Singular Matrix-2\n");
  free_matrix(b, 1, 2, 1, 1);
  free_matrix(a, 1, 2, 1, 2);
}
