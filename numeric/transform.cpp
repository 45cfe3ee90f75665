// transform.cpp - regridding, windows and the 2048-point transform of an EXAFS signal.
#include "numeric/transform.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/done.h"
#include "numeric/fft.h"

namespace {
constexpr double pi = 3.14159265358979323846;
// k = facteur_k sqrt(E), E in eV.
constexpr double facteur_k = 0.5122;
// A place on the grid that lies within a thousandth of a step of a whole one is that one:
// the float steps of a grid of multiples of pas carry rounding of about 1e-7 of a step.
constexpr double tolerance_grille = 1e-3;

// x / pas, taken to the nearest whole number when it lies within the tolerance of one, else
// cut below (formed in double: no int is made of it here).
double place_grille(float x, float pas) {
  const double q = static_cast<double>(x) / pas;
  const double proche = std::nearbyint(q);
  return std::fabs(q - proche) <= tolerance_grille ? proche : std::floor(q);
}

// The first multiple of pas at or above x (x itself when it is one within the tolerance,
// so that a spectrum already on the grid keeps its very abscissae).
float multiple_pas(float x, float pas) {
  const double q = static_cast<double>(x) / pas;
  const double proche = std::nearbyint(q);
  if (std::fabs(q - proche) <= tolerance_grille) return x;
  return static_cast<float>(std::ceil(q) * pas);
}
}  // namespace

const char* const noms_fenetre[4] = {"Hanning", "Sinus", "Parzen", "Kaiser"};

double pas_r(float pas) { return pi / (static_cast<double>(pas) * points_tf); }

int regrille_k(const float* xs, const float* ys, int npt, float pas, bool ek,
               std::vector<float>& kx, std::vector<float>& ky) {
  if (npt < 2 || !(pas > 0)) return 0;
  std::vector<float> x, y;
  x.reserve(npt);
  y.reserve(npt);
  for (int p = 0; p < npt; ++p) {
    float a = xs[p];
    if (ek) {
      if (!(a >= 0)) continue;  // below the edge: no wave number
      a = static_cast<float>(facteur_k * std::sqrt(static_cast<double>(a)));
    }
    x.push_back(a);
    y.push_back(ys[p]);
  }
  const int n = static_cast<int>(x.size());
  if (n < 2) return 0;
  const float hi = x.back();
  const float lo = multiple_pas(x.front(), pas);
  // The count of grid steps, formed in double: a range of 1e38 or more is no int.
  const double pas_grille = (static_cast<double>(hi) - lo) / pas;
  if (!(pas_grille <= grille_tf_max)) return -1;
  const int nb = static_cast<int>(pas_grille);
  const int kept = nb - 2;
  if (kept < 4) return 0;
  kx.resize(kept);
  ky.resize(kept);
  for (int i = 1; i <= kept; ++i) {
    const float xi = lo + i * pas;
    // The last point below xi and the next one (bracket_index counts the points below).
    int j = bracket_index(x.data(), n, xi) - 1;
    if (j < 0) j = 0;
    if (j > n - 2) j = n - 2;
    const float dx = x[j + 1] - x[j];
    const float t = dx != 0 ? (xi - x[j]) / dx : 0.0f;
    kx[i - 1] = xi;
    ky[i - 1] = y[j] + t * (y[j + 1] - y[j]);
  }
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

refus_tf prepare_tf(const float* k, int npt, const fenetre_tf& f, float pas, int n, plan_tf& plan) {
  if (n < 1 || n > 3 || npt < 2) return refus_tf::ordre;
  const bool kaiser = f.numw == 3;
  if (kaiser ? !(f.x1 < f.x4) : !(f.x1 < f.x2 && f.x2 < f.x3 && f.x3 < f.x4))
    return refus_tf::ordre;
  // The first point at or above each limit; a limit beyond the data takes the last point.
  auto indice = [&](float x) { return std::min(bracket_index(k, npt, x), npt - 1); };
  int i1 = indice(f.x1), i4 = indice(f.x4);
  int i2 = kaiser ? i4 : indice(f.x2), i3 = kaiser ? i1 : indice(f.x3);
  if (i1 % 2 != 0) ++i1;
  if ((i4 - i1 + 1) % 2 != 0) --i4;
  // Each flank spans at least one grid step, or its taper would divide 0 by 0.
  if (i4 <= i1 || (!kaiser && (i2 <= i1 || i4 <= i3))) return refus_tf::largeur;
  const double debut = place_grille(k[0], pas);  // no int beyond the array
  if (!(debut >= 0 && debut < points_tf)) return refus_tf::tableau;
  const int decalage = static_cast<int>(debut);
  if (i4 + decalage >= points_tf) return refus_tf::tableau;

  plan.i1 = i1;
  plan.i4 = i4;
  plan.decalage = decalage;
  plan.poids = poids_fenetre(k, i1, i2, i3, i4, f);
  plan.kn.resize(plan.poids.size());
  for (int p = i1; p <= i4; ++p) plan.kn[p - i1] = std::pow(k[p], static_cast<float>(n));
  return refus_tf::aucun;
}

refus_tf applique_tf(const plan_tf& plan, const float* y, std::vector<float>& re, std::vector<float>& im) {
  std::vector<float> a(2 * points_tf + 1, 0.0f);  // 1-based, element m at 2m + 1, 2m + 2
  for (int p = plan.i1; p <= plan.i4; ++p)
    a[2 * (p + plan.decalage) + 1] = y[p] * plan.poids[p - plan.i1] * plan.kn[p - plan.i1];
  four1(a.data(), points_tf, 1);
  re.resize(lignes_tf);
  im.resize(lignes_tf);
  bool fini = true;
  for (int m = 0; m < lignes_tf; ++m) {
    re[m] = a[2 * m + 1];
    im[m] = a[2 * m + 2];
    fini = fini && std::isfinite(std::sqrt(re[m] * re[m] + im[m] * im[m]));
  }
  return fini ? refus_tf::aucun : refus_tf::non_fini;
}

refus_tf transforme_k(const float* k, const float* y, int npt, const fenetre_tf& f, float pas, int n,
                      resultat_tf& out) {
  plan_tf plan;
  refus_tf r = prepare_tf(k, npt, f, pas, n, plan);
  if (r != refus_tf::aucun) return r;
  std::vector<float> re, im;
  r = applique_tf(plan, y, re, im);
  if (r != refus_tf::aucun) return r;
  const double dr = pas_r(pas);
  out.r.resize(lignes_tf);
  out.module.resize(lignes_tf);
  for (int m = 0; m < lignes_tf; ++m) {
    out.r[m] = static_cast<float>(m * dr);
    out.module[m] = std::sqrt(re[m] * re[m] + im[m] * im[m]);
  }
  out.re = std::move(re);
  out.im = std::move(im);
  return refus_tf::aucun;
}
