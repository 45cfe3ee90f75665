// tf_calc.cpp - the computations of the Fourier transform screen on the workspace's
// spectra (the grid, the windows and the transform are numeric/transform.cpp's).
#include "fourier/tf.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/workspace.h"

// Takes a spectrum from energy or k to its R-space transform and the curves drawn from it. One
// step regrids calcul in place; a separate one transforms it into tampon, then derives
// modul_negativ and partimag from tampon's columns. Results are built in temporary row tables, and
// a refusal returns before the destination is written.
const char* const noms_mode[2] = {"One k weight", "k1,k2 et k3"};

int mis_pas_ct(float pas, int ek) {
  const int npt = calcul.nnpt();
  if (npt < 2 || calcul.dimen() < 2) return 0;
  std::vector<float> kx, ky;
  const int kept = regrille_k(calcul.col(0), calcul.col(1), npt, pas, ek != 0, kx, ky);
  // Both 0 and -1 leave here, while only kx and ky have been filled, so calcul keeps its old
  // points.
  if (kept <= 0) return kept;
  float** rows = matriz(2, kept);
  std::copy(kx.begin(), kx.end(), rows[0]);
  std::copy(ky.begin(), ky.end(), rows[1]);
  calcul.data(rows, 2, kept);
  free_matriz(rows);
  calcul.indexer(5);
  return kept;
}

refus_tf transformee(const fichier& src, const fenetre_tf& f, float pas, int n, fichier& dest) {
  if (src.dimen() < 2) return refus_tf::ordre;
  resultat_tf t;
  const refus_tf r = transforme_k(src.col(0), src.col(1), src.nnpt(), f, pas, n, t);
  if (r != refus_tf::aucun) return r;
  float** rows = matriz(4, lignes_tf);
  std::copy(t.r.begin(), t.r.end(), rows[0]);
  std::copy(t.module.begin(), t.module.end(), rows[1]);
  std::copy(t.re.begin(), t.re.end(), rows[2]);
  std::copy(t.im.begin(), t.im.end(), rows[3]);
  copifichier(dest, src);
  dest.data(rows, 4, lignes_tf);
  free_matriz(rows);
  // Powers 1 to 3 give types 6 to 8, the range est_transformee accepts. It follows copifichier so
  // that the copy from src cannot undo it.
  dest.indexer(n + 5);
  return refus_tf::aucun;
}

refus_tf tf__(const fenetre_tf& f, float pas, int n) {
  const refus_tf r = transformee(calcul, f, pas, n, tampon);
  if (r != refus_tf::aucun) return r;
  float** rows = matriz(2, lignes_tf);
  for (int m = 0; m < lignes_tf; ++m) {
    rows[0][m] = tampon.data(0, m);
    rows[1][m] = -tampon.data(1, m);
  }
  copifichier(modul_negativ, tampon);
  modul_negativ.data(rows, 2, lignes_tf);
  // The R column in rows[0] still stands from the first curve; only the second row is refilled,
  // now with Im F.
  for (int m = 0; m < lignes_tf; ++m) rows[1][m] = tampon.data(3, m);
  copifichier(partimag, tampon);
  partimag.data(rows, 2, lignes_tf);
  partimag.nomf("imagin");
  free_matriz(rows);
  return refus_tf::aucun;
}

bool est_transformee(const fichier& f) {
  return f.indexer() >= 6 && f.indexer() <= 8 && f.dimen() >= 4 && f.nnpt() > 0;
}
