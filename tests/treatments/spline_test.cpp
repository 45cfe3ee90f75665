// The spline background's computation: the measured GaAs spectrum against the chi(k)
// another program's spline background gives, spectra whose background and edge step are
// known, the refusals, and the block that replays a computation.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "treatments/spline.h"
#include "gaas_fixture.h"
#include "synthetic_spectrum.h"
#include "workspace_fixture.h"

namespace {

constexpr float e0_gaas = 11868.18f;

// The GaAs absorption with its energies referred to the edge.
void gaas_au_seuil(fichier& f) {
  remplir_gaas(f);
  std::vector<float> e = colonne(f, 0), mu = colonne(f, 1);
  for (float& x : e) x -= e0_gaas;
  remplir_colonnes(f, {e, mu}, 3);
}

// chi at k of a result (linear between its points, E = (k / 0.5122)^2).
float chi_en_k(const spline_resultat& r, float k) {
  const float e = (k / 0.5122f) * (k / 0.5122f);
  for (size_t i = 1; i < r.e.size(); ++i)
    if (r.e[i] >= e) {
      const float t = (e - r.e[i - 1]) / (r.e[i] - r.e[i - 1]);
      return r.chi[i - 1] + t * (r.chi[i] - r.chi[i - 1]);
    }
  return r.chi.back();
}

using spline_test = workspace_test;

TEST_F(spline_test, GaasChiIsThatOfAnotherProgramsSplineAndItsTransformIsEmptyBelowRbkg) {
  gaas_au_seuil(calcul);
  const param_spline p = spline_defauts(calcul);
  spline_resultat r;
  ASSERT_EQ(fond_spline(calcul, p, r), spline_fait);
  std::ifstream in(std::string(FIXTURE_DIR) + "/gaas/gaas_larch.exk");
  float k, chi, somme = 0, plus_grand = 0;
  int n = 0;
  while (in >> k >> chi) {
    if (k < 3 || k > 12) continue;
    const float d = chi_en_k(r, k) - chi;
    somme += d * d;
    ++n;
    plus_grand = std::fmax(plus_grand, std::fabs(chi));
  }
  ASSERT_GT(n, 100);
  const float rms = std::sqrt(somme / n);
  EXPECT_LT(rms, 0.05f * plus_grand);
  float bas = 0, pic = 0;
  for (size_t m = 0; m < r.r.size(); ++m) {
    if (r.r[m] < 1.0f) bas = std::fmax(bas, r.module[m]);
    else if (r.r[m] < 3.0f) pic = std::fmax(pic, r.module[m]);
  }
  EXPECT_LT(bas, 0.1f * pic);
}

}  // namespace

namespace {

// rms of chi - truth over 3 <= k <= 12 on a 0.05 grid, over the truth's largest |chi| there.
float ecart_verite(const spline_resultat& r) {
  double somme = 0, plus_grand = 0;
  int n = 0;
  for (double k = 3; k <= 12 + 1e-9; k += 0.05, ++n) {
    const double v = synthetique::verite()(k);
    somme += std::pow(chi_en_k(r, static_cast<float>(k)) - v, 2);
    plus_grand = std::fmax(plus_grand, std::fabs(v));
  }
  return static_cast<float>(std::sqrt(somme / n) / plus_grand);
}

TEST_F(spline_test, OnASyntheticSpectrumChiIsFeffsOwnWithAndWithoutNoise) {
  for (double bruit : {0.0, 2e-4}) {
    std::vector<float> e, mu;
    synthetique::spectre(e, mu, bruit);
    remplir_colonnes(calcul, {e, mu}, 3);
    spline_resultat r;
    ASSERT_EQ(fond_spline(calcul, spline_defauts(calcul), r), spline_fait);
    EXPECT_LT(ecart_verite(r), 0.03f) << bruit;
    EXPECT_NEAR(r.marche, synthetique::marche, 0.02 * synthetique::marche) << bruit;
  }
}


// A step of 1 on a background that is a line in E (which the normalisation quadratic holds
// exactly) with a damped oscillation at R = 3 A: chi comes back as the oscillation, the step
// as 1, and the points and curves of the result lie where they should.
TEST_F(spline_test, AKnownBackgroundAndStepComeBackExactly) {
  auto k_de = [](float e) { return 0.5122f * std::sqrt(e); };
  auto fond = [](float k) { return 1.0f - 1e-4f * (k / 0.5122f) * (k / 0.5122f); };
  auto oscillation = [](float k) { return 0.05f * std::sin(6 * k) * std::exp(-0.02f * k * k); };
  std::vector<float> e, mu;
  for (float x = -200; x <= 900; x += 2) {
    e.push_back(x);
    const float k = k_de(std::fmax(x, 0.0f));
    mu.push_back(x < 0 ? 0.0f : fond(k) + oscillation(k));
  }
  remplir_colonnes(calcul, {e, mu}, 3);
  param_spline p = spline_defauts(calcul);
  EXPECT_FLOAT_EQ(p.kmax, k_de(900));
  EXPECT_FLOAT_EQ(p.norm2, 900);
  spline_resultat r;
  ASSERT_EQ(spline__(p, r), spline_fait);
  EXPECT_EQ(r.noeuds, 1 + static_cast<int>(std::lround(2 * 1.0 * k_de(900) / M_PI)));
  EXPECT_EQ(r.e.front(), 0.0f);
  EXPECT_EQ(r.e.back(), 900.0f);
  EXPECT_EQ(tampon.indexer(), 4);
  EXPECT_EQ(tampon.nnpt(), static_cast<int>(r.e.size()));
  EXPECT_EQ(r.e_avant.front(), -150.0f);
  EXPECT_EQ(r.e_apres.front(), 0.0f);
  ASSERT_EQ(r.k_noeud.size(), static_cast<size_t>(r.noeuds));
  // The grid of the transform: whole multiples of 0.03 from 0 to the last point's k.
  EXPECT_EQ(r.k.front(), 0.0f);
  EXPECT_NEAR(r.k[100], 3.0f, 1e-5f);
  EXPECT_LE(r.k.back(), p.kmax);
  EXPECT_EQ(r.r.size(), 205u);
  const double marche = r.marche;
  float ecart = 0;  // chi against the oscillation over 3 <= k <= 14
  for (size_t i = 0; i < r.e.size(); ++i) {
    const float k = k_de(r.e[i]);
    if (k < 3 || k > 14) continue;
    ecart = std::fmax(ecart, std::fabs(tampon.data(1, static_cast<int>(i)) - oscillation(k)));
  }
  EXPECT_LT(ecart, 1e-3f);
  EXPECT_NEAR(marche, 1, 5e-3);  // the quadratic meets the oscillation too
}

TEST_F(spline_test, WhatCannotBeComputedIsRefused) {
  gaas_au_seuil(calcul);
  const param_spline d = spline_defauts(calcul);
  auto avec = [&](auto changer) {
    param_spline p = d;
    changer(p);
    spline_resultat r;
    return fond_spline(calcul, p, r);
  };
  EXPECT_EQ(avec([](param_spline& p) { p.rbkg = 0.29f; }), spline_rbkg);
  EXPECT_EQ(avec([](param_spline& p) { p.rbkg = 3.01f; }), spline_rbkg);
  EXPECT_EQ(avec([](param_spline& p) { p.rbkg = NAN; }), spline_rbkg);
  EXPECT_EQ(avec([](param_spline& p) { p.rbkg = 3.0f; }), spline_fait);
  EXPECT_EQ(avec([](param_spline& p) { p.kw = 0; }), spline_poids);
  EXPECT_EQ(avec([](param_spline& p) { p.kw = 4; }), spline_poids);
  EXPECT_EQ(avec([](param_spline& p) { p.kmin = 10, p.kmax = 5; }), spline_k);
  EXPECT_EQ(avec([](param_spline& p) { p.kmin = -1; }), spline_k);
  EXPECT_EQ(avec([](param_spline& p) { p.kmax = 15.0f; }), spline_k);  // beyond the last point
  EXPECT_EQ(avec([](param_spline& p) { p.kmin = 14.8f; }), spline_k);  // one knot
  EXPECT_EQ(avec([](param_spline& p) { p.pre1 = -30, p.pre2 = -29; }), spline_lignes);
  EXPECT_EQ(avec([](param_spline& p) { p.norm1 = 900; }), spline_lignes);

  // Fewer points than knots: 12 points above the edge for 1 + round(2 * 3 * 15 / pi) = 30.
  std::vector<float> e, mu;
  for (float x = -200; x < 0; x += 5) e.push_back(x), mu.push_back(0);
  for (int i = 0; i < 12; ++i) e.push_back(i * 75.0f), mu.push_back(1);
  remplir_colonnes(calcul, {e, mu}, 3);
  param_spline p = spline_defauts(calcul);
  p.rbkg = 3;
  p.norm1 = 100;
  spline_resultat r;
  EXPECT_EQ(fond_spline(calcul, p, r), spline_noeuds);
  // Three points above the edge.
  e.resize(e.size() - 9), mu.resize(mu.size() - 9);
  remplir_colonnes(calcul, {e, mu}, 3);
  EXPECT_EQ(fond_spline(calcul, spline_defauts(calcul), r), spline_peu_points);
  // No step: the same absorption on both sides.
  e.clear(), mu.clear();
  for (float x = -200; x <= 800; x += 5) e.push_back(x), mu.push_back(1);
  remplir_colonnes(calcul, {e, mu}, 3);
  EXPECT_EQ(fond_spline(calcul, spline_defauts(calcul), r), spline_marche);
  // A value that is not a number between the normalisation ranges.
  for (size_t i = 0; i < e.size(); ++i) mu[i] = e[i] < 0 ? 0.0f : (i == 100 ? NAN : 1.0f);
  remplir_colonnes(calcul, {e, mu}, 3);
  param_spline q = spline_defauts(calcul);
  q.norm1 = 400;
  ASSERT_GT(e[100], 0);
  ASSERT_LT(e[100], 400);
  EXPECT_EQ(fond_spline(calcul, q, r), spline_non_fini);
  for (float& m : mu) m = 1;
  remplir_colonnes(calcul, {e, mu}, 3);
  // tampon is left alone by a refusal.
  copifichier(tampon, fichier());
  EXPECT_EQ(spline__(spline_defauts(calcul), r), spline_marche);
  EXPECT_EQ(tampon.nnpt(), 0);
}

// The block written on acceptance reads back to the very parameters, so that a series can
// replay the computation exactly.
TEST_F(spline_test, TheBlockHoldsEveryParameterAndReadsBackToTheSameFloats) {
  gaas_au_seuil(calcul);
  param_spline p = spline_defauts(calcul);
  p.rbkg = 1.1f;
  p.kw = 3;
  p.kmin = 0.35f;
  p.pre1 = -172.3f;
  p.norm1 = 151.7f;
  spline_resultat r;
  ASSERT_EQ(fond_spline(calcul, p, r), spline_fait);
  const std::vector<std::string> items = items_spline(p, r);
  ASSERT_EQ(items.size(), 20u);
  EXPECT_EQ(items[0], "Rbkg");
  EXPECT_EQ(items[2], "K_weight");
  EXPECT_EQ(items[3], "3.00");
  EXPECT_EQ(items[16], "Edge_step");
  EXPECT_EQ(items[18], "Knots");
  EXPECT_EQ(items[19], ftoc(static_cast<float>(r.noeuds), 2));
  calcul.ad_inf_lines("SPLINE BACKGROUND", {"Rbkg", "9", "K_weight", "1.00", "Kmin", "0", "Kmax",
                                            "9", "Pre1", "-1", "Pre2", "0", "Norm1", "1", "Norm2", "2"});
  calcul.ad_inf_lines(titre_spline, items);
  param_spline q;
  ASSERT_TRUE(spline_du_bloc(calcul, q));  // the last block
  EXPECT_EQ(q.rbkg, p.rbkg);
  EXPECT_EQ(q.kw, p.kw);
  EXPECT_EQ(q.kmin, p.kmin);
  EXPECT_EQ(q.kmax, p.kmax);
  EXPECT_EQ(q.pre1, p.pre1);
  EXPECT_EQ(q.pre2, p.pre2);
  EXPECT_EQ(q.norm1, p.norm1);
  EXPECT_EQ(q.norm2, p.norm2);
  spline_resultat r2;
  ASSERT_EQ(fond_spline(calcul, q, r2), spline_fait);
  EXPECT_EQ(r2.chi, r.chi);
  ASSERT_TRUE(spline_du_bloc(calcul, q, 1));
  EXPECT_EQ(q.rbkg, 9.0f);
  EXPECT_EQ(q.kw, 1);
  fichier sans;
  sans.nomf("sans");
  sans.ini_inf();
  EXPECT_FALSE(spline_du_bloc(sans, q));
}

}  // namespace
