// normalisation_calc.cpp - the interpolation, the normalised copy and the guide cubic of the
// normalisation screen.
#include "treatments/normalisation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "core/workspace.h"
#include "numeric/lsq.h"
#include "numeric/nr.h"

float interpol(int numpt, float x, const fichier& arg) {
  const int npt = arg.nnpt();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  if (npt <= 0 || arg.dimen() < 2 || numpt < 1) return nan;
  // A table shorter than the window lowers the degree: 3 points give a parabola. It also keeps npt
  // - numpt at 0 or above, which clamp needs as its upper bound.
  numpt = std::min(numpt, npt);
  const int j = position(x, arg, 0);
  // With 10 points, numpt 4 and j = 5, the window is indices 3 to 6, two points on each side of x.
  // With j = 10 the start 8 is pulled back to 6, so the last four points serve.
  const int debut = std::clamp(j - 2, 0, npt - numpt);
  // One extra element, because polint counts from 1; index 0 stays unused.
  std::vector<float> xa(static_cast<std::size_t>(numpt) + 1), ya(xa.size());
  for (int i = 1; i <= numpt; ++i) {
    xa[i] = arg.data(0, debut + i - 1);
    ya[i] = arg.data(1, debut + i - 1);
  }
  // polint ends the program on two equal abscissas: refused here instead.
  for (int i = 1; i <= numpt; ++i)
    for (int k = i + 1; k <= numpt; ++k)
      if (xa[i] == xa[k]) return nan;
  float y = 0, dy = 0;
  polint(xa.data(), ya.data(), numpt, x, &y, &dy);
  return y;
}

normalisation_refus normalisation(float poszero, float posun) {
  copifichier(tampon, calcul);
  const float y0 = interpol(4, poszero, calcul), y1 = interpol(4, posun, calcul);
  if (std::isnan(y0) || std::isnan(y1)) return normalisation_refus::abscisses_egales;
  if (!std::isfinite(y0) || !std::isfinite(y1)) return normalisation_refus::non_fini;
  const float delta = y1 - y0;
  // The test is relative to the larger ordinate: near 2, a difference below 2e-6 is refused. Two
  // zeros need the separate delta == 0 test, since 0 < 0 is false.
  if (delta == 0 || std::fabs(delta) < 1e-6f * std::max(std::fabs(y0), std::fabs(y1)))
    return normalisation_refus::valeurs_egales;
  const int npt = calcul.nnpt(), dim = calcul.dimen();
  float** rows = matriz(dim, npt);
  for (int c = 0; c < dim; ++c)
    for (int p = 0; p < npt; ++p) {
      // With y0 = 2 and y1 = 6, an ordinate of 5 becomes 3 / 4 = 0.75.
      rows[c][p] = c == 1 ? (calcul.data(1, p) - y0) / delta : calcul.data(c, p);
      // Only a value that the division made non-finite is refused; one already non-finite in
      // calcul is carried over.
      if (!std::isfinite(rows[c][p]) && std::isfinite(calcul.data(c, p))) {
        free_matriz(rows);
        return normalisation_refus::non_fini;
      }
    }
  tampon.data(rows, dim, npt);
  free_matriz(rows);
  return normalisation_refus::aucun;
}

int look_for_1(float debut, float fin, float a[4], const int lista_[4]) {
  copifichier(tampon, calcul);
  const int npt = calcul.nnpt();
  if (npt <= 0 || calcul.dimen() < 2) return 0;
  if (debut > fin) std::swap(debut, fin);
  const float* x = calcul.col(0);
  const float* y = calcul.col(1);
  int idebut = 0, ifin = 0;
  // locate counts from 1, hence x - 1. Its 1-based index of the last point below the value is also
  // the 0-based index of the next point: for abscissas 1, 2, 3, 4 and debut 2.5 it gives 2, and
  // x[2] is 3.
  locate(x - 1, npt, debut, &idebut);
  locate(x - 1, npt, fin, &ifin);
  // A value beyond the table yields npt, which is no valid 0-based index. Bounding ifin below by
  // idebut keeps at least one point in the range.
  idebut = std::clamp(idebut, 0, npt - 1);
  ifin = std::clamp(ifin, idebut, npt - 1);
  const int dimt = ifin - idebut + 1;

  int lista[5] = {0, 0, 0, 0, 0};
  int mfit = 0;
  // Collects the 1-based numbers of the free coefficients: flags 1, 0, 0, 0 give 2, 3, 4 and mfit
  // = 3.
  for (int i = 0; i < 4; ++i)
    if (lista_[i] == 0) lista[++mfit] = i + 1;
  if (dimt < mfit) return 0;
  // With every coefficient held there is nothing to solve, and the given cubic is tabulated as it
  // is.
  if (mfit > 0) {
    std::vector<float> sig(static_cast<std::size_t>(dimt) + 1, 0.01f);
    float coef[5] = {0, a[0], a[1], a[2], a[3]};
    fitpoly(dimt, 4, x + idebut - 1, y + idebut - 1, sig.data(), mfit, lista, coef);
    for (int i = 0; i < 4; ++i) a[i] = coef[i + 1];
  }
  float** rows = matriz(2, dimt);
  for (int p = 0; p < dimt; ++p) {
    const float xp = x[idebut + p];
    rows[0][p] = xp;
    rows[1][p] = ((a[3] * xp + a[2]) * xp + a[1]) * xp + a[0];
    if (!std::isfinite(rows[1][p])) {  // a fit that could not be solved draws nothing
      free_matriz(rows);
      return 0;
    }
  }
  // The copy comes after the last check, so a failure leaves ligne_b alone; its points are then
  // replaced by the cubic's.
  copifichier(ligne_b, calcul);
  ligne_b.data(rows, 2, dimt);
  free_matriz(rows);
  return 1;
}

bool plage_redressee(const fichier& f, float& debut, float& fin) {
  std::string s, e;
  // Blocks are numbered from 1 and "*" marks a missing value, so the loop leaves the last complete
  // pair before the first gap in s and e.
  for (int fois = 1;; ++fois) {
    std::string s1 = f.get_inf("STRAIGHTEN", 1, fois), e1 = f.get_inf("STRAIGHTEN", 2, fois);
    if (s1 == "*" || e1 == "*") break;
    s = s1;
    e = e1;
  }
  if (s.empty()) return false;
  char* fin_s = nullptr;
  char* fin_e = nullptr;
  const float vs = std::strtof(s.c_str(), &fin_s), ve = std::strtof(e.c_str(), &fin_e);
  // strtof leaves its end pointer at the start when it converts nothing. Text after a number is
  // accepted, and the caller's variables are written only once both values have passed.
  if (fin_s == s.c_str() || fin_e == e.c_str() || !std::isfinite(vs) || !std::isfinite(ve))
    return false;
  debut = vs;
  fin = ve;
  return true;
}
