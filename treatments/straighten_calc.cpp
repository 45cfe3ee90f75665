// straighten_calc.cpp - the cubic fit shared with the two-section baseline, and the
// straightening itself.
#include <algorithm>
#include <vector>

#include "core/workspace.h"
#include "numeric/lsq.h"
#include "treatments/polynome.h"
#include "treatments/straighten.h"

// Fits the free coefficients by handing fitpoly 1-based copies of the chosen points; redres
// gathers those points with ajouter_intervalle beforehand and passes the same shift on to
// soustraire_cubique.
bool ajuster_cubique(const std::vector<int>& indices, float decalage, float a[4],
                     const int lista_[4]) {
  int lista[5] = {0, 0, 0, 0, 0};
  int mfit = 0;
  // Packs the 1-based numbers of the free coefficients at the front: flags {0, 1, 0, 0} give mfit
  // = 3 and lista = {0, 1, 3, 4, 0}.
  for (int k = 0; k < 4; ++k)
    if (lista_[k] == 0) lista[++mfit] = k + 1;
  if (mfit == 0) return true;

  // Repeated abscissas, including an index appended twice, add no constraint on the cubic, so only
  // distinct ones are counted against mfit.
  std::vector<float> distinctes;
  for (int i : indices) distinctes.push_back(calcul.data(0, i));
  std::sort(distinctes.begin(), distinctes.end());
  distinctes.erase(std::unique(distinctes.begin(), distinctes.end()), distinctes.end());
  if (static_cast<int>(distinctes.size()) < mfit) return false;

  const int npt = static_cast<int>(indices.size());
  std::vector<float> x(npt + 1, 0.0f), y(npt + 1, 0.0f), sig(npt + 1, 0.01f);
  for (int p = 0; p < npt; ++p) {
    x[p + 1] = calcul.data(0, indices[p]) - decalage;
    y[p + 1] = calcul.data(1, indices[p]);
  }
  float coef[5] = {0, a[0], a[1], a[2], a[3]};
  fitpoly(npt, 4, x.data(), y.data(), sig.data(), mfit, lista, coef);
  for (int k = 0; k < 4; ++k) a[k] = coef[k + 1];
  return true;
}

void ajouter_intervalle(std::vector<int>& indices, float debut, float fin) {
  const int npt = calcul.nnpt();
  // A bound above the last abscissa is brought back to the last point. calcul must hold a point,
  // or index -1 would be appended.
  int i_s = std::min(position(debut, calcul, 0), npt - 1);
  int i_e = std::min(position(fin, calcul, 0), npt - 1);
  if (i_s > i_e) std::swap(i_s, i_e);
  for (int i = i_s; i <= i_e; ++i) indices.push_back(i);
}

void soustraire_cubique(const float a[4], float decalage, float ajout, const std::vector<int>& trace) {
  copifichier(tampon, calcul);
  for (int i = 0; i < calcul.nnpt(); ++i)
    tampon.ldata(1, i, calcul.data(1, i) + ajout - horner(a, 4, calcul.data(0, i) - decalage));
  tampon.data(tampon.data(), tampon.dimen(), tampon.nnpt());  // extremes
  std::vector<float> x, p;
  for (int i : trace) {
    x.push_back(calcul.data(0, i));
    p.push_back(horner(a, 4, calcul.data(0, i) - decalage));
  }
  remplacer_points(ligne_b, {x, p});
}

int redres(float debut, float fin, float yfix, float a[4], const int lista_[4]) {
  if (calcul.nnpt() <= 0 || calcul.dimen() < 2) return 0;
  std::vector<int> indices;
  ajouter_intervalle(indices, debut, fin);
  // The coefficients only have meaning with this shift, so fit and subtraction must share it.
  const float x_max = calcul.maxi(0);
  // Refusing here leaves tampon and ligne_b untouched; with all four coefficients held, the given
  // cubic is still subtracted.
  if (!ajuster_cubique(indices, x_max, a, lista_)) return 0;
  soustraire_cubique(a, x_max, yfix, indices);
  return 1;
}
