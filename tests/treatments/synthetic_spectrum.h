// synthetic_spectrum.h - an absorption spectrum whose chi(k), edge and background are known:
// FEFF 8.5's own chi(k) of the GaAs first shell (tests/fixtures/feff85/chi.dat: 4 Ga at
// 2.4479 A, S02 = 1, sigma^2 = 0) on an atomic background with a broadened edge, a pre-edge
// line and a slow curvature that no low-degree polynomial follows near the edge.
//
//   mu(E) = L(E) + J H(E) (s(E) + chi(k(E)))     E = energy above the edge, eV
//   L(E) = 1.2 - 2e-4 E,  J = 0.8,  H(E) = 1/2 + atan(E / 1 eV) / pi,
//   s(E) = 1 - 1.5e-4 E + 0.06 exp(-E / 80),  chi(k) = chi_FEFF(k)
//
// so chi = (mu - mu0) / J with mu0 = L + J H s. The energies are those of a measurement:
// 5 eV steps from -200 to -20 eV, 0.5 eV steps to 30 eV, then 0.05 A^-1 steps in k up to 16.
#pragma once

#include <cmath>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace synthetique {

constexpr double r_feff = 2.4479;   // distance of the path, A
constexpr double sigma2 = 0.0;      // Debye-Waller factor added, A^2
constexpr double marche = 0.8;      // edge step J

// FEFF's chi(k) of the first shell (k and chi columns), read once.
struct chi_feff {
  std::vector<double> k, chi;
  chi_feff() {
    std::ifstream in(std::string(FIXTURE_DIR) + "/feff85/chi.dat");
    std::string l;
    while (std::getline(in, l)) {
      if (l.empty() || l[0] == '#') continue;
      std::istringstream s(l);
      double a = 0, b = 0;
      if (s >> a >> b) k.push_back(a), chi.push_back(b);
    }
  }
  // chi at k (linear between FEFF's points, which are 0.05 apart).
  double operator()(double kk) const {
    if (k.empty() || kk <= k.front()) return chi.empty() ? 0 : chi.front();
    for (size_t i = 1; i < k.size(); ++i)
      if (k[i] >= kk) {
        const double t = (kk - k[i - 1]) / (k[i] - k[i - 1]);
        return chi[i - 1] + t * (chi[i] - chi[i - 1]);
      }
    return chi.back();
  }
};

inline const chi_feff& verite() {
  static const chi_feff c;
  return c;
}

inline double k_de(double e) { return 0.5122 * std::sqrt(std::max(e, 0.0)); }

// The background without the signal, mu0(E).
inline double mu0(double e) {
  const double l = 1.2 - 2e-4 * e;
  if (e < -100) return l;  // H is 0 to within 3e-3 there
  const double h = 0.5 + std::atan(e / 1.0) / M_PI;
  return l + marche * h * (1 - 1.5e-4 * e + 0.06 * std::exp(-e / 80));
}

// The spectrum: energies (eV, referred to the edge) and mu, with Gaussian noise of standard
// deviation bruit on mu (a fixed seed).
inline void spectre(std::vector<float>& e, std::vector<float>& mu, double bruit = 0) {
  e.clear();
  mu.clear();
  for (double x = -200; x < -20; x += 5) e.push_back(static_cast<float>(x));
  for (double x = -20; x < 30; x += 0.5) e.push_back(static_cast<float>(x));
  for (int i = static_cast<int>(std::ceil(k_de(30) / 0.05)); i * 0.05 <= 16 + 1e-9; ++i)
    e.push_back(static_cast<float>(std::pow(i * 0.05 / 0.5122, 2)));
  std::mt19937 gen(22);
  std::normal_distribution<double> n(0, 1);
  for (float x : e) {
    const double h = x > 0 ? 0.5 + std::atan(x / 1.0) / M_PI : 0;
    double m = mu0(x) + (x > 0 ? marche * h * verite()(k_de(x)) : 0);
    if (bruit > 0) m += bruit * n(gen);
    mu.push_back(static_cast<float>(m));
  }
}

}  // namespace synthetique
