// synthetique.h - a measured spectrum made from FEFF's chi(k), with a known answer: the
// transmission counts E, I0, I of an absorber whose EXAFS is the chi.dat that FEFF 8.5 wrote
// (tests/fixtures/feff85_nio: NiO, its structure and sigma^2 in feff.inp), over an edge and
// smooth backgrounds, with counting noise from a fixed seed.
//
//   spectre_synthetique   the E, I0, I rows of one spectrum
//   ecrire_spectre        those rows as a three-column data file
//
// The absorption is mu(E) = pre(E) + J(E) step(E) (1 + chi(k)) with
//   pre(E)  = 0.25 - 1e-4 (E - Ee)                  the pre-edge background (linear)
//   J(E)    = 1 - 1.5e-4 (E - Ee) + 4e-8 (E - Ee)^2  the edge jump, slowly falling
//   step(E) = 1/2 + atan((E - Ee) / 0.5 eV) / pi    the edge
//   k       = 0.512317 sqrt(E - Ee)                 (hbar^2 / 2 m_e; no chi below the edge)
// chi(k) from FEFF's table by four-point Lagrange interpolation, Ee = 8333 eV (Ni K). The
// counts: I0 = n0 (1 - 5e-5 (E - Ee)), I = I0 exp(-mu(E) - 0.2); with noise each is drawn
// from its Poisson law (std::mt19937 seeded with seed), without noise they are the means.
// E runs from Ee - 200 eV every 2 eV to Ee - 20, every 0.5 eV to Ee + 20, then every
// 0.04 A^-1 in k up to k = 16.
#pragma once

#include <cmath>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

struct ligne_spectre {
    double e, i0, i;
};

// The k and chi columns of a FEFF chi.dat ("#" lines skipped).
inline bool lire_chi_feff(const std::string& chemin, std::vector<double>& k, std::vector<double>& chi)
{
    std::ifstream in(chemin);
    for (std::string l; std::getline(in, l);) {
        if (l.empty() || l[0] == '#')
            continue;
        std::istringstream s(l);
        double a, b;
        if (s >> a >> b)
            k.push_back(a), chi.push_back(b);
    }
    return k.size() > 4;
}

// chi at kk by the Lagrange polynomial through the four table points around it.
inline double chi_interpole(const std::vector<double>& k, const std::vector<double>& chi, double kk)
{
    const double pas = k[1] - k[0];
    int j = static_cast<int>((kk - k[0]) / pas) - 1;
    j = std::max(0, std::min(j, static_cast<int>(k.size()) - 4));
    double v = 0;
    for (int a = j; a < j + 4; ++a) {
        double l = 1;
        for (int b = j; b < j + 4; ++b)
            if (b != a)
                l *= (kk - k[b]) / (k[a] - k[b]);
        v += l * chi[a];
    }
    return v;
}

inline constexpr double bord_synthetique = 8333.0;

inline std::vector<ligne_spectre> spectre_synthetique(const std::string& chi_dat, double n0, bool bruit,
                                                      unsigned seed)
{
    std::vector<double> k, chi;
    std::vector<ligne_spectre> rows;
    if (!lire_chi_feff(chi_dat, k, chi))
        return rows;
    const double ee = bord_synthetique, ck = 0.512317;
    std::vector<double> e;
    for (double x = -200; x < -20; x += 2) e.push_back(ee + x);
    for (double x = -20; x < 20; x += 0.5) e.push_back(ee + x);
    for (double kk = ck * std::sqrt(20.0); kk <= 16.0; kk += 0.04) e.push_back(ee + (kk / ck) * (kk / ck));
    std::mt19937 gen(seed);
    for (double en : e) {
        const double x = en - ee;
        const double pre = 0.25 - 1e-4 * x;
        const double jump = 1 - 1.5e-4 * x + 4e-8 * x * x;
        const double step = 0.5 + std::atan(x / 0.5) / 3.14159265358979323846;
        const double c = x > 0 ? chi_interpole(k, chi, ck * std::sqrt(x)) : 0.0;
        const double mu = pre + jump * step * (1 + c);
        double i0 = n0 * (1 - 5e-5 * x);
        double i = i0 * std::exp(-mu - 0.2);
        if (bruit) {
            i0 = static_cast<double>(std::poisson_distribution<long>(i0)(gen));
            i = static_cast<double>(std::poisson_distribution<long>(i)(gen));
        }
        rows.push_back({en, i0, i});
    }
    return rows;
}

inline void ecrire_spectre(const std::string& chemin, const std::vector<ligne_spectre>& rows)
{
    std::ofstream out(chemin);
    char buf[96];
    for (const ligne_spectre& r : rows) {
        std::snprintf(buf, sizeof buf, "%.3f  %.1f  %.1f\n", r.e, r.i0, r.i);
        out << buf;
    }
}
