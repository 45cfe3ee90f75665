// background_calc.cpp - the computations of the background extractions: the after-edge
// background (bass) and the pre-edge and after-edge backgrounds (bassm).
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/workspace.h"
#include "numeric/lsq.h"
#include "treatments/background.h"
#include "treatments/polynome.h"

int etendue_exafs(const fichier& f, float fin, int& ix_15, int& dimdata) {
  ix_15 = position(debut_exafs, f, 0) - 1;
  const int ixf = position(fin, f, 0) - 1;
  dimdata = ixf - ix_15 + 1;
  if (f.nnpt() <= 0 || ix_15 < 0 || !(fin > debut_exafs) || dimdata < 1) return fond_sans_resultat;
  return fond_fait;
}

namespace {

// A polynomial of degree ordre through the points of calcul at or above debut and below fin
// (coefficients a[0..ordre], a[0] the constant term); false when those points are fewer
// than its coefficients.
bool ajuster(float debut, float fin, int ordre, std::vector<float>& a) {
  const int idep = position(debut, calcul, 0);
  const int ifin = position(fin, calcul, 0);
  if (ordre < 0 || ifin - idep < ordre + 1) return false;
  std::vector<float> coef(ordre + 2, 0.0f);
  polifit_(ordre, idep, ifin, calcul.col(0), calcul.col(1), coef.data());
  a.assign(coef.begin() + 1, coef.end());
  return true;
}

bool range_valide(int ix_15, int dimdata) {
  return ix_15 >= 0 && dimdata >= 1 && ix_15 + dimdata <= calcul.nnpt() && calcul.dimen() >= 2;
}

}  // namespace

int bass(float debut, float fin, int ordre, int ix_15, int dimdata) {
  if (!range_valide(ix_15, dimdata)) return fond_sans_resultat;
  std::vector<float> b;
  if (!ajuster(debut, fin, ordre, b)) return fond_trop_peu;

  std::vector<float> e(dimdata), signal(dimdata), fond(dimdata);
  for (int i = 0; i < dimdata; ++i) {
    e[i] = calcul.data(0, ix_15 + i);
    fond[i] = horner(b.data(), ordre + 1, e[i]);
    signal[i] = calcul.data(1, ix_15 + i) - fond[i];
  }
  copifichier(tampon, calcul);
  remplacer_points(tampon, {e, signal});
  tampon.indexer(4);
  remplacer_points(ligne_bas, {e, fond});
  return fond_fait;
}

int bassm(float debut2, float fin2, int ordre2, float debut, float fin, int ordre, int ix_15,
          int dimdata) {
  if (!range_valide(ix_15, dimdata)) return fond_sans_resultat;
  std::vector<float> pa, pp;
  if (!ajuster(debut, fin, ordre, pa) || !ajuster(debut2, fin2, ordre2, pp)) return fond_trop_peu;

  std::vector<float> e(dimdata), apres(dimdata), avant(dimdata), chi(dimdata);
  float plus_grand = 0.0f;
  for (int i = 0; i < dimdata; ++i) {
    e[i] = calcul.data(0, ix_15 + i);
    apres[i] = horner(pa.data(), ordre + 1, e[i]);
    avant[i] = horner(pp.data(), ordre2 + 1, e[i]);
    plus_grand = std::max(plus_grand, std::fabs(apres[i]));
  }
  // The edge step A - P divides the signal: where it vanishes against the size of A the
  // quotient would be infinite or meaningless, and the whole result is refused.
  for (int i = 0; i < dimdata; ++i) {
    const float marche = apres[i] - avant[i];
    if (!(std::fabs(marche) > 1e-6f * plus_grand)) return fond_egaux;
    chi[i] = (calcul.data(1, ix_15 + i) - avant[i]) / marche - 1.0f;
  }
  copifichier(tampon, calcul);
  remplacer_points(tampon, {e, chi});
  tampon.indexer(4);
  remplacer_points(l_bas1, {e, avant});
  remplacer_points(ligne_bas2, {e, apres});
  return fond_fait;
}
