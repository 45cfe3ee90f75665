// The EXAFS formula in both forms: values against an independent double-precision
// evaluation over the GaAs tables, shifts, damping, table look-up, derivatives against
// finite differences, the model curve, and fits that recover the shell parameters.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/fichier.h"
#include "core/workspace.h"
#include "numeric/exafs_ornik.h"
#include "numeric/exafs_tavro.h"
#include "numeric/mrq.h"
#include "reference.h"

namespace {

// Fills the global phase and amplitude tables from the GaAs fixtures or from smooth functions,
// then evaluates the model on them. func_EXAFS tells the two forms apart by argument order: shell
// then k for ornik, k then shell for tavro. fder_exafs follows the form last selected by calling
// exafs_ornik() or exafs_tavro(), so that call must come first. A shell has five parameters, N, R,
// sigma2, lambda and E0, counted from 0 for func_EXAFS and from 1 for fder_exafs. The tables,
// shell counts and fixpar are globals that outlive a test.
const std::string gaas = std::string(FIXTURE_DIR) + "/gaas/";

// Reads a two-column table of the GaAs fixtures.
void load(const std::string& name, done& t) {
  // ASSERT_EQ returns from load alone, not from the calling test: after a failed read the test is
  // marked failed but goes on with whatever t holds.
  std::string err;
  ASSERT_EQ(read_data_file(gaas + name, 2, t, err), 1) << err;
}

// Fills t with k = k0 + i step, i = 0..n-1, and column 1 = f(k).
template <class F>
void tabulate(done& t, float k0, float step, int n, F f) {
  float** m = matriz(2, n);
  for (int i = 0; i < n; i++) {
    m[0][i] = k0 + step * i;
    m[1][i] = static_cast<float>(f(m[0][i]));
  }
  t.data(m, 2, n);
  free_matriz(m);
}

// The tavro globals for nshell shells, all on table slot 0 (GaAs).
void tavro_on_gaas(int shells) {
  load("gaas_feff.pha", pha[0]);
  load("gaas_feff.amp", amp[0]);
  for (int s = 0; s < 3; s++) {
    pha[s] = pha[0];
    amp[s] = amp[0];
    der_pha[s] = pha[s].der();
    der_amp[s] = amp[s].der();
  }
  nshell = shells;
  // Clears flags an earlier test may have left: a set fixpar[4] would force the E0 derivative of
  // shell 1 to 0.
  for (int j = 0; j < 15; j++) fixpar[j] = 0;
}

// The ornik globals: the GaAs phase as phase file 3 and its amplitude as amplitude file 4
// for every shell; the other files empty.
void ornik_on_gaas(int shells) {
  for (int f = 0; f < 4; f++) {
    static_cast<done&>(ph[f]) = done();
    static_cast<done&>(am[f]) = done();
  }
  load("gaas_feff.pha", ph[2]);
  load("gaas_feff.amp", am[3]);
  for (int s = 0; s < 3; s++) {
    // File numbers count from 1: 3 means ph[2] and 4 means am[3]. Swapping the two would select
    // empty tables.
    phase[s] = 3;
    amplitude[s] = 4;
  }
  nc = shells - 1;
}

// The tolerance is relative, with a small absolute part for points where chi crosses zero: a
// wanted 0.05 may be missed by 1e-5 + 2e-7.
void expect_close(double got, double want, const std::string& what) {
  EXPECT_NEAR(got, want, 2e-4 * std::fabs(want) + 2e-7) << what;
}

}  // namespace

TEST(ExafsFormula, TavroFormMatchesIndependentEvaluation) {
  tavro_on_gaas(1);
  const float p[15] = {4.0f, 2.45f, 0.006f, 8.0f, 3.5f};
  // func_EXAFS(k) is given no parameters and reads them from the global a. With one shell its sum
  // must equal that shell's contribution.
  for (int j = 0; j < 15; j++) a[j] = p[j];
  const auto rows = ref::rows("exafs_tavro_1shell.txt");
  ASSERT_EQ(rows.size(), 161u);
  for (const auto& r : rows) {
    const float k = static_cast<float>(r[0]);
    expect_close(func_EXAFS(k, 0, p), r[1], "k " + std::to_string(k));
    expect_close(func_EXAFS(k), r[1], "sum, k " + std::to_string(k));
  }
}

TEST(ExafsFormula, OrnikFormMatchesIndependentEvaluationForTwoShells) {
  ornik_on_gaas(2);
  const float p[15] = {4.0f, 2.45f, 0.006f, 8.0f, 3.5f, 12.0f, 4.0f, 0.012f, 6.0f, -2.0f};
  const auto rows = ref::rows("exafs_ornik_2shell.txt");
  ASSERT_EQ(rows.size(), 161u);
  for (const auto& r : rows) {
    const float k = static_cast<float>(r[0]);
    expect_close(func_EXAFS(0, k, p), r[1], "shell 1, k " + std::to_string(k));
    expect_close(func_EXAFS(1, k, p), r[2], "shell 2, k " + std::to_string(k));
  }
}

TEST(ExafsFormula, ShiftedWaveNumber) {
  tavro_on_gaas(1);
  ornik_on_gaas(1);
  // kp is the expected shifted wave number. For k = 1 and E0 = 10, k^2 - c_E0 E0 is -1.6234884,
  // and both forms give minus the root of its size, -1.27416, instead of a NaN.
  struct Case {
    exafs_form form;
    float e0, k, kp;
  } cases[] = {
      {exafs_form::ornik, 0.00005f, 5.0f, 5.0f},  // below 1e-4: no shift at all
      {exafs_form::tavro, 0.00005f, 5.0f, std::sqrt(25.0f - static_cast<float>(c_E0 * 0.00005f))},
      {exafs_form::ornik, 10.0f, 1.0f, -1.27416f},  // 1 - 2.6234884 < 0
      {exafs_form::tavro, 10.0f, 1.0f, -1.27416f},
      {exafs_form::tavro, 0.0f, 4.0f, 4.0f},
  };
  for (const Case& c : cases) {
    const exafs_model& m = c.form == exafs_form::ornik ? exafs_ornik() : exafs_tavro();
    const float p[5] = {1.0f, 2.0f, 0.0f, 5.0f, c.e0};
    const exafs_couche e = couche_exafs(m, 0, c.k, p);
    // An E0 of 0.00005 moves k = 5 by only about 1.3e-6, which the 1e-5 tolerance would not
    // notice, so only an exact comparison separates the form that shifts from the one that does
    // not.
    if (c.e0 == 0.00005f)
      EXPECT_EQ(e.kp, c.kp) << "E0 " << c.e0;
    else
      EXPECT_NEAR(e.kp, c.kp, 1e-5) << "E0 " << c.e0;
  }
  // Exactly k for ornik, and not k for tavro.
  const float p[5] = {1.0f, 2.0f, 0.0f, 5.0f, 0.00005f};
  EXPECT_NE(couche_exafs(exafs_tavro(), 0, 5.0f, p).kp, 5.0f);
}

TEST(ExafsFormula, OrnikShortMeanFreePathMeansNoDamping) {
  ornik_on_gaas(1);
  exafs_ornik();
  const float k = 6.3f;
  // Counted from 1 for fder_exafs, from 0 (+ 1) for func_EXAFS.
  float none[16] = {0, 4.0f, 2.5f, 0.004f, 0.00005f, 1.0f};
  // Taken literally, lambda = 0 would divide by zero in exp(-2R / lambda). It must behave exactly
  // like the tiny lambda above.
  float zero[16] = {0, 4.0f, 2.5f, 0.004f, 0.0f, 1.0f};
  float far[16] = {0, 4.0f, 2.5f, 0.004f, 100.0f, 1.0f};
  const float c_none = func_EXAFS(0, k, none + 1);
  EXPECT_EQ(c_none, func_EXAFS(0, k, zero + 1));
  // The ratio leaves the damping factor alone: R = 2.5 and lambda = 100 give exp(-0.05), about
  // 0.951.
  EXPECT_NEAR(func_EXAFS(0, k, far + 1) / c_none, std::exp(-2 * 2.5 / 100.0), 1e-6);
  float y, dyda[6];
  fder_exafs(k, none, &y, dyda, 5);
  EXPECT_EQ(dyda[4], 0.0f);
  fder_exafs(k, far, &y, dyda, 5);
  EXPECT_NE(dyda[4], 0.0f);
}

TEST(ExafsFormula, TavroUsesTheMeanFreePathOfShellOneForEveryShell) {
  tavro_on_gaas(2);
  const float k = 7.1f;
  float p[15] = {4.0f, 2.45f, 0.005f, 5.0f, 1.0f, 6.0f, 2.5f, 0.005f, 0.3f, 1.0f};
  const float with_slot_small = func_EXAFS(k, 1, p);
  p[8] = 50.0f;
  EXPECT_EQ(func_EXAFS(k, 1, p), with_slot_small);
  p[3] = 1e6f;  // shell 1's lambda long: no damping
  // The expected exponent is 2R / lambda = 2 * 2.5 / 5 = 1, from R of shell 2 and lambda of shell
  // 1. Shell 2's own 0.3 would give about 16.7.
  EXPECT_NEAR(with_slot_small / func_EXAFS(k, 1, p), std::exp(-1.0), 1e-5);
}

// The argument is held between -8 and 8: -20 gives exp(-8), 12 gives exp(8), and values in between
// pass unchanged.
TEST(ExafsFormula, Exponencial) {
  const struct {
    float val;
    double want;
  } cases[] = {{-20.0f, std::exp(-8.0)}, {12.0f, std::exp(8.0)}, {0.5f, std::exp(0.5)},
               {-8.0f, std::exp(-8.0)}};
  for (const auto& c : cases) EXPECT_NEAR(exponencial(c.val), c.want, 1e-6 * c.want) << c.val;
}

TEST(ExafsFormula, TableValueTakesTheFirstPointAtOrAboveK) {
  done t;
  tabulate(t, 1.0f, 1.0f, 4, [](float k) { return 10 * k; });  // k 1 2 3 4 -> 10 20 30 40
  const struct {
    float k, want;
  } cases[] = {{2.5f, 30}, {2.0f, 20}, {1.0f, 10}, {0.2f, 10}, {4.0f, 40}, {9.0f, 40}};
  // There is no interpolation: k = 2.5 takes the 30 stored at k = 3, not 25. Below the table the
  // first value is used, above it the last.
  for (const auto& c : cases) EXPECT_EQ(table_value(t, c.k), c.want) << c.k;
  done empty;
  EXPECT_EQ(table_value(empty, 2.0f), 0.0f);
}

TEST(ExafsFormula, ModelIsTheSumOfTheShellsEachWithItsOwnShift) {
  const float p[15] = {4.0f, 2.45f, 0.006f, 8.0f, 3.5f, 12.0f, 4.0f, 0.012f, 6.0f, -2.0f};
  for (exafs_form form : {exafs_form::ornik, exafs_form::tavro}) {
    tavro_on_gaas(2);
    ornik_on_gaas(2);
    if (form == exafs_form::ornik) exafs_ornik(); else exafs_tavro();
    for (float k : {3.0f, 5.55f, 9.9f}) {
      float y, dyda[11];
      float a1[11];
      for (int j = 0; j < 10; j++) a1[j + 1] = p[j];
      fder_exafs(k, a1, &y, dyda, 10);
      const float sum = form == exafs_form::ornik ? func_EXAFS(0, k, p) + func_EXAFS(1, k, p)
                                                  : func_EXAFS(k, 0, p) + func_EXAFS(k, 1, p);
      // Exact equality requires fder_exafs to reach y by the same float arithmetic as func_EXAFS;
      // a rearranged formula differing in the last bit fails here.
      EXPECT_EQ(y, sum) << (form == exafs_form::ornik ? "ornik" : "tavro") << " k " << k;
    }
  }
}

// Derivatives against central differences of the model, over finely tabulated smooth
// tables (so that a shift of E0 moves the look-up smoothly).
TEST(ExafsFormula, DerivativesMatchFiniteDifferences) {
  auto phi = [](double k) { return 0.4 - 1.1 * k + 0.05 * k * k; };
  auto am_ = [](double k) { return 0.6 * k * std::exp(-0.15 * k); };
  // The 400000 points cover k from 3 to 7. As the look-up takes whole points, the table must be
  // much finer than the shifts tested: at k = 4.5 an E0 step of 0.1 moves the shifted k by about
  // 0.003, some 300 points.
  tabulate(pha[0], 3.0f, 1e-5f, 400000, phi);
  tabulate(amp[0], 3.0f, 1e-5f, 400000, am_);
  for (int s = 1; s < 3; s++) {
    pha[s] = pha[0];
    amp[s] = amp[0];
  }
  for (int s = 0; s < 3; s++) {
    der_pha[s] = pha[s].der();
    der_amp[s] = amp[s].der();
  }
  static_cast<done&>(ph[1]) = pha[0];
  static_cast<done&>(am[1]) = amp[0];
  for (int s = 0; s < 3; s++) phase[s] = amplitude[s] = 2;
  nc = 1;
  nshell = 2;
  for (int j = 0; j < 15; j++) fixpar[j] = 0;

  const float p[11] = {0, 4.0f, 2.45f, 0.006f, 7.0f, 3.0f, 6.0f, 3.8f, 0.009f, 9.0f, -1.5f};
  const float steps[5] = {1e-2f, 1e-3f, 1e-4f, 1e-2f, 0.1f};
  const char* names[5] = {"N", "R", "s2", "lambda", "E0"};
  for (exafs_form form : {exafs_form::ornik, exafs_form::tavro}) {
    if (form == exafs_form::ornik) exafs_ornik(); else exafs_tavro();
    const bool tavro = form == exafs_form::tavro;
    for (float k : {4.5f, 5.2f, 5.9f}) {
      float a1[11], y, dyda[11];
      for (int j = 1; j <= 10; j++) a1[j] = p[j];
      fder_exafs(k, a1, &y, dyda, 10);
      ASSERT_GT(std::fabs(y), 1e-3f) << "the model must not vanish here";
      for (int j = 1; j <= 10; j++) {
        const int slot = (j - 1) % 5;
        // The mean free path of shell 2, which tavro's form keeps out of the model.
        if (tavro && j == 9) {
          // Shell 1's lambda damps both shells in this form, so the derivative for j = 4 carries
          // both contributions and the one for j = 9 is exactly 0.
          EXPECT_EQ(dyda[j], 0.0f);
          continue;
        }
        float lo[11], hi[11], ylo, yhi, dummy[11];
        for (int i = 1; i <= 10; i++) lo[i] = hi[i] = a1[i];
        lo[j] -= steps[slot];
        hi[j] += steps[slot];
        fder_exafs(k, lo, &ylo, dummy, 10);
        fder_exafs(k, hi, &yhi, dummy, 10);
        double fd = (double(yhi) - ylo) / (2.0 * steps[slot]);
        if (slot == 1) {
          // d/dR leaves out the R in the mean-free-path factor exp(-2R / lambda): the
          // difference is -2 chi_s / lambda, a multiple of d/dN.
          const int s = (j - 1) / 5;
          const float chi_s = tavro ? func_EXAFS(k, s, a1 + 1) : func_EXAFS(s, k, a1 + 1);
          // The lambda must be the one that damps shell s: for shell 2, tavro uses a1[4] = 7 and
          // ornik a1[9] = 9. Adding 2 chi_s / lambda then takes the damping term out of the finite
          // difference.
          const float lambda = tavro ? a1[4] : a1[5 * s + 4];
          fd += 2.0 * chi_s / lambda;
        }
        EXPECT_NEAR(dyda[j], fd, 3e-3 * std::fabs(fd) + 2e-5)
            << (tavro ? "tavro " : "ornik ") << names[slot] << " shell " << (j - 1) / 5 + 1
            << " k " << k;
      }
      // N = 0: the derivative with respect to N is the contribution at N = 1, not 0 / 0.
      float z[11];
      for (int j = 1; j <= 10; j++) z[j] = a1[j];
      z[6] = 0.0f;
      float yz, dz[11];
      fder_exafs(k, z, &yz, dz, 10);
      z[6] = 1.0f;
      const float one = tavro ? func_EXAFS(k, 1, z + 1) : func_EXAFS(1, k, z + 1);
      EXPECT_NEAR(dz[6], one, 1e-6 * std::fabs(one) + 1e-9);
      for (int j = 1; j <= 10; j++) EXPECT_TRUE(std::isfinite(dz[j])) << j;
    }
  }
  // A fixed E0 has no derivative in either form.
  fixpar[4] = 1;
  for (exafs_form form : {exafs_form::ornik, exafs_form::tavro}) {
    if (form == exafs_form::ornik) exafs_ornik(); else exafs_tavro();
    float a1[11], y, dyda[11];
    for (int j = 1; j <= 10; j++) a1[j] = p[j];
    fder_exafs(5.0f, a1, &y, dyda, 10);
    // fixpar counts from 0 and dyda from 1, so fixpar[4] silences dyda[5], the E0 of shell 1,
    // while shell 2 keeps its derivative in dyda[10].
    EXPECT_EQ(dyda[5], 0.0f);
    EXPECT_NE(dyda[10], 0.0f);
  }
  fixpar[4] = 0;
}

TEST(ExafsFormula, ModelCurveOnTheGridOfMultiplesOfThreeHundredths) {
  ornik_on_gaas(1);
  // These data end at 11.95 in steps of 0.05, yet the curve below has (12 - 3) / 0.03 + 1 = 301
  // points up to 12: its grid comes from the limits, its name from calcul.
  tabulate(calcul, 2.0f, 0.05f, 200, [](float k) { return std::sin(k); });
  calcul.lecnomtot("/data/gaas_01.exk");
  calcul.indexer(5);
  const float p[15] = {4.0f, 2.45f, 0.006f, 8.0f, 3.5f};
  simula_EXAFS(p, 3.0f, 12.0f);
  ASSERT_EQ(tampon.nnpt(), 301);
  ASSERT_EQ(tampon.dimen(), 2);
  EXPECT_EQ(tampon.indexer(), 15);
  EXPECT_EQ(tampon.ext, ".fit");
  EXPECT_EQ(tampon.nomf(), "gaas_01");
  EXPECT_NEAR(tampon.data(0, 0), 3.00f, 1e-5);
  EXPECT_NEAR(tampon.data(0, 300), 12.00f, 1e-5);
  EXPECT_NEAR(tampon.data(0, 150), 7.50f, 1e-5);
  for (int i = 0; i < 301; i += 50)
    EXPECT_EQ(tampon.data(1, i), func_EXAFS(0, tampon.data(0, i), p)) << i;
  // Limits off the grid: the first grid index truncates k_ini / 0.03.
  simula_EXAFS(p, 3.1f, 3.2f);
  // 3.1 / 0.03 = 103.3 is cut to 103, so the points are 3.09, 3.12, 3.15 and 3.18, the first one
  // below the limit asked for.
  EXPECT_EQ(tampon.nnpt(), 4);
  EXPECT_NEAR(tampon.data(0, 0), 3.09f, 1e-5);
  // Reversed limits give a single point instead of a negative count.
  simula_EXAFS(p, 5.0f, 4.0f);
  EXPECT_EQ(tampon.nnpt(), 1);
}

namespace {

// A Levenberg-Marquardt loop in the manner of the batch fitter: stops after a few
// iterations whose chi-square changes by less than tol, or after max_iter calls.
void fit(const std::vector<float>& k, const std::vector<float>& chi, float sigma, float* a1,
         int ma, const int* fixed, float tol) {
  const int n = static_cast<int>(k.size());
  std::vector<float> x(n + 1), y(n + 1), sig(n + 1, sigma);
  for (int i = 0; i < n; i++) {
    x[i + 1] = k[i];
    y[i + 1] = chi[i];
  }
  // lista holds the numbers of the free parameters, from lista[1] on and counted from 1, while
  // fixed counts from 0: {0, 0, 0, 1, 1} gives 1, 2, 3 and mfit = 3.
  int lista[16], mfit = 0;
  for (int j = 0; j < ma; j++)
    if (!fixed[j]) lista[++mfit] = j + 1;
  float** covar = matrix(1, ma, 1, ma);
  float** alpha = matrix(1, ma, 1, ma);
  // A negative alamda makes the first mrqmin call initialise the fit.
  float chisq = 0, alamda = -1.0f;
  nr_exit_if_singular(mrqmin(x.data(), y.data(), sig.data(), n, a1, ma, lista, mfit, covar, alpha,
                             &chisq, fder_exafs, &alamda));
  int stalled = 0;
  // A rejected step leaves chisq unchanged and so counts as stalled, although a later one with a
  // larger alamda may still succeed. Hence 3 * mfit stalls in a row are needed, 9 for three free
  // parameters, and a larger change resets the count.
  for (int it = 1; it < 200 && stalled < 3 * mfit; it++) {
    const float old = chisq;
    nr_exit_if_singular(mrqmin(x.data(), y.data(), sig.data(), n, a1, ma, lista, mfit, covar,
                               alpha, &chisq, fder_exafs, &alamda));
    stalled = std::fabs(old - chisq) < tol ? stalled + 1 : 0;
  }
  // A call with alamda = 0 closes a Numerical Recipes fit: it fills covar and releases the work
  // arrays kept between calls, so it must come after the last iteration.
  alamda = 0.0f;
  nr_exit_if_singular(mrqmin(x.data(), y.data(), sig.data(), n, a1, ma, lista, mfit, covar, alpha,
                             &chisq, fder_exafs, &alamda));
  free_matrix(alpha, 1, ma, 1, ma);
  free_matrix(covar, 1, ma, 1, ma);
}

}  // namespace

TEST(ExafsFit, BatchFormRecoversNRSigmaAndE0) {
  tavro_on_gaas(1);
  fixpar[3] = 1;  // lambda fixed
  exafs_tavro();
  std::vector<float> k, chi;
  for (const auto& r : ref::rows("exafs_tavro_1shell.txt")) {
    k.push_back(static_cast<float>(r[0]));
    chi.push_back(static_cast<float>(r[1]));
  }
  float a1[6] = {0, 3.0f, 2.40f, 0.004f, 8.0f, 1.0f};
  fit(k, chi, 0.001f, a1, 5, fixpar, 0.05f);
  EXPECT_NEAR(a1[1], 4.0f, 0.01);
  EXPECT_NEAR(a1[2], 2.45f, 0.0005);
  EXPECT_NEAR(a1[3], 0.006f, 0.00005);
  EXPECT_EQ(a1[4], 8.0f);
  EXPECT_NEAR(a1[5], 3.5f, 0.05);
  for (int j = 0; j < 15; j++) fixpar[j] = 0;
}

TEST(ExafsFit, InteractiveFormRecoversNRSigmaWithFixedLambdaAndE0) {
  ornik_on_gaas(1);
  exafs_ornik();
  std::vector<float> k, chi;
  for (const auto& r : ref::rows("exafs_ornik_2shell.txt")) {
    k.push_back(static_cast<float>(r[0]));
    // Column 1 is the contribution of shell 1 alone, which is why a one-shell model can fit this
    // two-shell file.
    chi.push_back(static_cast<float>(r[1]));
  }
  // These flags only keep lambda and E0 out of lista. Both start at their true values, 8 and 3.5,
  // as the fit cannot correct them.
  const int fixed[5] = {0, 0, 0, 1, 1};
  float a1[6] = {0, 3.0f, 2.40f, 0.004f, 8.0f, 3.5f};
  fit(k, chi, 0.0001f, a1, 5, fixed, 0.001f);
  EXPECT_NEAR(a1[1], 4.0f, 0.01);
  EXPECT_NEAR(a1[2], 2.45f, 0.0005);
  EXPECT_NEAR(a1[3], 0.006f, 0.00005);
  EXPECT_EQ(a1[5], 3.5f);
}
