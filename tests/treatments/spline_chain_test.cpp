// The spline background in the whole chain, against the polynomial backgrounds: a synthetic
// spectrum made of FEFF 8.5's own chi(k) of the GaAs first shell (synthetic_spectrum.h)
// extracted by each background, put on the transform's k grid, then fitted by tavro with the
// phase and amplitude meldor computes from FEFF's path file of the same shell. The truth is
// the distance the same chain gives for the true chi (2.4480 A, against FEFF's 2.4479: the
// tables and the fit range alone): the spline's distance must lie at least as close to it as
// that of the best of the polynomial backgrounds.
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

// tavro's first-shell distance for the chi(E) in tampon: tampon to k on the 0.03 grid (the
// transform screen's regridding), written as an .exk, fitted with N, R and sigma^2 free (E0
// fixed at 0, no mean-free-path loss beyond FEFF's own amplitude).
double distance_tavro(const dossier_temp& d, const std::string& nom) {
  copifichier(calcul, tampon);
  if (mis_pas_ct(pas_tf, 1) <= 0) return NAN;
  if (write_data_file((d / (nom + ".exk")).string(), calcul) != write_result::ok) return NAN;
  const std::string p = "directory \nin_file " + nom + ".exk\nphase1 p1.pha\namplitude1 p1.amp\n"
                        "out_file " + nom + ".fit\nl123 100000\nn1 4\nd1 2.45\ns1 0.004\n"
                        "e1 0\nfe1 1\n";
  ecrire_fichier(d / (nom + ".inp"), p);
  const execution r = lancer(TAVRO_BIN, {nom + ".inp", "--json", nom + ".json"}, d.chemin());
  json_value j;
  if (r.statut != 0 || !parse_json(lire_fichier(d / (nom + ".json")), j)) return NAN;
  return j["results"]["shells"][0]["R"].num;
}

TEST_F(spline_chain_test, TheSplineGivesTheDistanceAtLeastAsCloseAsTheBestPolynomial) {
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
    const double verite = distance_tavro(d, "truth");
    ASSERT_NEAR(verite, synthetique::r_feff, 1e-3);

    copifichier(calcul, spectre);
    spline_resultat res;
    ASSERT_EQ(spline__(spline_defauts(calcul), res), spline_fait);
    const double ecart_spline = std::fabs(distance_tavro(d, "spline") - verite);

    // The polynomial backgrounds: a pre-edge line, and an after-edge polynomial of degree 2
    // to 6 from 15 to 150 eV up to the last point; the best is the one whose distance comes
    // closest to the truth.
    double meilleur = INFINITY;
    for (int ordre = 2; ordre <= 6; ++ordre)
      for (float debut : {15.0f, 30.0f, 50.0f, 80.0f, 120.0f, 150.0f}) {
        copifichier(calcul, spectre);
        const float fin = e.back() + 1;
        int ix_15 = 0, dimdata = 0;
        ASSERT_EQ(etendue_exafs(calcul, fin, ix_15, dimdata), fond_fait);
        ASSERT_EQ(bassm(-200, -30, 1, debut, fin, ordre, ix_15, dimdata), fond_fait);
        const double r = distance_tavro(d, "poly");
        if (std::isfinite(r)) meilleur = std::fmin(meilleur, std::fabs(r - verite));
      }
    ASSERT_TRUE(std::isfinite(meilleur));
    EXPECT_LE(ecart_spline, meilleur) << "noise " << bruit;
    EXPECT_LT(ecart_spline, 2e-4) << "noise " << bruit;
  }
}

}  // namespace
