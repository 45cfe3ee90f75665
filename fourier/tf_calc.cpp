// tf_calc.cpp - the computations of the Fourier transform screen: regridding, windows and
// the transform itself.
#include "fourier/tf.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/workspace.h"
#include "numeric/fft.h"

const char* const noms_fenetre[4] = {"Hanning", "Sinus", "Parzen", "Kaiser"};
const char* const noms_mode[2] = {"One k weight", "k1,k2 et k3"};

namespace {
constexpr double pi = 3.14159265358979323846;
// k = facteur_k sqrt(E), E in eV.
constexpr double facteur_k = 0.5122;
}  // namespace

double pas_r(float pas) { return pi / (static_cast<double>(pas) * points_tf); }

int mis_pas_ct(float pas, int ek) {
  const int npt = calcul.nnpt();
  if (npt < 2 || calcul.dimen() < 2 || !(pas > 0)) return 0;
  std::vector<float> x, y;
  x.reserve(npt);
  y.reserve(npt);
  for (int p = 0; p < npt; ++p) {
    float a = calcul.data(0, p);
    if (ek) {
      if (!(a >= 0)) continue;  // below the edge: no wave number
      a = static_cast<float>(facteur_k * std::sqrt(static_cast<double>(a)));
    }
    x.push_back(a);
    y.push_back(calcul.data(1, p));
  }
  const int n = static_cast<int>(x.size());
  if (n < 2) return 0;
  const float lo = x.front(), hi = x.back();
  // The count of grid steps, formed in double: a range of 1e38 or more is no int.
  const double pas_grille = (static_cast<double>(hi) - lo) / pas;
  if (!(pas_grille <= grille_tf_max)) return -1;
  const int nb = static_cast<int>(pas_grille);
  const int kept = nb - 2;
  if (kept < 4) return 0;
  float** rows = matriz(2, kept);
  for (int i = 1; i <= kept; ++i) {
    const float xi = lo + i * pas;
    // The last point below xi and the next one (bracket_index counts the points below).
    int j = bracket_index(x.data(), n, xi) - 1;
    if (j < 0) j = 0;
    if (j > n - 2) j = n - 2;
    const float dx = x[j + 1] - x[j];
    const float t = dx != 0 ? (xi - x[j]) / dx : 0.0f;
    rows[0][i - 1] = xi;
    rows[1][i - 1] = y[j] + t * (y[j + 1] - y[j]);
  }
  calcul.data(rows, 2, kept);
  free_matriz(rows);
  calcul.indexer(5);
  return kept;
}

float bessi0(float x) {
  const double ax = std::fabs(static_cast<double>(x));
  if (ax < 3.75) {
    const double t = x / 3.75, y = t * t;
    return static_cast<float>(
        1.0 + y * (3.5156229 + y * (3.0899424 + y * (1.2067492 +
        y * (0.2659732 + y * (0.0360768 + y * 0.0045813))))));
  }
  const double y = 3.75 / ax;
  return static_cast<float>(
      (std::exp(ax) / std::sqrt(ax)) *
      (0.39894228 + y * (0.01328592 + y * (0.00225319 + y * (-0.00157565 +
       y * (0.00916281 + y * (-0.02057706 + y * (0.02635537 +
       y * (-0.01647633 + y * 0.00392377)))))))));
}

std::vector<float> poids_fenetre(const float* k, int i1, int i2, int i3, int i4,
                                 const fenetre_tf& f) {
  std::vector<float> w(i4 - i1 + 1, 1.0f);
  const float k1 = k[i1], k2 = k[i2], k3 = k[i3], k4 = k[i4];
  if (f.numw == 3) {
    const float i0tau = bessi0(f.tau);
    for (int p = i1; p <= i4; ++p) {
      const float u = (2 * k[p] - (k1 + k4)) / (k4 - k1);
      const float u2 = std::fmin(u * u, 0.99998f);
      w[p - i1] = bessi0(f.tau * std::sqrt(1 - u2)) / i0tau;
    }
    return w;
  }
  auto flanc = [&](float t) {  // t from 0 at the outer limit to 1 at the inner one
    switch (f.numw) {
      case 0: { const float s = std::sin(static_cast<float>(pi / 2) * t); return s * s; }
      case 1: return std::sin(static_cast<float>(pi / 2) * t);
      default: return t;
    }
  };
  for (int p = i1; p <= i4; ++p) {
    if (p < i2)
      w[p - i1] = flanc((k[p] - k1) / (k2 - k1));
    else if (p >= i3)
      w[p - i1] = flanc((k4 - k[p]) / (k4 - k3));
  }
  return w;
}

refus_tf transformee(const fichier& src, const fenetre_tf& f, float pas, int n, fichier& dest) {
  const int npt = src.nnpt();
  if (n < 1 || n > 3 || npt < 2 || src.dimen() < 2) return refus_tf::ordre;
  const bool kaiser = f.numw == 3;
  if (kaiser ? !(f.x1 < f.x4) : !(f.x1 < f.x2 && f.x2 < f.x3 && f.x3 < f.x4))
    return refus_tf::ordre;
  const float* k = src.col(0);
  const float* y = src.col(1);
  // The first point at or above each limit; a limit beyond the data takes the last point.
  auto indice = [&](float x) { return std::min(position(x, src, 0), npt - 1); };
  int i1 = indice(f.x1), i4 = indice(f.x4);
  int i2 = kaiser ? i4 : indice(f.x2), i3 = kaiser ? i1 : indice(f.x3);
  if (i1 % 2 != 0) ++i1;
  if ((i4 - i1 + 1) % 2 != 0) --i4;
  // Each flank spans at least one grid step, or its taper would divide 0 by 0.
  if (i4 <= i1 || (!kaiser && (i2 <= i1 || i4 <= i3))) return refus_tf::largeur;
  const double debut = static_cast<double>(k[0]) / pas;  // no int beyond the array
  if (!(debut >= 0 && debut < points_tf)) return refus_tf::tableau;
  const int offset = static_cast<int>(debut);
  if (i4 + offset >= points_tf) return refus_tf::tableau;

  const std::vector<float> w = poids_fenetre(k, i1, i2, i3, i4, f);
  std::vector<float> a(2 * points_tf + 1, 0.0f);  // 1-based, element m at 2m + 1, 2m + 2
  for (int p = i1; p <= i4; ++p)
    a[2 * (p + offset) + 1] = y[p] * w[p - i1] * std::pow(k[p], static_cast<float>(n));
  four1(a.data(), points_tf, 1);

  const double dr = pas_r(pas);
  float** rows = matriz(4, lignes_tf);
  for (int m = 0; m < lignes_tf; ++m) {
    const float re = a[2 * m + 1], im = a[2 * m + 2];
    rows[0][m] = static_cast<float>(m * dr);
    rows[1][m] = std::sqrt(re * re + im * im);
    rows[2][m] = re;
    rows[3][m] = im;
    if (!std::isfinite(rows[1][m])) {
      free_matriz(rows);
      return refus_tf::non_fini;
    }
  }
  copifichier(dest, src);
  dest.data(rows, 4, lignes_tf);
  free_matriz(rows);
  dest.indexer(n + 5);
  return refus_tf::aucun;
}

refus_tf tf__(const fenetre_tf& f, float pas, int n) {
  const refus_tf r = transformee(calcul, f, pas, n, tampon);
  if (r != refus_tf::aucun) return r;
  float** rows = matriz(2, lignes_tf);
  for (int m = 0; m < lignes_tf; ++m) {
    rows[0][m] = tampon.data(0, m);
    rows[1][m] = -tampon.data(1, m);
  }
  copifichier(modul_negativ, tampon);
  modul_negativ.data(rows, 2, lignes_tf);
  for (int m = 0; m < lignes_tf; ++m) rows[1][m] = tampon.data(3, m);
  copifichier(partimag, tampon);
  partimag.data(rows, 2, lignes_tf);
  partimag.nomf("imagin");
  free_matriz(rows);
  return refus_tf::aucun;
}

bool est_transformee(const fichier& f) {
  return f.indexer() >= 6 && f.indexer() <= 8 && f.dimen() >= 4 && f.nnpt() > 0;
}
