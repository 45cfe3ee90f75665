/*
 * Reads and checks the k range and the fit space, sets the standard deviations of the data points,
 * and turns the outcome of a fit into statistics and a printed report. read_fit_range has to
 * succeed before read_fit_space, which takes its default window limits and the transform weight
 * from that range. Both return false after a message on standard error when a value is refused.
 * compute_fit_statistics marks what is not determined with NAN, and print_fit_statistics and the
 * JSON summary test for it.
 */
#include "fitter/statistics.h"

#include "fitter/parametres.h"
#include "numeric/exafs_tavro.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

fit_statistics last_fit;
fit_space fit_space_in_use;

// Indexed by fit parameter, five per shell. l123 fills the fourth place of each shell because the
// mean free path is common to them.
const char* const fit_parameter_names[15] = {"n1", "d1", "s1", "l123", "e1", "n2", "d2", "s2",
                                             "l123", "e2", "n3", "d3", "s3", "l123", "e3"};

namespace {

// The value of a key as a real number; false when it is not a finite one.
bool real_value(const std::vector<std::string>& par, int key, double& v)
{
    // strtod takes the number at the start and ignores what follows; text without one gives 0.
    // "nan", "inf" and an overflow such as 1e999 fail the test below.
    v = std::strtod(par[static_cast<std::size_t>(key)].c_str(), nullptr);
    if (std::isfinite(v))
        return true;
    std::fprintf(stderr, "tavro: \"%s\" is %s; it must be a finite number\n", nom_parametros_tavro[key],
                 par[static_cast<std::size_t>(key)].c_str());
    return false;
}

// The value of a key as text without the blanks around it.
std::string trimmed(const std::vector<std::string>& par, int key)
{
    const std::string& t = par[static_cast<std::size_t>(key)];
    const std::size_t b = t.find_first_not_of(" \t\r");
    if (b == std::string::npos)
        return "";
    // For "  r " the first and last positions are both 2, so the length is 2 - 2 + 1 = 1 and "r"
    // is returned.
    return t.substr(b, t.find_last_not_of(" \t\r") - b + 1);
}

// The value of a key as a real number, or fallback when the key is empty.
bool real_or(const std::vector<std::string>& par, int key, double fallback, double& v)
{
    if (trimmed(par, key).empty()) {
        v = fallback;
        return true;
    }
    return real_value(par, key, v);
}

} // namespace

double independent_points(double dk, double dr)
{
    // A k range of 8 and an R range of 2 give 32 / pi + 2, about 12.19.
    return 2 * dk * dr / 3.14159265358979323846 + 2;
}

// A fit in k space returns early with only r and rwidth set, and the other fields keep what the
// caller had in them. The R-space fields are written after the last check, so a refusal leaves
// them unchanged too.
bool read_fit_space(const std::vector<std::string>& par, const fit_range& range, fit_space& space)
{
    const std::string nom = trimmed(par, p_space);
    if (nom != "k" && nom != "K" && nom != "r" && nom != "R") {
        std::fprintf(stderr, "tavro: \"space\" is %s; it must be k or r\n", par[p_space].c_str());
        return false;
    }
    space.r = nom == "r" || nom == "R";
    // NAN stands for "no filter width given" and is stored as such in space.rwidth.
    double rwidth = NAN;
    if (!trimmed(par, p_rwidth).empty()) {
        if (!real_value(par, p_rwidth, rwidth))
            return false;
        if (!(rwidth > 0)) {
            std::fprintf(stderr, "tavro: \"rwidth\" is %s; it must be above 0\n", par[p_rwidth].c_str());
            return false;
        }
    }
    space.rwidth = static_cast<float>(rwidth);
    if (!space.r)
        return true;

    double rmin = 0, rmax = 0, numw = 0, tau = 0, w[4] = {};
    // With kmin 3 and kmax 11 the default limits are 2, 3, 11 and 12: flanks of width 1 outside
    // the fitted range.
    const double par_defaut[4] = {range.kmin - 1.0, range.kmin, range.kmax, range.kmax + 1.0};
    const int cles[4] = {p_wk1, p_wk2, p_wk3, p_wk4};
    if (!real_value(par, p_rmin, rmin) || !real_value(par, p_rmax, rmax) || !real_value(par, p_window, numw) ||
        !real_value(par, p_tau, tau))
        return false;
    for (int i = 0; i < 4; ++i)
        if (!real_or(par, cles[i], par_defaut[i], w[i]))
            return false;
    // Checked as the floats they become (1e39 is no float; 3.0000000001 is 3).
    auto en_float = [](double& v) { v = static_cast<float>(v); return std::isfinite(v); };
    // en_float also rounds its argument in place. The chain stops at the first failure, but that
    // returns, so past this test all seven values have been rounded.
    if (!en_float(rmin) || !en_float(rmax) || !en_float(tau) || !en_float(w[0]) || !en_float(w[1]) ||
        !en_float(w[2]) || !en_float(w[3])) {
        std::fprintf(stderr, "tavro: a value of \"rmin\", \"rmax\", \"tau\" or of the window limits is beyond the "
                             "range of a float\n");
        return false;
    }
    if (!(rmin >= 0 && rmin < rmax)) {
        std::fprintf(stderr, "tavro: \"rmin\" (%s) must be 0 or above and below \"rmax\" (%s)\n",
                     par[p_rmin].c_str(), par[p_rmax].c_str());
        return false;
    }
    // Tested before the cast to int, which is undefined for a value out of range. numw later
    // indexes noms_fenetre.
    if (numw < 0 || numw > 3 || numw != std::floor(numw)) {
        std::fprintf(stderr, "tavro: \"window\" is %s; it must be 0 (Hanning), 1 (Sinus), 2 (Parzen) or 3 (Kaiser)\n",
                     par[p_window].c_str());
        return false;
    }
    const bool kaiser = numw == 3;
    // Kaiser depends on the outer limits alone, so wk2 and wk3 are not compared for it. Two limits
    // that round to the same float, such as 3 and 3.0000000001, are refused as equal.
    if (kaiser ? !(w[0] < w[3]) : !(w[0] < w[1] && w[1] < w[2] && w[2] < w[3])) {
        std::fprintf(stderr, "tavro: the window limits %g %g %g %g must increase%s\n", w[0], w[1], w[2], w[3],
                     kaiser ? " (Kaiser: wk1 below wk4)" : "");
        return false;
    }
    if (!(tau > 0)) {
        std::fprintf(stderr, "tavro: \"tau\" is %s; it must be above 0\n", par[p_tau].c_str());
        return false;
    }
    // read_fit_range accepts 0 to 10, and the default 0 is among them, so a fit in R space needs a
    // kweight line of its own.
    if (range.kweight < 1 || range.kweight > 3) {
        std::fprintf(stderr, "tavro: \"kweight\" is %d; in R space it is the weight of the transform, 1, 2 or 3\n",
                     range.kweight);
        return false;
    }
    space.rmin = static_cast<float>(rmin);
    space.rmax = static_cast<float>(rmax);
    space.window = fenetre_tf{static_cast<int>(numw), static_cast<float>(w[0]), static_cast<float>(w[1]),
                              static_cast<float>(w[2]), static_cast<float>(w[3]), static_cast<float>(tau)};
    // The independent points: between the midpoints of the flanks (Kaiser: its limits).
    space.k1 = kaiser ? space.window.x1 : (space.window.x1 + space.window.x2) / 2;
    // Limits 2, 3, 11, 12 give k1 = 2.5 and k2 = 11.5. With R from 1 to 3, independent_points then
    // gets 9 and 2 and returns about 13.46.
    space.k2 = kaiser ? space.window.x4 : (space.window.x3 + space.window.x4) / 2;
    space.r1 = space.rmin;
    space.r2 = space.rmax;
    return true;
}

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
    // The whole-number test comes before the cast, which would silently turn 1.5 into 1.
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

// Dividing the deviation by k^n weights each residual by k^n: at k = 2 with kweight 2 it is
// 0.00025, and the point counts 16 times as much in chi-square. k is 0-based here, unlike the
// arrays of compute_fit_statistics. fabs keeps the deviation positive for a negative k and an odd
// weight.
std::vector<float> fit_weights(const float* k, int n, int kweight)
{
    std::vector<float> sig(static_cast<std::size_t>(n > 0 ? n : 0), 0.001f);
    if (kweight != 0)
        for (int i = 0; i < n; ++i)
            sig[static_cast<std::size_t>(i)] = 0.001f / std::pow(std::fabs(k[i]), static_cast<float>(kweight));
    return sig;
}

// x, y, sig, a, lista and covar are all 1-based. covar must be indexed by parameter number, not by
// position in lista, since its rows are looked up with the numbers that lista holds.
fit_statistics compute_fit_statistics(const float x[], const float y[], const float sig[], int ndata,
                                      const float a[], int ma, const int lista[], int mfit,
                                      float** covar, float chisq, int iterations, int kweight,
                                      const fit_space& space)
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
    // Without more points than free parameters the divisor would be 0 or negative, so the value
    // stays undetermined.
    s.reduced_chi2 = ndata > mfit ? chisq / static_cast<double>(ndata - mfit) : NAN;
    s.space = space;
    s.independent = ndata;
    // A limit that is NAN or infinite makes its difference not finite, and every point then counts
    // as independent.
    if (std::isfinite(space.k2 - space.k1) && std::isfinite(space.r2 - space.r1)) {
        const double n_idp = independent_points(space.k2 - space.k1, space.r2 - space.r1);
        if (n_idp < ndata) {
            s.independent = n_idp;
            // With 100 points, 25 of them independent, 5 free parameters and chi-square 80, the
            // scale is sqrt(4) = 2 and the reduced chi-square is 80 * 0.25 / 20 = 1, where the
            // plain count gives 80 / 95 = 0.84.
            s.uncertainty_scale = std::sqrt(ndata / n_idp);
            s.too_few_independent = n_idp <= mfit;
            s.reduced_chi2 = s.too_few_independent ? NAN : chisq * (n_idp / ndata) / (n_idp - mfit);
        }
    }
    // R-factor: chisq is sum w (y - model)^2 with w = 1 / sig^2.
    double norm = 0;
    for (int i = 1; i <= ndata; ++i) {
        const double w = 1.0 / (static_cast<double>(sig[i]) * sig[i]);
        norm += w * static_cast<double>(y[i]) * y[i];
    }
    // Both sums use the same weights, so a common factor in sig cancels. A perfect model gives 0
    // and a model that is zero everywhere gives 1. Data that are all zero leave it undetermined.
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
        // A finite reduced chi-square implies ndata > mfit, so the division below is defined. The
        // plain chisq / (ndata - mfit) is used there because s.reduced_chi2 may already contain
        // the correction for independent points. With the numbers above and a variance of 0.0001,
        // the result is sqrt(0.0001 * 80 / 95) * 2, about 0.018.
        if (var >= 0 && std::isfinite(s.reduced_chi2) && !s.too_few_independent)
            s.uncertainty[p] = std::sqrt(var * chisq / (ndata - mfit)) * s.uncertainty_scale;
    }
    const std::size_t m = s.order.size();
    s.correlation.assign(m * m, NAN);
    for (std::size_t j = 0; j < m; ++j) {
        for (std::size_t k = 0; k < m; ++k) {
            const int pj = s.order[j] + 1, pk = s.order[k] + 1;
            // Widened to double before multiplying, as two small variances could underflow in
            // float. A covariance of 0.0002 with variances 0.0001 and 0.0009 gives 0.0002 / 0.0003
            // = 0.67. When the product is not positive the entry stays NAN.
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
    const fit_space& e = s.space;
    if (e.r)
        std::printf("Fit space: R %.2f to %.2f A; window %s %.2f %.2f %.2f %.2f; k weight %d\n", e.rmin, e.rmax,
                    noms_fenetre[e.window.numw], e.window.x1, e.window.x2, e.window.x3, e.window.x4, s.kweight);
    if (s.independent < s.points)
        std::printf("Independent points: %.2f (k %.2f-%.2f, R %.2f-%.2f)\n", s.independent, e.k1, e.k2, e.r1, e.r2);
    // Tested first because the reduced chi-square is NAN in this case too, and the last branch
    // would then print the wrong reason.
    if (s.too_few_independent)
        std::printf("Reduced chi2: not determined (more free parameters than independent points)\n");
    else if (std::isfinite(s.reduced_chi2))
        std::printf("Reduced chi2: %f\n", s.reduced_chi2);
    else
        std::printf("Reduced chi2: not determined (no more points than free parameters)\n");
    if (std::isfinite(s.r_factor))
        std::printf("R-factor: %f\n", s.r_factor);
    else
        std::printf("R-factor: not determined\n");
    // With nothing free, s.order is empty and both tables below would have headings only.
    if (s.free_parameters == 0) {
        std::printf("\nNo free parameter: no uncertainties.\n\n");
        return;
    }

    // One line per free parameter, named by its key: no line of the results table is
    // repeated, so that scripts reading that table find it alone.
    if (s.uncertainty_scale != 1 && !s.too_few_independent)
        std::printf("\nStandard uncertainties (scaled by the reduced chi2 and by sqrt(points / independent points) = %.3f):\n",
                    s.uncertainty_scale);
    else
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
    // Also printed when correlations are undetermined, as NAN never passes the comparison above.
    if (shown == 0)
        std::printf("  none\n");
    std::printf("\n");
}
