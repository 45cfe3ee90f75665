// smoothing_calc.cpp - one zone smoothed (the computation of the smoothing screen).
#include "treatments/smoothing.h"

#include <algorithm>
#include <vector>

#include "core/workspace.h"
#include "numeric/fft.h"

int lissage(int ordre, int numpas, float xdepart, float xfin) {
  copifichier(tampon, calcul);
  const int npt = tampon.nnpt();
  if (npt <= 0 || tampon.dimen() < 1) return 0;
  const int r = tampon.dimen() - 1;
  // Points beyond the last abscissa are not in the table: the last point brackets them.
  const int a = std::min(position(xdepart, calcul, 0), npt - 1);
  const int b = std::min(position(xfin, calcul, 0), npt - 1);
  const int n = b - a;
  if (n < 2) return 0;
  std::vector<float> y(static_cast<std::size_t>(smooft_room(n, static_cast<float>(ordre))) + 1);
  for (int i = 0; i <= n; ++i) y[i] = calcul.data(r, a + i);
  for (int k = 0; k < numpas; ++k) smooft(y.data(), n, static_cast<float>(ordre));
  for (int i = 1; i < n; ++i) tampon.ldata(r, a + i, y[i]);
  float** rows = tampon.data();
  tampon.data(rows, tampon.dimen(), npt);  // extremes recomputed
  return 1;
}
