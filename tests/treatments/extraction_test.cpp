// The computations of the extraction chain without their screens: the after-edge background,
// the pre-edge and after-edge backgrounds (with the real GaAs spectrum against a signal
// another program extracted), the straightening, the two-section baseline and the one-file
// operations.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "treatments/background.h"
#include "treatments/operation1.h"
#include "treatments/straighten.h"
#include "workspace_fixture.h"

namespace {

// The columns (x, f(x)) for x = debut, debut + pas, ... up to fin included, of type index.
void courbe(fichier& dest, float debut, float fin, float pas, const std::function<float(float)>& f,
            int index = 3) {
  std::vector<float> x, y;
  for (int i = 0; debut + i * pas <= fin + pas * 1e-3f; ++i) {
    x.push_back(debut + i * pas);
    y.push_back(f(x.back()));
  }
  remplir_colonnes(dest, {x, y}, index);
}

float plus_grand_ecart(const fichier& f, const std::function<float(float, float)>& ecart) {
  float m = 0;
  for (int i = 0; i < f.nnpt(); ++i) m = std::fmax(m, std::fabs(ecart(f.data(0, i), f.data(1, i))));
  return m;
}

using extraction_test = workspace_test;

TEST_F(extraction_test, AfterEdgeBackgroundKeepsTheSignalFromTheLastPointBelow15eVToTheEnd) {
  // Energies -50 to 600 eV by 1 eV, a cubic background with a small oscillation on it.
  auto fond = [](float e) { return 1.0f + 2e-3f * e - 1e-6f * e * e + 5e-10f * e * e * e; };
  courbe(calcul, -50, 600, 1, [&](float e) { return fond(e) + 0.01f * std::sin(e / 3.0f); });
  int ix_15 = 0, dimdata = 0;
  ASSERT_EQ(etendue_exafs(calcul, 400, ix_15, dimdata), fond_fait);
  EXPECT_EQ(ix_15, 64);  // 14 eV
  EXPECT_EQ(dimdata, 386);
  ASSERT_EQ(bass(20, 400, 3, ix_15, dimdata), fond_fait);
  EXPECT_EQ(tampon.nnpt(), 386);
  EXPECT_EQ(tampon.dimen(), 2);
  EXPECT_EQ(tampon.indexer(), 4);
  EXPECT_FLOAT_EQ(tampon.data(0, 0), 14);
  EXPECT_FLOAT_EQ(tampon.data(0, 385), 399);
  EXPECT_EQ(ligne_bas.nnpt(), 386);
  // The fit over 20..399 eV finds the cubic under the oscillation: the signal is the
  // oscillation, the background the cubic.
  EXPECT_LT(plus_grand_ecart(tampon, [](float e, float s) { return s - 0.01f * std::sin(e / 3.0f); }),
            1.5e-3f);
  EXPECT_LT(plus_grand_ecart(ligne_bas, [&](float e, float b) { return b - fond(e); }), 1.5e-3f);
}

TEST_F(extraction_test, ARangeWithoutResultPointsOrAnIntervalWithTooFewPointsIsRefused) {
  int ix_15 = 0, dimdata = 0;
  courbe(calcul, 11600, 12400, 1, [](float e) { return e; });  // not referred to the edge
  EXPECT_EQ(etendue_exafs(calcul, 12000, ix_15, dimdata), fond_sans_resultat);
  courbe(calcul, -50, 600, 1, [](float e) { return e; });
  for (float fin : {15.0f, 10.0f, -20.0f})
    EXPECT_EQ(etendue_exafs(calcul, fin, ix_15, dimdata), fond_sans_resultat) << fin;
  EXPECT_EQ(etendue_exafs(calcul, 15.5f, ix_15, dimdata), fond_fait);
  // Three points (20, 21, 22) for the four coefficients of a cubic.
  ASSERT_EQ(etendue_exafs(calcul, 400, ix_15, dimdata), fond_fait);
  copifichier(tampon, fichier());
  EXPECT_EQ(bass(20, 22.5f, 3, ix_15, dimdata), fond_trop_peu);
  EXPECT_EQ(bassm(-50, -47.5f, 3, 20, 400, 3, ix_15, dimdata), fond_trop_peu);
  EXPECT_EQ(tampon.nnpt(), 0);
  EXPECT_EQ(bass(20, 23.5f, 3, ix_15, dimdata), fond_fait);
  // A range reaching beyond the table is refused, not read past its end.
  EXPECT_EQ(bass(20, 400, 3, 600, 386), fond_sans_resultat);
}

TEST_F(extraction_test, ThePreEdgeAndAfterEdgeSignalIsTheOscillationOverTheEdgeStep) {
  struct cas {
    const char* what;
    float marche, oscillation;
  };
  std::vector<float> chi_simple;
  for (const cas& c : {cas{"flat step", 1, 0}, cas{"step with oscillation", 1, 0.1f},
                       cas{"doubled", 2, 0.2f}}) {
    SCOPED_TRACE(c.what);
    courbe(calcul, -200, 600, 1, [&](float e) {
      return e < 0 ? 0.0f : c.marche + c.oscillation * std::sin(e / 4.0f);
    });
    int ix_15 = 0, dimdata = 0;
    ASSERT_EQ(etendue_exafs(calcul, 400, ix_15, dimdata), fond_fait);
    ASSERT_EQ(bassm(-100, -20, 1, 20, 400, 3, ix_15, dimdata), fond_fait);
    EXPECT_EQ(tampon.nnpt(), 386);
    EXPECT_EQ(tampon.indexer(), 4);
    // chi = oscillation / step: 0.1 sin for both the single and the doubled absorption (the
    // cubic takes up a little of the oscillation over a finite interval).
    const float amplitude = c.oscillation / c.marche;
    EXPECT_LT(plus_grand_ecart(tampon, [&](float e, float chi) {
                return chi - amplitude * std::sin(e / 4.0f);
              }),
              0.015f);
    if (c.marche == 2) {
      ASSERT_EQ(chi_simple.size(), 386u);
      for (int i = 0; i < 386; ++i) EXPECT_NEAR(tampon.data(1, i), chi_simple[i], 1e-5) << i;
    } else {
      chi_simple = colonne(tampon, 1);
    }
    EXPECT_LT(plus_grand_ecart(l_bas1, [](float, float p) { return p; }), 1e-4f);
    EXPECT_LT(plus_grand_ecart(ligne_bas2, [&](float, float a) { return a - c.marche; }),
              0.015f * c.marche);
    EXPECT_EQ(l_bas1.nnpt(), 386);
    // The after-edge signal alone is the absorption minus its background: it doubles.
    ASSERT_EQ(bass(20, 400, 3, ix_15, dimdata), fond_fait);
    EXPECT_LT(plus_grand_ecart(tampon, [&](float e, float s) {
                return s - c.oscillation * std::sin(e / 4.0f);
              }),
              0.015f * c.marche);
  }
}

TEST_F(extraction_test, PolynomialsThatMeetGiveNoUndefinedSignal) {
  courbe(calcul, -200, 600, 1, [](float) { return 0.5f; });  // no edge at all
  int ix_15 = 0, dimdata = 0;
  ASSERT_EQ(etendue_exafs(calcul, 400, ix_15, dimdata), fond_fait);
  copifichier(tampon, fichier());
  EXPECT_EQ(bassm(-100, -20, 1, 20, 400, 3, ix_15, dimdata), fond_egaux);
  EXPECT_EQ(tampon.nnpt(), 0);
}

// The GaAs spectrum as ornik reads it in mode 5: energy and ln(I0 / I).
void lire_gaas(fichier& f) {
  std::ifstream in(std::string(FIXTURE_DIR) + "/gaas/gaas.dat");
  std::vector<float> e, mu;
  double a, i0, i;
  while (in >> a >> i0 >> i) {
    e.push_back(static_cast<float>(a));
    mu.push_back(static_cast<float>(std::log(i0 / i)));
  }
  remplir_colonnes(f, {e, mu}, 3);
}

// The abscissas where y changes sign between lo and hi (linear between the two points).
std::vector<float> zeros(const std::vector<float>& x, const std::vector<float>& y, float lo, float hi) {
  std::vector<float> z;
  for (std::size_t i = 0; i + 1 < x.size(); ++i)
    if (x[i] >= lo && x[i + 1] <= hi && (y[i] < 0) != (y[i + 1] < 0))
      z.push_back(x[i] - y[i] * (x[i + 1] - x[i]) / (y[i + 1] - y[i]));
  return z;
}

TEST_F(extraction_test, RealGaAsSignalOscillatesInPhaseWithTheOneAnotherProgramExtracted) {
  lire_gaas(calcul);
  // The edge at the derivative maximum, as the edge screen shifts the energies.
  for (int i = 0; i < calcul.nnpt(); ++i) calcul.ldata(0, i, calcul.data(0, i) - 11868.18f);
  calcul.data(calcul.data(), 2, calcul.nnpt());
  int ix_15 = 0, dimdata = 0;
  ASSERT_EQ(etendue_exafs(calcul, 800, ix_15, dimdata), fond_fait);
  ASSERT_EQ(bassm(-150, -30, 1, 30, 800, 3, ix_15, dimdata), fond_fait);
  EXPECT_EQ(tampon.nnpt(), 248);
  EXPECT_EQ(ftoc(tampon.data(0, 0), 2), "14.40");

  // Ours in k as the Fourier screen converts it, k = 0.5122 sqrt(E).
  std::vector<float> k, chi;
  for (int i = 0; i < tampon.nnpt(); ++i)
    if (tampon.data(0, i) > 0) {
      k.push_back(static_cast<float>(0.5122 * std::sqrt(static_cast<double>(tampon.data(0, i)))));
      chi.push_back(tampon.data(1, i));
    }
  std::ifstream in(std::string(FIXTURE_DIR) + "/gaas/gaas_larch.exk");
  std::vector<float> kl, chil;
  float a, b;
  while (in >> a >> b) kl.push_back(a), chil.push_back(b);
  const std::vector<float> ours = zeros(k, chi, 4, 11), theirs = zeros(kl, chil, 3.5f, 11.5f);
  EXPECT_GE(ours.size(), 10u);
  for (float z : ours) {
    float nearest = 1e9f;
    for (float t : theirs) nearest = std::fmin(nearest, std::fabs(z - t));
    EXPECT_LT(nearest, 0.1f) << "crossing at k = " << z;
  }
}

TEST_F(extraction_test, StraighteningFindsTheSlopeAndLevelsTheIntervalAtItsStart) {
  // y = 2 + 0.001 (x - x_max) on the short range of a test and on real energies.
  for (float debut : {0.0f, 11500.0f}) {
    SCOPED_TRACE(debut);
    const float x_max = debut + 1000;
    courbe(calcul, debut, x_max, 1, [&](float x) { return 2 + 0.001f * (x - x_max); });
    float a[4] = {0, 0, 0, 0};
    const int libres[4] = {0, 0, 0, 0};
    const float y0 = calcul.data(1, 0);
    ASSERT_EQ(redres(debut, debut + 500, y0, a, libres), 1);
    EXPECT_NEAR(a[0], 2, 1e-3);
    EXPECT_NEAR(a[1] * 1e4f, 10, 1e-2);
    EXPECT_NEAR(a[2] * 1e6f, 0, 1e-2);
    EXPECT_NEAR(a[3] * 1e10f, 0, 1e-2);
    EXPECT_LT(plus_grand_ecart(tampon, [&](float, float y) { return y - y0; }), 1e-3f);
    EXPECT_EQ(ligne_b.nnpt(), 501);

    // The slope held at 0 and the cubic terms too: only a constant is fitted, the slope stays.
    float b[4] = {0, 0, 0, 0};
    const int constante[4] = {0, 1, 1, 1};
    ASSERT_EQ(redres(debut, debut + 500, y0, b, constante), 1);
    EXPECT_NEAR(b[0], 2 - 0.001f * 750, 1e-3);
    EXPECT_FLOAT_EQ(b[1], 0);
    EXPECT_NEAR(tampon.data(1, 1000) - tampon.data(1, 0), 1.0f, 1e-3);
  }
}

TEST_F(extraction_test, StraighteningWithEveryCoefficientHeldSubtractsTheTypedPolynomial) {
  courbe(calcul, 0, 10, 1, [](float x) { return x * x; });
  std::vector<float> z(11, 5.0f);
  remplir_colonnes(calcul, {colonne(calcul, 0), colonne(calcul, 1), z}, 3);  // a third column
  float a[4] = {1, 0.5f, 0, 0};
  const int tenus[4] = {1, 1, 1, 1};
  ASSERT_EQ(redres(2, 4, 0, a, tenus), 1);
  EXPECT_FLOAT_EQ(a[0], 1);
  EXPECT_FLOAT_EQ(a[1], 0.5f);
  for (int i = 0; i <= 10; ++i) {
    const float u = i - 10.0f;
    EXPECT_FLOAT_EQ(tampon.data(1, i), i * i - (1 + 0.5f * u));
    EXPECT_FLOAT_EQ(tampon.data(2, i), 5.0f);  // carried over unchanged
  }
  EXPECT_EQ(tampon.dimen(), 3);
}

TEST_F(extraction_test, AnIntervalWithFewerPointsThanFreeCoefficientsIsRefused) {
  courbe(calcul, 0, 10, 1, [](float x) { return x; });
  copifichier(tampon, fichier());
  float a[4] = {0, 0, 0, 0};
  const int libres[4] = {0, 0, 0, 0}, deux[4] = {0, 0, 1, 1};
  EXPECT_EQ(redres(2, 4, 0, a, libres), 0);  // points 2, 3, 4
  EXPECT_EQ(tampon.nnpt(), 0);
  EXPECT_EQ(redres(2, 4, 0, a, deux), 1);
  // Two sections over the same points count them once.
  copifichier(tampon, fichier());
  EXPECT_EQ(redres(2, 3, 2, 3, a, deux), 1);
  EXPECT_EQ(redres(2, 3, 2, 3, a, libres), 0);
  EXPECT_EQ(redres(2, 3, 6, 7, a, libres), 1);
}

TEST_F(extraction_test, TwoSectionBaselineBridgesTheGapBetweenItsSections) {
  for (float debut : {0.0f, 11500.0f}) {
    SCOPED_TRACE(debut);
    courbe(calcul, debut, debut + 1000, 1, [](float x) { return 1 + 0.002f * x; });
    // A bump between the sections, which the baseline leaves in the result.
    for (int i = 400; i <= 600; ++i) calcul.ldata(1, i, calcul.data(1, i) + 0.5f);
    calcul.data(calcul.data(), 2, calcul.nnpt());
    float a[4] = {0, 0, 0, 0};
    const int libres[4] = {0, 0, 0, 0};
    ASSERT_EQ(redres(debut, debut + 300, debut + 700, debut + 1000, a, libres), 1);
    EXPECT_NEAR(a[1] * 1e4f, 20, 0.05);
    EXPECT_EQ(ligne_b.nnpt(), 1001);
    EXPECT_NEAR(tampon.data(1, 100), 0, 2e-3);
    EXPECT_NEAR(tampon.data(1, 500), 0.5f, 2e-3);
    EXPECT_NEAR(tampon.data(1, 900), 0, 2e-3);
  }
}

TEST_F(extraction_test, LinearTransformationAndIntegral) {
  courbe(calcul, 0, 10, 1, [](float) { return 2.0f; });
  EXPECT_FLOAT_EQ(cal_integral(0.5f, 9.5f), 18);  // the points 0 to 9
  EXPECT_EQ(colonne(tampon, 0).front(), 0);
  EXPECT_EQ(colonne(tampon, 0).back(), 9);
  ASSERT_EQ(transformation_lineaire(1, -100, 3, 1), 1);
  EXPECT_FLOAT_EQ(tampon.data(0, 0), -100);
  EXPECT_FLOAT_EQ(tampon.data(1, 4), 7);

  // A transform (R, |F|, Re F, Im F): one scale for the three value columns, no offset.
  remplir_colonnes(calcul, {{1, 2}, {3, 4}, {-3, 0}, {0, 4}}, 6);
  ASSERT_EQ(transformation_lineaire(2, 0, 0.5f, 0), 1);
  EXPECT_EQ(tampon.dimen(), 4);
  EXPECT_EQ(colonne(tampon, 0), (std::vector<float>{2, 4}));
  EXPECT_EQ(colonne(tampon, 1), (std::vector<float>{1.5f, 2}));
  EXPECT_EQ(colonne(tampon, 2), (std::vector<float>{-1.5f, 0}));
  EXPECT_EQ(colonne(tampon, 3), (std::vector<float>{0, 2}));
  copifichier(tampon, fichier());
  EXPECT_EQ(transformation_lineaire(1, 0, 1, 0.5f), 0);
  EXPECT_EQ(tampon.nnpt(), 0);
}

}  // namespace
