// calibration_calc.cpp - the fit and the table of the energy calibration, and the
// conversion of pixel abscissas through a table.
#include "treatments/calibration.h"

#include <cmath>
#include <set>
#include <vector>

#include "core/workspace.h"
#include "numeric/lsq.h"

// Marked points become a pixel-to-energy table here, and that table then replaces the abscissas of
// a pixel spectrum. The fit is tabulated in a scratch matrix and checked before energie is
// touched. The conversion likewise tests each abscissa before building new rows, so both refuse
// without leaving a half-changed spectrum.
calibration_refus pcalibra(int ordre, int npt, const float xpix[], const float xene[],
                           float& chi2) {
  if (ordre < 0 || npt <= 0) return calibration_refus::trop_peu;
  // Repeated pixels add no condition on the polynomial: pixels 10, 10, 20 count as two, too few
  // for degree 2.
  const std::set<float> distincts(xpix, xpix + npt);
  if (static_cast<int>(distincts.size()) < ordre + 1) return calibration_refus::trop_peu;

  std::vector<float> a(static_cast<std::size_t>(ordre) + 2, 0.0f);
  const float chisq = polifit_(ordre, 0, npt, xpix, xene, a.data());

  const int n = n_pix;
  if (n <= 0) return calibration_refus::non_croissante;
  float** rows = matriz(2, n);
  bool croissante = true;
  for (int m = 0; m < n && croissante; ++m) {
    // Horner's scheme from the highest power down; the constant term is a[1], so degree 1 gives
    // a[1] + m * a[2].
    double e = 0;
    for (int j = 0; j <= ordre; ++j) e = a[ordre + 1 - j] + m * e;
    rows[0][m] = static_cast<float>(e);
    rows[1][m] = static_cast<float>(m);
    croissante = std::isfinite(rows[0][m]) && (m == 0 || rows[0][m] > rows[0][m - 1]);
  }
  if (!croissante || n < 2) {
    free_matriz(rows);
    return calibration_refus::non_croissante;
  }
  copifichier(energie, calcul);
  energie.data(rows, 2, n);
  energie.indexer(14);
  free_matriz(rows);
  chi2 = chisq / static_cast<float>(npt);
  return calibration_refus::aucun;
}

int convertir_pixels(fichier& arg, const fichier& table) {
  const int n = arg.nnpt();
  const int taille = table.nnpt();
  if (n <= 0 || taille <= 0 || arg.dimen() < 2 || table.dimen() < 1) return 0;
  for (int i = 0; i < n; ++i) {
    // The sign is tested before truncation because -0.5 would truncate to pixel 0. With 1024
    // points, 1023.9 reads pixel 1023 and 1024 is refused.
    const float x = arg.data(0, i);
    if (!std::isfinite(x) || x < 0 || std::trunc(x) >= static_cast<float>(taille)) return 0;
  }
  float** rows = matriz(2, n);
  for (int i = 0; i < n; ++i) {
    rows[0][i] = table.data(0, static_cast<int>(std::trunc(arg.data(0, i))));
    rows[1][i] = arg.data(1, i);
  }
  arg.data(rows, 2, n);
  free_matriz(rows);
  return 1;
}
