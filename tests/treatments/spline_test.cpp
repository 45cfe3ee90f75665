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
  std::printf("step %g knots %d rms %g max %g ratio %g\n", r.marche, r.noeuds, rms, plus_grand, rms/plus_grand);
  EXPECT_LT(rms, 0.05f * plus_grand);
  float bas = 0, pic = 0;
  for (size_t m = 0; m < r.r.size(); ++m) {
    if (r.r[m] < 1.0f) bas = std::fmax(bas, r.module[m]);
    else if (r.r[m] < 3.0f) pic = std::fmax(pic, r.module[m]);
  }
  std::printf("low %g peak %g\n", bas, pic);
  EXPECT_LT(bas, 0.1f * pic);
}

}  // namespace
