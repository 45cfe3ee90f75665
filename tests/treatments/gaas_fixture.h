// gaas_fixture.h - the measured GaAs spectrum as ornik reads it in mode 5: energy and
// ln(I0 / I) of the three-column file.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "core/fichier.h"
#include "workspace_fixture.h"

// Fills f with the GaAs absorption of the fixture (type index 3, ".abs").
inline void remplir_gaas(fichier& f) {
  done t;
  std::string err;
  ASSERT_EQ(read_data_file(std::string(FIXTURE_DIR) + "/gaas/gaas.dat", 3, t, err), 1) << err;
  std::vector<float> x, y;
  for (int p = 0; p < t.nnpt(); ++p) {
    x.push_back(t.data(0, p));
    y.push_back(std::log(t.data(1, p) / t.data(2, p)));
  }
  remplir_colonnes(f, {x, y}, 3);
}
