// Levenberg-Marquardt steps: damping, acceptance, covariance, singular systems, bad lists.
#include <gtest/gtest.h>

#include <cmath>

#include "numeric/mrq.h"

namespace {

// y = a1 + a2 x.
void line(float x, float a[], float* y, float dyda[], int na) {
  *y = a[1] + a[2] * x;
  dyda[1] = 1.0f;
  dyda[2] = x;
}

// The same line with derivatives of the wrong sign: every step goes uphill.
void line_wrong_slope(float x, float a[], float* y, float dyda[], int na) {
  line(x, a, y, dyda, na);
  dyda[1] = -dyda[1];
  dyda[2] = -dyda[2];
}

// y = a1 exp(-a2 x) + a3 x; the derivative for a3 is left at 0 (a parameter the model
// does not feel when fitted is singular).
void decay(float x, float a[], float* y, float dyda[], int na) {
  const float e = std::exp(-a[2] * x);
  *y = a[1] * e;
  dyda[1] = e;
  dyda[2] = -a[1] * x * e;
  dyda[3] = 0.0f;
}

// Five points x = 1..5 on a model, unit sigma.
struct Data {
  float x[6], y[6], sig[6];
  template <class F>
  explicit Data(F f) {
    for (int i = 1; i <= 5; i++) {
      x[i] = static_cast<float>(i);
      y[i] = f(x[i]);
      sig[i] = 1.0f;
    }
  }
};

// Matrices 1..3 x 1..3 for a fit, released on exit.
struct Work {
  float** covar = matrix(1, 3, 1, 3);
  float** alpha = matrix(1, 3, 1, 3);
  ~Work() {
    free_matrix(alpha, 1, 3, 1, 3);
    free_matrix(covar, 1, 3, 1, 3);
  }
};

}  // namespace

TEST(Mrqmin, FirstCallThatLowersChiSquareDividesDampingByTen) {
  const Data d([](float x) { return 1.0f + 2.0f * x; });
  Work w;
  float a[3] = {0, 0.5f, 0.5f};
  int lista[3] = {0, 1, 2};
  float chisq = 0, alamda = -1.0f;
  ASSERT_EQ(mrqmin(d.x, d.y, d.sig, 5, a, 2, lista, 2, w.covar, w.alpha, &chisq, line, &alamda),
            nr_status::ok);
  EXPECT_NEAR(alamda, 0.0001f, 1e-9);
  // Nearly the Gauss-Newton step from a chi-square of 147.5: close to the line already.
  EXPECT_NEAR(a[1], 1.0f, 0.05);
  EXPECT_NEAR(a[2], 2.0f, 0.05);
  EXPECT_LT(chisq, 0.01f);
  alamda = 0.0f;
  ASSERT_EQ(mrqmin(d.x, d.y, d.sig, 5, a, 2, lista, 2, w.covar, w.alpha, &chisq, line, &alamda),
            nr_status::ok);
}

TEST(Mrqmin, StepThatDoesNotLowerChiSquareIsRefused) {
  const Data d([](float x) { return 1.0f + 2.0f * x; });
  struct Case {
    const char* what;
    mrq_model model;
    float a1, a2;
  } cases[] = {
      {"equal chi-square (already at the minimum)", line, 1.0f, 2.0f},
      {"higher chi-square (uphill step)", line_wrong_slope, 0.5f, 1.5f},
  };
  for (const Case& c : cases) {
    Work w;
    float a[3] = {0, c.a1, c.a2};
    int lista[3] = {0, 1, 2};
    float chisq = -1, alamda = -1.0f;
    ASSERT_EQ(mrqmin(d.x, d.y, d.sig, 5, a, 2, lista, 2, w.covar, w.alpha, &chisq, c.model,
                     &alamda),
              nr_status::ok);
    const float start_chisq = chisq;
    EXPECT_NEAR(alamda, 0.01f, 1e-8) << c.what;
    EXPECT_EQ(a[1], c.a1) << c.what;
    EXPECT_EQ(a[2], c.a2) << c.what;
    // The chi-square reported is the one of the unchanged parameters.
    float direct = 0;
    for (int i = 1; i <= 5; i++) {
      const float r = d.y[i] - (c.a1 + c.a2 * d.x[i]);
      direct += r * r;
    }
    EXPECT_FLOAT_EQ(start_chisq, direct) << c.what;
    // The next refused step multiplies by ten again.
    ASSERT_EQ(mrqmin(d.x, d.y, d.sig, 5, a, 2, lista, 2, w.covar, w.alpha, &chisq, c.model,
                     &alamda),
              nr_status::ok);
    EXPECT_NEAR(alamda, 0.1f, 1e-7) << c.what;
    EXPECT_EQ(chisq, start_chisq) << c.what;
    alamda = 0.0f;
    mrqmin(d.x, d.y, d.sig, 5, a, 2, lista, 2, w.covar, w.alpha, &chisq, c.model, &alamda);
  }
}

TEST(Mrqmin, FinalCallGivesTheCovarianceInParameterOrder) {
  // Unit sigma at x = 1..5: (A^T A)^-1 = [[1.1, -0.3], [-0.3, 0.1]]; with a1 fixed, 1/55.
  const Data d([](float x) { return 1.0f + 2.0f * x; });
  struct Case {
    int mfit;
    int lista[3];
    float want[2][2];
  } cases[] = {
      {2, {0, 2, 1}, {{1.1f, -0.3f}, {-0.3f, 0.1f}}},
      {1, {0, 2, 0}, {{0.0f, 0.0f}, {0.0f, 1.0f / 55}}},
  };
  for (const Case& c : cases) {
    Work w;
    float a[3] = {0, 1.0f, 1.0f};
    int lista[3] = {0, c.lista[1], c.lista[2]};
    float chisq, alamda = -1.0f;
    for (int it = 0; it < 5; it++)
      ASSERT_EQ(mrqmin(d.x, d.y, d.sig, 5, a, 2, lista, c.mfit, w.covar, w.alpha, &chisq, line,
                       &alamda),
                nr_status::ok);
    alamda = 0.0f;
    ASSERT_EQ(mrqmin(d.x, d.y, d.sig, 5, a, 2, lista, c.mfit, w.covar, w.alpha, &chisq, line,
                     &alamda),
              nr_status::ok);
    for (int i = 1; i <= 2; i++)
      for (int j = 1; j <= 2; j++)
        EXPECT_NEAR(w.covar[i][j], c.want[i - 1][j - 1], 1e-5) << "mfit " << c.mfit << " " << i << j;
  }
}

TEST(Mrqmin, IterationsRecoverANonLinearModel) {
  const Data d([](float x) { return 3.0f * std::exp(-0.4f * x); });
  Work w;
  float a[4] = {0, 1.0f, 0.1f, 0.0f};
  int lista[4] = {0, 1, 2, 0};
  float chisq, alamda = -1.0f;
  for (int it = 0; it < 30; it++)
    ASSERT_EQ(mrqmin(d.x, d.y, d.sig, 5, a, 3, lista, 2, w.covar, w.alpha, &chisq, decay, &alamda),
              nr_status::ok);
  EXPECT_EQ(lista[3], 3);
  EXPECT_NEAR(a[1], 3.0f, 1e-4);
  EXPECT_NEAR(a[2], 0.4f, 1e-5);
  EXPECT_EQ(a[3], 0.0f);
  alamda = 0.0f;
  mrqmin(d.x, d.y, d.sig, 5, a, 3, lista, 2, w.covar, w.alpha, &chisq, decay, &alamda);
}

TEST(Mrqmin, SingularSystemIsReportedAndLeavesTheParameters) {
  const Data d([](float x) { return 3.0f * std::exp(-0.4f * x); });
  Work w;
  float a[4] = {0, 1.0f, 0.1f, 0.5f};
  int lista[4] = {0, 1, 2, 3};  // a3 free, but the model does not depend on it
  float chisq, alamda = -1.0f;
  EXPECT_NE(mrqmin(d.x, d.y, d.sig, 5, a, 3, lista, 3, w.covar, w.alpha, &chisq, decay, &alamda),
            nr_status::ok);
  EXPECT_EQ(a[1], 1.0f);
  EXPECT_EQ(a[2], 0.1f);
  EXPECT_EQ(a[3], 0.5f);
  const float kept_alamda = alamda, kept_chisq = chisq;
  EXPECT_NE(mrqmin(d.x, d.y, d.sig, 5, a, 3, lista, 3, w.covar, w.alpha, &chisq, decay, &alamda),
            nr_status::ok);
  EXPECT_EQ(alamda, kept_alamda);
  EXPECT_EQ(chisq, kept_chisq);
  // The batch fitter ends on it with the elimination's message.
  EXPECT_EXIT(nr_exit_if_singular(mrqmin(d.x, d.y, d.sig, 5, a, 3, lista, 3, w.covar, w.alpha,
                                         &chisq, decay, &alamda)),
              ::testing::ExitedWithCode(1), "GAUSSJ: Singular Matrix-2");
  // An abandoned fit is replaced by the next initialisation.
  lista[1] = 1;
  lista[2] = 2;
  alamda = -1.0f;
  EXPECT_EQ(mrqmin(d.x, d.y, d.sig, 5, a, 3, lista, 2, w.covar, w.alpha, &chisq, decay, &alamda),
            nr_status::ok);
  alamda = 0.0f;
  EXPECT_EQ(mrqmin(d.x, d.y, d.sig, 5, a, 3, lista, 2, w.covar, w.alpha, &chisq, decay, &alamda),
            nr_status::ok);
}

TEST(Mrqmin, BadListsAndMissingInitialisationAreFatal) {
  const Data d([](float x) { return x; });
  auto run = [&](int l1, int l2, float alamda) {
    Work w;
    float a[3] = {0, 0, 0};
    int lista[3] = {0, l1, l2};
    float chisq;
    mrqmin(d.x, d.y, d.sig, 5, a, 2, lista, 2, w.covar, w.alpha, &chisq, line, &alamda);
  };
  EXPECT_EXIT(run(1, 1, -1.0f), ::testing::ExitedWithCode(1), "Bad LISTA permutation in MRQMIN-1");
  EXPECT_EXIT(run(2, 2, -1.0f), ::testing::ExitedWithCode(1), "Bad LISTA permutation in MRQMIN-1");
  EXPECT_EXIT(run(1, 3, -1.0f), ::testing::ExitedWithCode(1), "Bad LISTA permutation in MRQMIN-2");
  EXPECT_EXIT(run(1, 2, 0.5f), ::testing::ExitedWithCode(1), "MRQMIN called without its initialisation");
}
