// spline_calc.cpp - the computation of the spline background.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/workspace.h"
#include "fourier/tf.h"
#include "numeric/lsq.h"
#include "numeric/lsq_svd.h"
#include "treatments/polynome.h"
#include "treatments/spline.h"

namespace {
constexpr double pi = 3.14159265358979323846;
// k = facteur_k sqrt(E), E in eV.
constexpr double facteur_k = 0.5122;
// Width of the window's flanks, A^-1.
constexpr float flanc_fenetre = 0.1f;
// Singular values below this fraction of the largest leave their direction undetermined.
constexpr double rcond_spline = 1e-7;
// How far beyond kmin or kmax (A^-1) a point or a grid step still counts as inside.
constexpr double tolerance_k = 1e-4;

double k_de(double e) { return facteur_k * std::sqrt(std::max(e, 0.0)); }
double e_de(double k) { return (k / facteur_k) * (k / facteur_k); }

// A polynomial of degree ordre through the points of src with lo <= E <= hi (polifit_);
// false when they are fewer than its coefficients.
bool ajuster(const fichier& src, float lo, float hi, int ordre, std::vector<float>& a) {
  const int idep = position(lo, src, 0);
  const int ifin = position(std::nextafter(hi, INFINITY), src, 0);
  if (!(hi >= lo) || ifin - idep < ordre + 1) return false;
  std::vector<float> coef(ordre + 2, 0.0f);
  polifit_(ordre, idep, ifin, src.col(0), src.col(1), coef.data());
  a.assign(coef.begin() + 1, coef.end());
  return true;
}

// The natural cubic spline through values at n knots kmin + j h: its second derivatives
// m = courbure c (n x n, row-major) of the knot values c, from the tridiagonal system
// m[i-1] + 4 m[i] + m[i+1] = 6 (c[i-1] - 2 c[i] + c[i+1]) / h^2, m[0] = m[n-1] = 0.
struct spline_naturelle {
  int n = 0;
  double kmin = 0, h = 1;
  std::vector<double> courbure;

  spline_naturelle(int n_, double kmin_, double kmax_) : n(n_), kmin(kmin_) {
    h = (kmax_ - kmin_) / (n - 1);
    courbure.assign(static_cast<size_t>(n) * n, 0.0);
    const int ni = n - 2;
    if (ni <= 0) return;
    // Thomas elimination of the constant tridiagonal (1, 4, 1), once for every knot value.
    std::vector<double> cp(ni), d(ni);
    for (int j = 0; j < n; ++j) {
      for (int i = 0; i < ni; ++i) {
        const int r = i + 1;  // the knot of row i
        const double dd = (r - 1 == j ? 1.0 : 0.0) - (r == j ? 2.0 : 0.0) + (r + 1 == j ? 1.0 : 0.0);
        d[i] = 6.0 * dd / (h * h);
      }
      cp[0] = 1.0 / 4.0;
      d[0] /= 4.0;
      for (int i = 1; i < ni; ++i) {
        const double m = 4.0 - cp[i - 1];
        cp[i] = 1.0 / m;
        d[i] = (d[i] - d[i - 1]) / m;
      }
      for (int i = ni - 2; i >= 0; --i) d[i] -= cp[i] * d[i + 1];
      for (int i = 0; i < ni; ++i) courbure[static_cast<size_t>(i + 1) * n + j] = d[i];
    }
  }

  // The weights b[0..n-1] of the knot values in the spline's value at k (k beyond the knots
  // takes the cubic of the nearest interval).
  void poids(double k, std::vector<double>& b) const {
    b.assign(n, 0.0);
    int i = static_cast<int>(std::floor((k - kmin) / h));
    i = std::clamp(i, 0, n - 2);
    const double t = (k - (kmin + i * h)) / h, u = 1.0 - t;
    const double a = h * h / 6.0 * (u * u * u - u), c = h * h / 6.0 * (t * t * t - t);
    b[i] += u;
    b[i + 1] += t;
    for (int j = 0; j < n; ++j)
      b[j] += a * courbure[static_cast<size_t>(i) * n + j] + c * courbure[static_cast<size_t>(i + 1) * n + j];
  }

  double valeur(double k, const std::vector<double>& c, std::vector<double>& b) const {
    poids(k, b);
    double s = 0;
    for (int j = 0; j < n; ++j) s += b[j] * c[j];
    return s;
  }
};

// mu of src at energy e, linear between the points around it (the ends beyond the table).
double mu_en(const fichier& src, double e) {
  const int npt = src.nnpt();
  const float* x = src.col(0);
  const float* y = src.col(1);
  int j = position(static_cast<float>(e), src, 0) - 1;
  j = std::clamp(j, 0, npt - 2);
  const double dx = static_cast<double>(x[j + 1]) - x[j];
  const double t = dx != 0 ? (e - x[j]) / dx : 0.0;
  return y[j] + t * (static_cast<double>(y[j + 1]) - y[j]);
}

// The transform of (k, y) with the window f and power kw into dest; false when refused.
bool transformer(const std::vector<float>& k, const std::vector<float>& y, const fenetre_tf& f,
                 int kw, fichier& dest) {
  fichier grille;
  remplacer_points(grille, {k, y});
  return transformee(grille, f, pas_tf, kw, dest) == refus_tf::aucun;
}

}  // namespace

param_spline spline_defauts(const fichier& f) {
  param_spline p;
  if (f.nnpt() > 0 && f.dimen() >= 1) {
    const float e = f.data(0, f.nnpt() - 1);
    p.norm2 = e;
    p.kmax = static_cast<float>(k_de(e));
  }
  return p;
}

int noeuds_spline(float rbkg, float kmin, float kmax) {
  return 1 + static_cast<int>(std::lround(2.0 * rbkg * (static_cast<double>(kmax) - kmin) / pi));
}

int fond_spline(const fichier& src, const param_spline& p, spline_resultat& res) {
  res = spline_resultat{};
  if (!(p.rbkg >= 0.3f && p.rbkg <= 3.0f)) return spline_rbkg;
  if (p.kw < 1 || p.kw > 3) return spline_poids;
  if (!(p.kmin >= 0 && p.kmax > p.kmin) || !std::isfinite(p.kmax)) return spline_k;
  const int n = noeuds_spline(p.rbkg, p.kmin, p.kmax);
  if (n < 2) return spline_k;
  const int npt = src.nnpt();
  if (npt < 2 || src.dimen() < 2) return spline_peu_points;
  const float* x = src.col(0);
  const float* y = src.col(1);
  if (p.kmax > k_de(x[npt - 1]) + tolerance_k) return spline_k;  // knots beyond the data

  // The points of the result: above the edge, with k within [kmin, kmax].
  std::vector<int> dedans;
  for (int i = 0; i < npt; ++i) {
    if (!(x[i] >= 0)) continue;
    const double k = k_de(x[i]);
    if (k >= p.kmin - tolerance_k && k <= p.kmax + tolerance_k) dedans.push_back(i);
  }
  if (dedans.size() < 4) return spline_peu_points;

  std::vector<float> avant, apres;
  if (!ajuster(src, p.pre1, p.pre2, 1, avant) || !ajuster(src, p.norm1, p.norm2, 2, apres))
    return spline_lignes;
  const double marche = static_cast<double>(apres[0]) - avant[0];
  if (!std::isfinite(marche) || marche == 0) return spline_marche;

  if (static_cast<int>(dedans.size()) < n) return spline_noeuds;

  // The transform's grid: k = m pas from the first multiple at or above the lowest k of the
  // result (or kmin) to the last at or below its highest (or kmax).
  const double klo = std::max<double>(p.kmin, k_de(x[dedans.front()]));
  const double khi = std::min<double>(p.kmax, k_de(x[dedans.back()]));
  const double pas = pas_tf;
  const long m0 = static_cast<long>(std::ceil(klo / pas - tolerance_k));
  const long m1 = static_cast<long>(std::floor(khi / pas + tolerance_k));
  if (!(m1 - m0 >= 0) || m1 >= points_tf) return spline_k;
  fenetre_tf fen;
  fen.numw = 0;
  fen.x1 = static_cast<float>(m0 * pas);
  fen.x4 = static_cast<float>(m1 * pas);
  fen.x2 = fen.x1 + flanc_fenetre;
  fen.x3 = fen.x4 - flanc_fenetre;
  if (!(fen.x2 < fen.x3)) return spline_k;

  const spline_naturelle s(n, p.kmin, p.kmax);
  const int ng = static_cast<int>(m1 - m0 + 1);
  std::vector<float> kg(ng);
  std::vector<double> mug(ng), base(static_cast<size_t>(ng) * n), b;
  for (int g = 0; g < ng; ++g) {
    const double k = (m0 + g) * pas;
    kg[g] = static_cast<float>(k);
    mug[g] = mu_en(src, e_de(k));
    if (!std::isfinite(mug[g])) return spline_non_fini;
    s.poids(k, b);
    std::copy(b.begin(), b.end(), base.begin() + static_cast<size_t>(g) * n);
  }

  // The knot values start from the after-edge quadratic.
  std::vector<double> c0(n);
  for (int j = 0; j < n; ++j) {
    const double k = p.kmin + j * s.h;
    c0[j] = horner(apres.data(), 3, static_cast<float>(e_de(k)));
  }

  // The rows R < Rbkg of the transforms: of chi for the starting values, and of the knots'
  // own splines (each divided by the step): the changes of the knot values dc minimise
  // |F(chi0) - sum_j dc_j F(B_j / step)|^2 over the real and imaginary parts.
  auto chi_de = [&](const std::vector<double>& c) {
    std::vector<float> chi(ng);
    for (int g = 0; g < ng; ++g) {
      double s0 = 0;
      for (int j = 0; j < n; ++j) s0 += base[static_cast<size_t>(g) * n + j] * c[j];
      chi[g] = static_cast<float>((mug[g] - s0) / marche);
    }
    return chi;
  };
  fichier tf;
  if (!transformer(kg, chi_de(c0), fen, p.kw, tf)) return spline_k;
  std::vector<int> lignes;
  for (int m = 0; m < tf.nnpt(); ++m)
    if (tf.data(0, m) < p.rbkg) lignes.push_back(m);
  const int nl = static_cast<int>(lignes.size());
  std::vector<double> a(static_cast<size_t>(2) * nl * n), cible(2 * nl);
  for (int l = 0; l < nl; ++l) {
    cible[2 * l] = tf.data(2, lignes[l]);
    cible[2 * l + 1] = tf.data(3, lignes[l]);
  }
  std::vector<float> bj(ng);
  for (int j = 0; j < n; ++j) {
    for (int g = 0; g < ng; ++g)
      bj[g] = static_cast<float>(base[static_cast<size_t>(g) * n + j] / marche);
    if (!transformer(kg, bj, fen, p.kw, tf)) return spline_k;
    for (int l = 0; l < nl; ++l) {
      a[static_cast<size_t>(2 * l) * n + j] = tf.data(2, lignes[l]);
      a[static_cast<size_t>(2 * l + 1) * n + j] = tf.data(3, lignes[l]);
    }
  }
  std::vector<double> dc;
  if (lsq_svd(a, 2 * nl, n, cible, rcond_spline, dc) == 0) return spline_non_fini;
  std::vector<double> c(n);
  for (int j = 0; j < n; ++j) c[j] = c0[j] + dc[j];

  // The result.
  res.marche = marche;
  res.noeuds = n;
  for (int i : dedans) {
    const double m0i = s.valeur(k_de(x[i]), c, b);
    res.e.push_back(x[i]);
    res.mu0.push_back(static_cast<float>(m0i));
    res.chi.push_back(static_cast<float>((y[i] - m0i) / marche));
  }
  for (int i = 0; i < npt; ++i) {
    if (x[i] >= p.pre1) {
      res.e_avant.push_back(x[i]);
      res.avant.push_back(horner(avant.data(), 2, x[i]));
    }
    if (x[i] >= 0) {
      res.e_apres.push_back(x[i]);
      res.apres.push_back(horner(apres.data(), 3, x[i]));
    }
  }
  for (int j = 0; j < n; ++j) {
    res.k_noeud.push_back(static_cast<float>(p.kmin + j * s.h));
    res.mu_noeud.push_back(static_cast<float>(c[j]));
  }
  const std::vector<float> chi = chi_de(c);
  res.k = kg;
  res.chik.resize(ng);
  for (int g = 0; g < ng; ++g) res.chik[g] = chi[g] * std::pow(kg[g], static_cast<float>(p.kw));
  if (!transformer(kg, chi, fen, p.kw, tf)) return spline_k;
  for (int m = 0; m < tf.nnpt(); ++m) {
    res.r.push_back(tf.data(0, m));
    res.module.push_back(tf.data(1, m));
  }
  return spline_fait;
}

int spline__(const param_spline& p, spline_resultat& res) {
  const int statut = fond_spline(calcul, p, res);
  if (statut != spline_fait) return statut;
  copifichier(tampon, calcul);
  remplacer_points(tampon, {res.e, res.chi});
  tampon.indexer(4);
  return spline_fait;
}

namespace {
// Decimals that write back every float the parameters take (the shortest digits that read
// back to the same float, cut there).
constexpr int decimales_bloc = 9;
const char* const etiquettes[] = {"Rbkg", "K_weight", "Kmin", "Kmax", "Pre1",
                                  "Pre2", "Norm1",    "Norm2", "Edge_step", "Knots"};
}  // namespace

std::vector<std::string> items_spline(const param_spline& p, const spline_resultat& res) {
  const float valeurs[] = {p.rbkg, static_cast<float>(p.kw), p.kmin, p.kmax, p.pre1, p.pre2,
                           p.norm1, p.norm2, static_cast<float>(res.marche),
                           static_cast<float>(res.noeuds)};
  std::vector<std::string> items;
  for (int i = 0; i < 10; ++i) {
    items.push_back(etiquettes[i]);
    items.push_back(ftoc(valeurs[i], i == 1 || i == 9 ? 2 : decimales_bloc));
  }
  return items;
}

bool spline_du_bloc(const fichier& f, param_spline& p, int num_fois) {
  if (num_fois <= 0) {
    num_fois = 0;
    while (f.get_inf(titre_spline, 1, num_fois + 1) != "*") ++num_fois;
    if (num_fois == 0) return false;
  }
  float v[8];
  for (int i = 0; i < 8; ++i) {
    const std::string t = f.get_inf(titre_spline, i + 1, num_fois);
    char* fin = nullptr;
    v[i] = std::strtof(t.c_str(), &fin);
    if (t == "*" || fin == t.c_str()) return false;
  }
  p.rbkg = v[0];
  p.kw = static_cast<int>(std::lround(v[1]));
  p.kmin = v[2], p.kmax = v[3], p.pre1 = v[4], p.pre2 = v[5], p.norm1 = v[6], p.norm2 = v[7];
  return true;
}

void texte_refus_spline(int statut, std::string& l1, std::string& l2) {
  switch (statut) {
    case spline_peu_points: l1 = "The spline needs at least 4 points"; l2 = "above the edge between Kmin and Kmax"; break;
    case spline_noeuds: l1 = "Fewer points than knots:"; l2 = "lower Rbkg or widen Kmin-Kmax"; break;
    case spline_rbkg: l1 = "Rbkg must lie"; l2 = "between 0.3 and 3"; break;
    case spline_marche: l1 = "The edge step is zero"; l2 = "or not a number"; break;
    case spline_lignes: l1 = "Too few points in the pre-edge"; l2 = "or the normalization range"; break;
    case spline_poids: l1 = "The k weight"; l2 = "must be 1, 2 or 3"; break;
    case spline_non_fini: l1 = "The absorption holds values"; l2 = "that are not numbers"; break;
    default: l1 = "Kmin and Kmax must lie within the"; l2 = "spectrum, apart enough for 2 knots"; break;
  }
}
