// polynome.h - the polynomial pieces the background and straightening computations share.
//
// Index
//   horner           value of a polynomial from its coefficients, highest first
//   remplacer_points a spectrum's values replaced by a table built column by column
#pragma once

#include <vector>

#include "core/fichier.h"

// a[0] + a[1] x + ... + a[n-1] x^(n-1), by Horner's scheme from the highest coefficient down.
inline float horner(const float* a, int n, float x) {
  float v = 0.0f;
  for (int k = n - 1; k >= 0; --k) v = v * x + a[k];
  return v;
}

// f's values become the columns given (all of the same length).
inline void remplacer_points(fichier& f, const std::vector<std::vector<float>>& cols) {
  const int dim = static_cast<int>(cols.size());
  const int npt = dim > 0 ? static_cast<int>(cols[0].size()) : 0;
  float** m = matriz(dim > 0 ? dim : 1, npt > 0 ? npt : 1);
  for (int c = 0; c < dim; ++c)
    for (int p = 0; p < npt; ++p) m[c][p] = cols[c][p];
  f.data(m, dim, npt);
  free_matriz(m);
}
