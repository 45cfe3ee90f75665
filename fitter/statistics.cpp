#include "fitter/statistics.h"

#include "fitter/parametres.h"
#include "numeric/exafs_tavro.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

fit_statistics last_fit;

const char* const fit_parameter_names[15] = {"n1", "d1", "s1", "l123", "e1", "n2", "d2", "s2",
                                             "l123", "e2", "n3", "d3", "s3", "l123", "e3"};

namespace {

// The value of a key as a real number; false when it is not a finite one.
bool real_value(const std::vector<std::string>& par, int key, double& v)
{
    v = std::strtod(par[static_cast<std::size_t>(key)].c_str(), nullptr);
    if (std::isfinite(v))
        return true;
    std::fprintf(stderr, "tavro: \"%s\" is %s; it must be a finite number\n", nom_parametros_tavro[key],
                 par[static_cast<std::size_t>(key)].c_str());
    return false;
}

} // namespace

bool read_fit_range(const std::vector<std::string>& par, fit_range& range)
{
    double kmin = 0, kmax = 0, kweight = 0;
    if (!real_value(par, p_kmin, kmin) || !real_value(par, p_kmax, kmax) || !real_value(par, p_kweight, kweight))
        return false;
    if (!(kmin > 0)) {
        std::fprintf(stderr, "tavro: \"kmin\" is %s; it must be above 0 (the EXAFS formula divides by k)\n",
                     par[p_kmin].c_str());
        return false;
    }
    if (!(kmin < kmax)) {
        std::fprintf(stderr, "tavro: \"kmin\" (%s) must be below \"kmax\" (%s)\n", par[p_kmin].c_str(),
                     par[p_kmax].c_str());
        return false;
    }
    if (kweight < 0 || kweight > 10 || kweight != std::floor(kweight)) {
        std::fprintf(stderr, "tavro: \"kweight\" is %s; it must be a whole number from 0 to 10\n",
                     par[p_kweight].c_str());
        return false;
    }
    range.kmin = static_cast<float>(kmin);
    range.kmax = static_cast<float>(kmax);
    range.kweight = static_cast<int>(kweight);
    return true;
}

std::vector<float> fit_weights(const float* k, int n, int kweight)
{
    std::vector<float> sig(static_cast<std::size_t>(n > 0 ? n : 0), 0.001f);
    if (kweight != 0)
        for (int i = 0; i < n; ++i)
            sig[static_cast<std::size_t>(i)] = 0.001f / std::pow(std::fabs(k[i]), static_cast<float>(kweight));
    return sig;
}

fit_statistics compute_fit_statistics(const float x[], const float y[], const float sig[], int ndata,
                                      const float a[], int ma, const int lista[], int mfit,
                                      float** covar, float chisq, int iterations, int kweight)
{
    fit_statistics s;
    s.done = true;
    s.points = ndata;
    s.free_parameters = mfit;
    s.iterations = iterations;
    s.shells = nshell;
    s.kfirst = ndata > 0 ? x[1] : 0.0f;
    s.klast = ndata > 0 ? x[ndata] : 0.0f;
    s.kweight = kweight;
    s.chi2 = chisq;
    s.reduced_chi2 = ndata > mfit ? chisq / static_cast<double>(ndata - mfit) : NAN;
    // R-factor: chisq is sum w (y - model)^2 with w = 1 / sig^2.
    double norm = 0;
    for (int i = 1; i <= ndata; ++i) {
        const double w = 1.0 / (static_cast<double>(sig[i]) * sig[i]);
        norm += w * static_cast<double>(y[i]) * y[i];
    }
    s.r_factor = norm > 0 ? chisq / norm : NAN;
    for (int j = 0; j < 15; ++j) {
        s.value[j] = j < ma ? a[j + 1] : 0.0f;
        s.uncertainty[j] = NAN;
    }
    for (int j = 1; j <= mfit; ++j) {
        const int p = lista[j] - 1;
        s.free[p] = true;
        s.order.push_back(p);
        const double var = covar[p + 1][p + 1];
        if (var >= 0 && std::isfinite(s.reduced_chi2))
            s.uncertainty[p] = std::sqrt(var * s.reduced_chi2);
    }
    const std::size_t m = s.order.size();
    s.correlation.assign(m * m, NAN);
    for (std::size_t j = 0; j < m; ++j) {
        for (std::size_t k = 0; k < m; ++k) {
            const int pj = s.order[j] + 1, pk = s.order[k] + 1;
            const double d = static_cast<double>(covar[pj][pj]) * covar[pk][pk];
            if (d > 0)
                s.correlation[j * m + k] = covar[pj][pk] / std::sqrt(d);
        }
    }
    return s;
}

void print_fit_statistics(const fit_statistics& s)
{
    std::printf("FIT STATISTICS:\n");
    std::printf("Points: %d   Free parameters: %d   k range (A-1): %.3f to %.3f   k weight: %d\n", s.points,
                s.free_parameters, s.kfirst, s.klast, s.kweight);
    if (std::isfinite(s.reduced_chi2))
        std::printf("Reduced chi2: %f\n", s.reduced_chi2);
    else
        std::printf("Reduced chi2: not determined (no more points than free parameters)\n");
    if (std::isfinite(s.r_factor))
        std::printf("R-factor: %f\n", s.r_factor);
    else
        std::printf("R-factor: not determined\n");
    if (s.free_parameters == 0) {
        std::printf("\nNo free parameter: no uncertainties.\n\n");
        return;
    }

    // One line per free parameter, named by its key: no line of the results table is
    // repeated, so that scripts reading that table find it alone.
    std::printf("\nStandard uncertainties (scaled by the reduced chi2):\n");
    for (int j : s.order) {
        if (std::isfinite(s.uncertainty[j]))
            std::printf("  %-5s %f +/- %f\n", fit_parameter_names[j], s.value[j], s.uncertainty[j]);
        else
            std::printf("  %-5s %f +/- undefined\n", fit_parameter_names[j], s.value[j]);
    }
    std::printf("\nCorrelations above %.1f:\n", strong_correlation);
    const std::size_t m = s.order.size();
    int shown = 0;
    for (std::size_t j = 0; j < m; ++j) {
        for (std::size_t k = j + 1; k < m; ++k) {
            const double c = s.correlation[j * m + k];
            if (std::fabs(c) > strong_correlation) {
                std::printf("  %-5s %-5s %6.3f\n", fit_parameter_names[s.order[j]], fit_parameter_names[s.order[k]], c);
                ++shown;
            }
        }
    }
    if (shown == 0)
        std::printf("  none\n");
    std::printf("\n");
}
