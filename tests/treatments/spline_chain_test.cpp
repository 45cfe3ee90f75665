// The spline background in the whole chain, against the polynomial backgrounds: a synthetic
// spectrum made of FEFF 8.5's own chi(k) of the GaAs first shell (synthetic_spectrum.h)
// extracted by each background, put on the transform's k grid, then fitted by tavro with the
// phase and amplitude meldor computes from FEFF's path file of the same shell. The truth is
// what the same chain gives for the true chi (R = 2.4480 A against FEFF's 2.4479, N = 3.98:
// the tables and the fit range alone).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "../fitter/json_lecture.h"
#include "../fitter/lancer.h"
#include "fourier/tf.h"
#include "synthetic_spectrum.h"
#include "treatments/background.h"
#include "treatments/spline.h"
#include "workspace_fixture.h"

namespace {

using spline_chain_test = workspace_test;

// What tavro gives for the first shell.
struct couche {
  double n = NAN, r = NAN, s2 = NAN;  // N, distance (A), sigma^2 (A^2)
  double sigma_r = NAN;               // the standard uncertainty of the distance
};

// tavro's first shell for the chi(E) in tampon: tampon to k on the 0.03 grid (the transform
// screen's regridding), written as an .exk, fitted with N, R and sigma^2 free (E0 fixed at 0,
// no mean-free-path loss beyond FEFF's own amplitude). calcul is left holding the .exk.
couche tavro(const dossier_temp& d, const std::string& nom) {
  couche c;
  copifichier(calcul, tampon);
  if (mis_pas_ct(pas_tf, 1) <= 0) return c;
  if (write_data_file((d / (nom + ".exk")).string(), calcul) != write_result::ok) return c;
  const std::string p = "directory \nin_file " + nom + ".exk\nphase1 p1.pha\namplitude1 p1.amp\n"
                        "out_file " + nom + ".fit\nl123 100000\nn1 4\nd1 2.45\ns1 0.004\n"
                        "e1 0\nfe1 1\n";
  ecrire_fichier(d / (nom + ".inp"), p);
  const execution r = lancer(TAVRO_BIN, {nom + ".inp", "--json", nom + ".json"}, d.chemin());
  json_value j;
  if (r.statut != 0 || !parse_json(lire_fichier(d / (nom + ".json")), j)) return c;
  const json_value& s = j["results"]["shells"][0];
  c.n = s["N"].num, c.r = s["R"].num, c.s2 = s["sigma2"].num;
  c.sigma_r = j["results"]["uncertainties"][0]["R"].num;
  return c;
}

TEST_F(spline_chain_test, TheSplineGivesTheTrueShellAtLeastAsWellAsTheBestPolynomial) {
  dossier_temp d;
  const execution m = lancer(MELDOR_BIN, {"--path", std::string(FIXTURE_DIR) + "/feff85/feff0001.dat", "p1"},
                             d.chemin());
  ASSERT_EQ(m.statut, 0) << m.erreur;
  for (double bruit : {0.0, 2e-4}) {
    std::vector<float> e, mu, chi;
    synthetique::spectre(e, mu, bruit);
    fichier spectre;
    remplir_colonnes(spectre, {e, mu}, 3);

    for (float x : e) chi.push_back(x > 0 ? static_cast<float>(synthetique::verite()(synthetique::k_de(x))) : 0);
    remplir_colonnes(tampon, {e, chi}, 4);
    const couche verite = tavro(d, "truth");
    ASSERT_NEAR(verite.r, synthetique::r_feff, 1e-3);

    copifichier(calcul, spectre);
    spline_resultat res;
    ASSERT_EQ(spline__(spline_defauts(calcul), res), spline_fait);
    const couche spline = tavro(d, "spline");
    ASSERT_TRUE(std::isfinite(spline.r) && spline.sigma_r > 0);

    // The polynomial backgrounds: a pre-edge line, and an after-edge polynomial of degree 2
    // to 6 from 15 to 150 eV up to the last point; for each parameter the best of them.
    double ecart_r = INFINITY, ecart_n = INFINITY, ecart_s2 = INFINITY;
    for (int ordre = 2; ordre <= 6; ++ordre)
      for (float debut : {15.0f, 30.0f, 50.0f, 80.0f, 120.0f, 150.0f}) {
        copifichier(calcul, spectre);
        const float fin = e.back() + 1;
        int ix_15 = 0, dimdata = 0;
        ASSERT_EQ(etendue_exafs(calcul, fin, ix_15, dimdata), fond_fait);
        ASSERT_EQ(bassm(-200, -30, 1, debut, fin, ordre, ix_15, dimdata), fond_fait);
        const couche c = tavro(d, "poly");
        if (!std::isfinite(c.r)) continue;
        ecart_r = std::fmin(ecart_r, std::fabs(c.r - verite.r));
        ecart_n = std::fmin(ecart_n, std::fabs(c.n - verite.n));
        ecart_s2 = std::fmin(ecart_s2, std::fabs(c.s2 - verite.s2));
      }
    ASSERT_TRUE(std::isfinite(ecart_r));
    // The distance: within the fit's own standard uncertainty of the truth, and so at least
    // as close as the best polynomial's to within that uncertainty (closer than it the
    // chain cannot rank two backgrounds: the noise alone moves the distance by 1e-4 A).
    EXPECT_LE(std::fabs(spline.r - verite.r), spline.sigma_r) << "noise " << bruit;
    EXPECT_LE(std::fabs(spline.r - verite.r), ecart_r + spline.sigma_r) << "noise " << bruit;
    // The amplitude, where the backgrounds differ: N and sigma^2 closer to the truth than
    // those of every polynomial background.
    EXPECT_LT(std::fabs(spline.n - verite.n), ecart_n) << "noise " << bruit;
    EXPECT_LT(std::fabs(spline.s2 - verite.s2), ecart_s2) << "noise " << bruit;
  }
}

}  // namespace
