// workspace_fixture.h - a run's workspace in a fresh start directory, and small spectra.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/workspace.h"
#include "tests/support/workspace_fixture.h"

// Fills f with the columns given (column 0 the abscissa), of type index and object name
// kept as they are.
inline void remplir_colonnes(fichier& f, const std::vector<std::vector<float>>& cols,
                             int index) {
  const int dim = static_cast<int>(cols.size());
  const int npt = static_cast<int>(cols[0].size());
  float** m = matriz(dim, npt);
  for (int c = 0; c < dim; ++c)
    for (int p = 0; p < npt; ++p) m[c][p] = cols[c][p];
  f.data(m, dim, npt);
  free_matriz(m);
  f.indexer(index);
}

// Column c of f as a vector.
inline std::vector<float> colonne(const fichier& f, int c) {
  std::vector<float> v;
  for (int p = 0; p < f.nnpt(); ++p) v.push_back(f.data(c, p));
  return v;
}

// Every test starts a run in its own start directory, with an empty history for calcul.
class workspace_test : public fresh_workspace {
protected:
  void SetUp() override {
    fresh_workspace::SetUp();
    calcul.ini_inf();
  }
};
