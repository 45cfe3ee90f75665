// The fit of the EXAFS formula without its screen: the stop rule of a run, the fit points
// between two limits, the checks before a run, and runs on model and measured spectra.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/workspace.h"
#include "numeric/exafs.h"
#include "numeric/exafs_ornik.h"
#include "tests/support/workspace_fixture.h"
#include "treatments/fit.h"

namespace {

// t becomes the two-column table f(k) for k = k0, k0 + h, ... up to k1, of file type type.
void remplir(fichier& t, float k0, float k1, float h, const std::function<float(float)>& f,
             int type) {
  const int n = static_cast<int>(std::lround((k1 - k0) / h)) + 1;
  float** v = matriz(2, n);
  for (int i = 0; i < n; i++) {
    v[0][i] = k0 + static_cast<float>(i) * h;
    v[1][i] = f(v[0][i]);
  }
  t.data(v, 2, n);
  free_matriz(v);
  t.indexer(type);
}

// What a stop rule did over a chi-square sequence: the calls, the counts it traced, the
// damping it was handed at each call.
struct deroulement {
  int resultat = 0;
  std::vector<int> traces;
  std::vector<float> alamdas;
};

// fit_boucle over the chi-square chi(call) left by call number call (1, 2, ...); the call
// numbered singular (0: none) reports a singular system.
deroulement derouler(int max_it, int skip, const std::function<float(int)>& chi,
                     int singular = 0) {
  deroulement d;
  float c = 0;
  d.resultat = fit_boucle(
      max_it, skip,
      [&](float& alamda) {
        d.alamdas.push_back(alamda);
        const int call = static_cast<int>(d.alamdas.size());
        if (call == singular) return false;
        c = chi(call);
        return true;
      },
      [&] { return c; }, [&](int count) { d.traces.push_back(count); });
  return d;
}

TEST(fit_boucle, StopsAtMaxIterAfterStalledIterationsOrAtASingularSystem) {
  // A chi-square that falls by 1 at every call never stalls: 99 calls (the first, 97
  // iterations, the final one), the last traced count 99.
  deroulement d = derouler(99, 1, [](int call) { return 1000.0f - call; });
  EXPECT_EQ(d.resultat, 99);
  ASSERT_EQ(d.traces.size(), 99u);
  EXPECT_EQ(d.traces.front(), 1);
  EXPECT_EQ(d.traces.back(), 99);
  EXPECT_LT(d.alamdas.front(), 0.0f);
  EXPECT_EQ(d.alamdas.back(), 0.0f);

  // Plot step 5: 5, 10, ..., 95, then the final call.
  d = derouler(99, 5, [](int call) { return 1000.0f - call; });
  std::vector<int> attendu;
  for (int k = 5; k <= 95; k += 5) attendu.push_back(k);
  attendu.push_back(99);
  EXPECT_EQ(d.traces, attendu);

  // A chi-square that changes by less than 0.001: 25 stalled iterations, then the final call.
  d = derouler(99, 1, [](int call) { return 5.0f - 0.0001f * static_cast<float>(call); });
  EXPECT_EQ(d.resultat, 1 + 25 + 1);

  // A rise sets the stalled count back: 10 stalled, a rise, a fall, then 25 more.
  d = derouler(99, 1, [](int call) { return call == 12 ? 9.0f : 5.0f; });
  EXPECT_EQ(d.resultat, 1 + 10 + 1 + 1 + 25 + 1);

  // Max iter 3: the first call, one iteration, the final call.
  d = derouler(3, 1, [](int call) { return 100.0f - call; });
  EXPECT_EQ(d.resultat, 3);

  // A singular system at the first, a middle or the final call ends the run.
  EXPECT_EQ(derouler(99, 1, [](int) { return 1.0f; }, 1).resultat, -1);
  d = derouler(99, 1, [](int call) { return 100.0f - call; }, 4);
  EXPECT_EQ(d.resultat, -1);
  EXPECT_EQ(d.alamdas.size(), 4u);
  EXPECT_EQ(derouler(3, 1, [](int call) { return 100.0f - call; }, 3).resultat, -1);
}

class fit_calc : public fresh_workspace {
 protected:
  // Phase 0 and amplitude 1 from 0 to 20, and calcul the model of one shell with the given
  // parameters from 3 to 12 in steps of 0.05 (an inverse transform in k^2).
  void modele(float n, float r, float s2) {
    remplir(ph[0], 0.0f, 20.0f, 0.01f, [](float) { return 0.0f; }, 12);
    remplir(am[0], 0.0f, 20.0f, 0.01f, [](float) { return 1.0f; }, 13);
    ph[0].nomf("flat");
    am[0].nomf("flat");
    numphas = numamp = 1;
    vrai = {n, r, s2, 0, 0};
    phase[0] = amplitude[0] = 1;
    nc = 0;
    remplir(calcul, 3.0f, 12.0f, 0.05f, [&](float k) { return func_EXAFS(0, k, vrai.data()); },
            10);
    for (int j = 0; j < 15; j++) fixpar[j] = 0;
    fixpar[3] = fixpar[4] = 1;  // lambda and E0
    max_iter = 99;
    skip_trace = 1;
    xi = 3.0f;
    xf = 12.0f;
  }
  std::vector<float> vrai;
};

TEST_F(fit_calc, FitPointsRunFromTheFirstPointAtTheLowerLimitToThreePointsBeforeTheUpper) {
  remplir(calcul, 0.0f, 9.0f, 1.0f, [](float k) { return k; }, 10);
  struct cas {
    float x1, x2;
    int ixi, ndata;
  };
  for (const cas& c : std::vector<cas>{{2.5f, 7.0f, 3, 2},     // points 3 and 4
                                       {0.0f, 9.0f, 0, 7},     // the whole table: 0 to 6
                                       {-5.0f, 20.0f, 0, 8},   // past the last point
                                       {4.0f, 5.0f, 4, -1}}) { // none
    const fit_plage p = fit_points(calcul, c.x1, c.x2);
    EXPECT_EQ(p.ixi, c.ixi) << c.x1;
    EXPECT_EQ(p.ndata, c.ndata) << c.x1 << " " << c.x2;
  }
}

TEST_F(fit_calc, RecoversTheParametersOfAModelSpectrum) {
  modele(6.0f, 2.5f, 0.006f);
  float a[15] = {4.0f, 2.45f, 0.004f, 0.0f, 0.0f};
  float chi = -1;
  int appels = 0;
  std::vector<std::string> captions;
  ASSERT_EQ(fit_fit(a, &chi, [&](const float*, const std::string& c) { captions.push_back(c); },
                    &appels),
            1);
  EXPECT_NEAR(a[0], 6.0f, 1e-3);
  EXPECT_NEAR(a[1], 2.5f, 1e-4);
  EXPECT_NEAR(a[2], 0.006f, 1e-5);
  EXPECT_EQ(a[3], 0.0f);
  EXPECT_EQ(a[4], 0.0f);
  EXPECT_LT(chi, 1e-2);
  EXPECT_GE(chi, 0.0f);
  ASSERT_FALSE(captions.empty());
  EXPECT_EQ(captions.front(), "Iteration: 1");
  EXPECT_EQ(captions.back(), "Iteration: " + std::to_string(appels));
  EXPECT_LT(appels, 99);  // it stalled once converged
}

TEST_F(fit_calc, AFreeEdgeShiftIsFitted) {
  modele(6.0f, 2.5f, 0.006f);
  vrai[4] = 2.0f;  // the model spectrum shifted by 2 eV
  remplir(calcul, 3.0f, 12.0f, 0.05f, [&](float k) { return func_EXAFS(0, k, vrai.data()); }, 10);
  fixpar[4] = 0;
  float a[15] = {5.0f, 2.45f, 0.004f, 0.0f, 0.5f};
  float chi = 123.0f;
  ASSERT_EQ(fit_fit(a, &chi, {}), 1);
  EXPECT_NEAR(a[4], 2.0f, 0.05f);
  EXPECT_NEAR(a[1], 2.5f, 1e-3);
  EXPECT_NEAR(a[0], 6.0f, 0.05f);
  EXPECT_LT(chi, 1e-2);
}

TEST_F(fit_calc, ASpectrumTheModelCannotTellFromZeroMeetsASingularSystem) {
  // No neighbours and only the distance free: the model and its derivative are 0.
  modele(6.0f, 2.5f, 0.006f);
  for (int j = 0; j < 5; j++) fixpar[j] = j == 1 ? 0 : 1;
  float a[15] = {0.0f, 2.45f, 0.004f, 0.0f, 0.0f};
  float chi = 123.0f;
  EXPECT_EQ(fit_fit(a, &chi, {}), 0);
  EXPECT_EQ(chi, 123.0f);
}

TEST_F(fit_calc, ChecksBeforeARunOrASimulation) {
  modele(6.0f, 2.5f, 0.006f);
  float a[15] = {4.0f, 2.45f, 0.004f, 0.0f, 0.0f};
  EXPECT_EQ(fit_verifier(a, true).refus, fit_refus::aucun);

  for (int j = 0; j < 5; j++) fixpar[j] = 1;
  fit_verdict v = fit_verifier(a, true);
  EXPECT_EQ(v.refus, fit_refus::parametres);
  EXPECT_TRUE(v.ligne1.empty());
  fixpar[0] = fixpar[1] = fixpar[2] = 0;

  max_iter = 2;
  EXPECT_EQ(fit_verifier(a, true).refus, fit_refus::reglages);
  max_iter = 3;
  skip_trace = 0;
  EXPECT_EQ(fit_verifier(a, true).refus, fit_refus::reglages);
  skip_trace = -4;
  EXPECT_EQ(fit_verifier(a, true).refus, fit_refus::reglages);
  skip_trace = 1;

  // 3.00 to 3.20: points 3.00, 3.05 (ixf at 3.20 minus 3) for three free parameters.
  xf = 3.2f;
  v = fit_verifier(a, true);
  EXPECT_EQ(v.refus, fit_refus::trop_peu);
  EXPECT_EQ(v.ligne1, "The fit limits hold 2 points");
  EXPECT_EQ(v.ligne2, "for 3 free parameters");
  xf = 3.25f;  // three points
  EXPECT_EQ(fit_verifier(a, true).refus, fit_refus::aucun);
  xi = 8.0f;   // limits the other way round: no point
  v = fit_verifier(a, true);
  EXPECT_EQ(v.ligne1, "The fit limits hold 0 points");
  xi = 3.0f;
  xf = 12.0f;

  // An amplitude table that stops at 10: named, and the k' it misses told.
  remplir(am[1], 0.0f, 10.0f, 0.01f, [](float) { return 1.0f; }, 13);
  am[1].nomf("short");
  amplitude[0] = 2;
  v = fit_verifier(a, true);
  EXPECT_EQ(v.refus, fit_refus::table);
  EXPECT_EQ(v.ligne1, "Amplitude file 2 (short) does not cover");
  EXPECT_EQ(v.ligne2, "k' from 3.00 to 11.85");
  xf = 10.1f;  // the last fit point is 9.95
  EXPECT_EQ(fit_verifier(a, true).refus, fit_refus::aucun);
  // The simulation's grid over 3 to 12 needs the table up to 12.
  v = fit_verifier(a, false, 3.0f, 12.0f);
  EXPECT_EQ(v.refus, fit_refus::table);
  EXPECT_EQ(v.ligne2, "k' from 3.00 to 12.00");
  amplitude[0] = 1;
  xf = 12.0f;

  // A negative edge shift moves k' above k: past the end of a phase table up to 12.
  remplir(ph[0], 0.0f, 12.0f, 0.01f, [](float) { return 0.0f; }, 12);
  EXPECT_EQ(fit_verifier(a, true).refus, fit_refus::aucun);
  a[4] = -20.0f;
  v = fit_verifier(a, true);
  EXPECT_EQ(v.refus, fit_refus::table);
  EXPECT_EQ(v.ligne1, "Phase file 1 (flat) does not cover");
  // k' = 0 at k = 0: the formula divides by it.
  a[4] = 0.0f;
  v = fit_verifier(a, false, 0.0f, 11.0f);
  EXPECT_EQ(v.ligne1, "Shell 1: the formula needs k' > 0");
  // An empty slot covers nothing.
  a[4] = 0.0f;
  phase[0] = 3;
  EXPECT_EQ(fit_verifier(a, true).refus, fit_refus::table);
}

TEST_F(fit_calc, AShellBlockHoldsTheFiveParametersAndTheFileLines) {
  const float a[15] = {0, 0, 0, 0, 0, 4.03125f, 2.423645f, 0.004238f, 100.0f, -1.5f};
  EXPECT_EQ(fit_items_couche(a, 1, "1:gaas", "2:other"),
            (std::vector<std::string>{"N of neighbors:", "4.031250", "Distance      :",
                                      "2.423645", "Debye-Waller  :", ".004238",
                                      "Mean free path:", "100.000000", "E0 shift      :",
                                      "-1.500000", "Phase         :", "1:gaas",
                                      "Amplitude     :", "2:other"}));
}

}  // namespace
