// tfi_calc.cpp - the computations of the inverse transform screen: the filtered transform,
// the inverse transform to k and the phase and amplitude of one shell.
#include "fourier/tfi.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "core/workspace.h"
#include "fourier/tf.h"
#include "numeric/fft.h"

namespace {
// Isolates one shell of a transform and takes it back to k. The four R limits become row numbers,
// the rows between them go into a complex work array with power-law tapers at both ends, and four1
// transforms that array in place. tfi__ mirrors the array first and keeps the real part, while
// phase_amplitude leaves it one-sided to obtain a modulus and an argument. Outputs are written
// only once the values have proved finite.
constexpr double pi = 3.14159265358979323846;
// The k rows of the inverse transforms of a transform without a "FOURIER T." block.
constexpr int premiere_ligne_defaut = 50, derniere_ligne_defaut = 700;
// Rows of the phase and amplitude tables.
constexpr int lignes_pa = 700;

// A value of an information block as a number; false for "*" or any text that is not one.
bool nombre_inf(const std::string& s, float& v) {
  if (s == "*") return false;
  char* fin = nullptr;
  v = std::strtof(s.c_str(), &fin);
  // strtof stops at the first character it cannot use, so a number followed by text still counts;
  // only text with no leading number is refused.
  return fin != s.c_str() && std::isfinite(v);
}
}  // namespace

float signe(float a) { return a < 0 ? -1.0f : 1.0f; }

bool plage_k(const fichier& f, float pas, int& h, int& h2) {
  h = premiere_ligne_defaut;
  h2 = derniere_ligne_defaut;
  int dernier = 0;  // the number of "FOURIER T." blocks: the last one is the live one
  while (f.get_inf("FOURIER T.", 1, dernier + 1) != "*") ++dernier;
  float lim1 = 0, lim4 = 0;
  // Both limits must be readable, or both default rows stay. The bound on lim4 keeps its later
  // cast to int within the array: with pas 0.03 it must be below 61.44, and 15.5 gives row 516.
  if (dernier > 0 && nombre_inf(f.get_inf("FOURIER T.", 3, dernier), lim1) &&
      nombre_inf(f.get_inf("FOURIER T.", 6, dernier), lim4) && lim1 >= 0 && lim4 >= 0 &&
      lim4 < points_tf * pas) {
    // LIMIT 1 has no upper bound in the file: any row past the array leaves no row, as one.
    h = static_cast<int>(std::min(static_cast<double>(lim1) / pas, static_cast<double>(points_tf)));
    h2 = static_cast<int>(lim4 / pas);
  }
  // Row 0 has k = 0, and vers_k divides by k^n.
  h = std::max(h, 1);
  h2 = std::min(h2, points_tf - 1);
  return h <= h2;
}

bool lignes_limites(const fichier& f, const float x[4], limites_tfi& l) {
  const int npt = f.nnpt();
  if (npt < 3 || f.dimen() < 2) return false;
  for (int i = 0; i < 4; ++i)
    if (!std::isfinite(x[i])) return false;
  l.s1 = position(x[0], f, 0);
  l.s2 = position(x[1], f, 0);
  l.e1 = position(x[2], f, 0);
  l.e2 = position(x[3], f, 0);
  return l.s1 <= l.s2 && l.s2 <= l.e1 && l.e1 <= l.e2 && l.e2 <= npt - 1 &&
         l.s2 + 1 <= npt - 1 && l.e1 >= 1;
}

bool sur_les_flancs(const fichier& f, const limites_tfi& l) {
  // Written as negations, so equal moduli pass and so does a NaN, which is left to the finite test
  // of transformee_filtree.
  return !(f.data(1, l.s2) > f.data(1, l.s2 + 1)) && !(f.data(1, l.e1) > f.data(1, l.e1 - 1));
}

bool transformee_filtree(const fichier& f, const limites_tfi& l, bool miroir,
                         std::vector<float>& a) {
  a.assign(2 * points_tf + 1, 0.0f);
  auto mettre = [&](int m, float re, float im) {
    a[2 * m + 1] = re;
    a[2 * m + 2] = im;
  };
  const float* mod = f.col(1);
  for (int m = l.s2; m <= l.e1; ++m) mettre(m, f.data(2, m), f.data(3, m));
  if (l.s1 != l.s2) {
    const float d = static_cast<float>(l.s2 - l.s1);
    // The power law is zero at s1 and passes through the moduli of s2 and s2 + 1. With s1 = 10, s2
    // = 14 and moduli 2 and 2.5, alpha = log(1.25) / log(5/4) = 1, so row 12 gets half of F(s2).
    // The flank test keeps alpha from being negative, which would make the power infinite at s1.
    const float alpha = std::log(mod[l.s2 + 1] / mod[l.s2]) / std::log((d + 1) / d);
    for (int m = l.s1; m <= l.s2; ++m) {
      const float g = std::pow((m - l.s1) / d, alpha);
      mettre(m, f.data(2, l.s2) * g, f.data(3, l.s2) * g);
    }
  }
  if (l.e1 != l.e2) {
    const float d = static_cast<float>(l.e2 - l.e1);
    // Same law counted back from e2: row e1 lies d rows away from it and row e1 - 1 lies d + 1.
    const float beta = std::log(mod[l.e1 - 1] / mod[l.e1]) / std::log((d + 1) / d);
    for (int m = l.e1; m <= l.e2; ++m) {
      const float g = std::pow((l.e2 - m) / d, beta);
      mettre(m, f.data(2, l.e1) * g, f.data(3, l.e1) * g);
    }
  }
  // Two zero moduli beside a limit give 0/0 and a NaN exponent, which shows up here.
  for (int m = l.s1; m <= l.e2; ++m)
    if (!std::isfinite(a[2 * m + 1]) || !std::isfinite(a[2 * m + 2])) return false;
  // Conjugate symmetry makes the transformed signal real. Row 0 is its own mirror and is skipped,
  // since element 2048 would fall past the end of the array.
  if (miroir)
    for (int m = std::max(l.s1, 1); m <= l.e2; ++m) {
      a[2 * (points_tf - m) + 1] = a[2 * m + 1];
      a[2 * (points_tf - m) + 2] = -a[2 * m + 2];
    }
  return true;
}

bool vers_k(const std::vector<float>& a, const fichier& src, float pas, int n, int h, int h2,
            int type, fichier& dest) {
  const int rows_n = h2 - h + 1;
  float** rows = matriz(2, rows_n);
  for (int j = h; j <= h2; ++j) {
    const float k = j * pas;
    rows[0][j - h] = k;
    // Undoes the k^n weight of the forward transform and the factor of 2048 that four1 leaves in.
    rows[1][j - h] = a[2 * j + 1] / (std::pow(k, static_cast<float>(n)) * points_tf);
    if (!std::isfinite(rows[1][j - h])) {
      free_matriz(rows);
      return false;
    }
  }
  copifichier(dest, src);
  dest.data(rows, 2, rows_n);
  free_matriz(rows);
  dest.indexer(type);
  return true;
}

int tfi__(const float x[4], int drapeau) {
  limites_tfi l;
  if (!lignes_limites(calcul, x, l) || !sur_les_flancs(calcul, l)) return 0;
  std::vector<float> a;
  // The filter curve needs only the R side; the mirror is added just for the inverse transform.
  if (!transformee_filtree(calcul, l, drapeau == 2, a)) return 0;
  if (drapeau == 1) {
    const int npt = calcul.nnpt();
    float** rows = matriz(2, npt);
    for (int m = 0; m < npt; ++m) {
      rows[0][m] = calcul.data(0, m);
      rows[1][m] = m < points_tf ? std::hypot(a[2 * m + 1], a[2 * m + 2]) : 0.0f;
    }
    copifichier(tampon, calcul);
    tampon.data(rows, 2, npt);
    free_matriz(rows);
    return 1;
  }
  const int n = calcul.indexer() - 5;
  int h = 0, h2 = 0;
  if (n < 1 || n > 3 || !plage_k(calcul, pas_tf, h, h2)) return 0;
  four1(a.data(), points_tf, -1);
  return vers_k(a, calcul, pas_tf, n, h, h2, n + 8, tampon) ? 1 : 0;
}

refus_pa phase_amplitude(const fichier& f, const float x[4], int nvoisins, float distance,
                         float pas, fichier& amp, fichier& pha) {
  if (nvoisins < 1) return refus_pa::voisins;
  const int n = f.indexer() - 5;
  limites_tfi l;
  if (n < 1 || n > 3 || !lignes_limites(f, x, l) || !sur_les_flancs(f, l)) return refus_pa::limites;
  std::vector<float> a;
  if (!transformee_filtree(f, l, false, a)) return refus_pa::non_fini;
  // Without the mirror the result stays complex and carries half the amplitude of the real signal,
  // hence the 2 in facteur.
  four1(a.data(), points_tf, -1);
  // Gives row 0 a defined arctangent, pi/4, which is also the reference for the first unwrapping
  // step.
  a[1] = 0.01f;
  a[2] = 0.01f;
  for (int j = 1; j < lignes_pa; ++j) {
    a[2 * j + 1] /= points_tf;
    a[2 * j + 2] /= points_tf;
  }
  const float facteur = 2 * distance * distance / nvoisins;
  float** ta = matriz(2, lignes_pa);
  float** tp = matriz(2, lignes_pa);
  float tours = 0;   // the running count of half turns taken out of the phase
  float phi_prec = 0;
  bool fini = true;
  for (int j = 0; j < lignes_pa; ++j) {
    const float re = a[2 * j + 1], im = a[2 * j + 2];
    const float k = j * pas;
    float phi = std::atan(im / re);
    const float module = std::sqrt(re * re + im * im) * facteur;
    if (j > 0) {
      phi += static_cast<float>(pi / 2) + tours * static_cast<float>(pi);
      const float delta = phi - phi_prec;
      // The arctangent drops or gains pi when re changes sign. From 3.0 to 0.1 delta is -2.9,
      // within 1.6 of pi in size, so tours rises by 1 and phi becomes 3.24; later rows start from
      // the new count.
      if (std::fabs(std::fabs(delta) - static_cast<float>(pi)) < 1.6f) {
        tours -= signe(delta);
        phi -= signe(delta) * static_cast<float>(pi);
      }
    }
    phi_prec = phi;
    ta[0][j] = tp[0][j] = k;
    // Row 0 is left undivided because k is 0 there.
    ta[1][j] = j > 0 ? module / std::pow(k, static_cast<float>(n - 1)) : module;
    tp[1][j] = -(phi + 2 * k * distance);
    // Failure is only noted, so that both tables are freed at the single exit below.
    fini = fini && std::isfinite(ta[1][j]) && std::isfinite(tp[1][j]);
  }
  if (fini) {
    copifichier(amp, f);
    amp.data(ta, 2, lignes_pa);
    amp.indexer(13);
    copifichier(pha, f);
    pha.data(tp, 2, lignes_pa);
    pha.indexer(12);
  }
  free_matriz(ta);
  free_matriz(tp);
  return fini ? refus_pa::aucun : refus_pa::non_fini;
}
