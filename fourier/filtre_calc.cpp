// filtre_calc.cpp - the computation of the Fourier filter.
#include "fourier/filtre.h"

#include <algorithm>
#include <vector>

#include "core/workspace.h"
#include "fourier/tf.h"
#include "fourier/tfi.h"
#include "numeric/fft.h"

// Rebuilds the full spectrum from the rows of calcul in four1's layout, counted from 1, clears the
// band together with its mirror so that the rest keeps its conjugate symmetry, and has vers_k turn
// the inverse into tampon.
int filtre(float pas, float x1, float x2) {
  const int n = calcul.indexer() - 5;
  const int npt = std::min(calcul.nnpt(), points_tf / 2);
  int h = 0, h2 = 0;
  if (n < 1 || n > 3 || npt < 1 || calcul.dimen() < 4 || !plage_k(calcul, pas, h, h2)) return 0;
  std::vector<float> a(2 * points_tf + 1, 0.0f);
  a[1] = calcul.data(2, 0);
  a[2] = calcul.data(3, 0);
  for (int m = 1; m < npt; ++m) {
    a[2 * m + 1] = a[2 * (points_tf - m) + 1] = calcul.data(2, m);
    a[2 * m + 2] = calcul.data(3, m);
    a[2 * (points_tf - m) + 2] = -calcul.data(3, m);
  }
  const int i1 = position(x1, calcul, 0);
  const int i2 = std::min(position(x2, calcul, 0), npt - 1);
  for (int m = i1; m <= i2; ++m) {
    a[2 * m + 1] = a[2 * m + 2] = 0;
    // Row 0 has no mirror: with 2048 points it would write elements 4097 and 4098, past the last
    // index, 4096.
    if (m >= 1) a[2 * (points_tf - m) + 1] = a[2 * (points_tf - m) + 2] = 0;
  }
  four1(a.data(), points_tf, -1);
  return vers_k(a, calcul, pas, n, h, h2, 5, tampon) ? 1 : 0;
}
