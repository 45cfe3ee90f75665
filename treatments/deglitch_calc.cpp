// deglitch_calc.cpp - the bridged copy of a spectrum (the computation of the deglitching
// screen).
#include "treatments/deglitch.h"

#include <algorithm>
#include <cmath>

#include "core/workspace.h"

int deglitch(float xdepart, float xfin) {
  copifichier(tampon, calcul);
  const int npt = tampon.nnpt();
  if (npt <= 0 || tampon.dimen() < 1 || xfin == xdepart) return 0;
  const int r = tampon.dimen() - 1;
  const int a = std::min(position(xdepart, calcul, 0), npt - 1);
  const int b = std::min(position(xfin, calcul, 0), npt - 1);
  if (b <= a) return 0;
  const float ya = calcul.data(r, a), yb = calcul.data(r, b);
  const float m = (yb - ya) / (xfin - xdepart);
  if (!std::isfinite(m)) return 0;  // ends too close together for a slope
  for (int i = a; i < b; ++i) tampon.ldata(r, i, ya + (calcul.data(0, i) - xdepart) * m);
  tampon.data(tampon.data(), tampon.dimen(), npt);  // extremes recomputed
  return b - a;
}
