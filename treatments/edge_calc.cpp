// edge_calc.cpp - the derivative and the shift of the edge screen.
#include "treatments/edge.h"

#include <cmath>

#include "core/workspace.h"

namespace {
// A difference of abscissas too small to divide by counts as 0.001.
float pas(float d) { return std::fabs(d) < 0.001f ? 0.001f : d; }
}  // namespace

void copiderive(fichier& destination, const fichier& source) {
  copifichier(destination, source);
  const int n = source.nnpt();
  // With fewer than two rows there are no ordinates to differentiate, so the plain copy stands and
  // only its name changes.
  if (n <= 0 || source.dimen() < 2) {
    destination.nomf("Deriv.");
    return;
  }
  float** rows = matriz(2, n);
  const float* x = source.col(0);
  const float* y = source.col(1);
  for (int i = 0; i < n; ++i) rows[0][i] = x[i];
  if (n == 1) {
    rows[1][0] = 0;
  } else {
    // Inner points average the slopes on either side: x = 0, 1, 3 and y = 0, 2, 4 give slopes 2
    // and 1, hence 1.5 in the middle, with 2 and 1 at the ends. Two points skip this loop and both
    // get the single slope.
    for (int i = 1; i + 1 < n; ++i)
      rows[1][i] = ((y[i] - y[i - 1]) / pas(x[i] - x[i - 1]) +
                    (y[i + 1] - y[i]) / pas(x[i + 1] - x[i])) /
                   2;
    rows[1][0] = (y[1] - y[0]) / pas(x[1] - x[0]);
    rows[1][n - 1] = (y[n - 1] - y[n - 2]) / pas(x[n - 1] - x[n - 2]);
  }
  destination.data(rows, 2, n);
  free_matriz(rows);
  destination.nomf("Deriv.");
}

// Builds a full new table and hands it back through data(), leaving an empty spectrum alone. With
// e0 = 100, abscissa 130 becomes 30 and abscissa 90 becomes -10.
void decaler(fichier& arg, float e0) {
  const int n = arg.nnpt();
  const int dim = arg.dimen();
  if (n <= 0 || dim <= 0) return;
  float** rows = matriz(dim, n);
  for (int c = 0; c < dim; ++c)
    for (int p = 0; p < n; ++p) rows[c][p] = c == 0 ? arg.data(0, p) - e0 : arg.data(c, p);
  arg.data(rows, dim, n);
  free_matriz(rows);
}
