// limit_calc.cpp - the limited copy of a spectrum (the computation of the limit screen).
#include "treatments/limit.h"

#include <algorithm>

#include "core/workspace.h"

int limiter(const fichier& arg, float xi, float xf) {
  copifichier(tampon, arg);
  const int npt = arg.nnpt();
  const int dim = arg.dimen();
  if (npt <= 0 || dim <= 0) return 0;

  // position() gives the 1-based bracketing index j (the number of abscissas below the
  // value); j - 1 is then the 0-based index of the last point strictly below it.
  int debut = position(xi, arg, 0) - 1;
  int fin = position(xf, arg, 0) - 1;
  if (debut < 0) debut = 0;
  if (fin < 0) fin = npt - 1;
  debut = std::min(debut, npt - 1);
  fin = std::min(fin, npt - 1);
  if (debut > fin) std::swap(debut, fin);  // a decreasing abscissa column

  const int kept = fin - debut + 1;
  float** rows = matriz(dim, kept);
  for (int c = 0; c < dim; ++c)
    for (int p = 0; p < kept; ++p) rows[c][p] = arg.data(c, debut + p);
  tampon.data(rows, dim, kept);
  free_matriz(rows);
  return kept;
}
