// statistics: what tavro says of a fit beyond its parameters, and the fitted k range.
//
//   fit_range            the fitted k range and weighting asked by the parameter file
//   read_fit_range       "kmin", "kmax", "kweight" of the parameter values, checked
//   fit_space            the space of the fit (k or R), its R range and window
//   read_fit_space       "space", "rmin", "rmax", "window", "wk1".."wk4", "tau", "rwidth"
//   fit_space_in_use     the space of the run's fit (read by fit_fit)
//   independent_points   2 dk dr / pi + 2
//   fit_weights          standard deviation of each point for the k weighting
//   fit_statistics       uncertainties, correlations, reduced chi-square, R-factor of a fit
//   last_fit             the statistics of the run's fit (for the JSON summary)
//   compute_fit_statistics  fills fit_statistics from the last Levenberg-Marquardt state
//   print_fit_statistics    the statistics block printed after the results table
//
// Weighting: with kweight n the fit minimises sum k^2n (chi - model)^2, that is the
// chi-square with the standard deviation 0.001 / k^n per point (0.001 for n = 0).
//
// Uncertainties: the final mrqmin call (alamda = 0) leaves covar = alpha^-1, alpha the
// curvature matrix sum dy/da_j dy/da_k / sig^2 at the fitted parameters. The data carry no
// uncertainties of their own, so the standard uncertainty of a free parameter j is
//   u_j = sqrt(covar[j][j] * chi2 / (points - free parameters))
// (the reduced chi-square takes the place of the unknown data scatter), and the
// correlation of j and k is covar[j][k] / sqrt(covar[j][j] covar[k][k]).
// R-factor = sum w (chi - model)^2 / sum w chi^2, w = 1 / sig^2 (so k^2n).
//
// Independent points: a signal known over dk (A^-1) and dr (A) holds
// N_idp = 2 dk dr / pi + 2 independent pieces of information (Stern, Phys. Rev. B 48, 9825
// (1993)). In R space dk runs between the midpoints of the window's flanks (Kaiser: its two
// limits) and dr = rmax - rmin; in k space, on a filtered signal, dk is the fitted k range
// and dr runs between the midpoints of the filter's flanks. When N_idp < points, u_j is
// multiplied by sqrt(points / N_idp) and the reduced chi-square is
// chi2 (N_idp / points) / (N_idp - free parameters); with N_idp at most the free
// parameters neither is determined. Unfiltered k-space data: every point is independent.
#pragma once

#include "numeric/transform.h"

#include <cmath>
#include <string>
#include <vector>

// Fitted k range and weighting of a run.
struct fit_range {
    float kmin = 3.0f;  // lowest k fitted (A^-1), before the data's own range cuts it
    float kmax = 11.0f; // highest k fitted
    int kweight = 0;    // n: kn chi(k) fitted against kn model; 0 fits chi(k) as it is
};

// Reads "kmin", "kmax" and "kweight" from the parameter values par (parametres.h) into
// range. False, with a message on standard error, when kmin or kmax is not a finite
// number, kmin is not above 0 or not below kmax, or kweight is not a whole number from 0
// to 10.
bool read_fit_range(const std::vector<std::string>& par, fit_range& range);

// The space of a fit: what is compared, and what the independent points come from.
struct fit_space {
    bool r = false;                 // transforms compared over rmin..rmax (else chi(k) itself)
    float rmin = 1.0f, rmax = 3.0f; // R range fitted (A)
    fenetre_tf window;              // the transform's window (limits in A^-1)
    float rwidth = NAN;             // dr of a filtered k-space signal without history (A)
    // dk and dr of the independent points over k1..k2 and r1..r2; NaN when every point of
    // the fit is independent (unfiltered k-space data).
    float k1 = NAN, k2 = NAN, r1 = NAN, r2 = NAN;
};

// Reads "space", "rmin", "rmax", "window", "wk1".."wk4" (empty: kmin - 1, kmin, kmax,
// kmax + 1 of range), "tau" and "rwidth" (empty: none) into space. False, with a message on
// standard error, when "space" is neither k nor r, or a value the space uses cannot be
// used: in R space rmin not from 0 to below rmax, a window number not 0 to 3, limits not
// finite or not increasing (Kaiser: wk1 below wk4), tau not above 0, or a kweight not 1, 2
// or 3 (the transform's weight); an rwidth that is not a positive number.
bool read_fit_space(const std::vector<std::string>& par, const fit_range& range, fit_space& space);

// The space of the run's fit (k space, every point independent, unless bigfit sets it).
extern fit_space fit_space_in_use;

// 2 dk dr / pi + 2.
double independent_points(double dk, double dr);

// The standard deviation of each point k[0..n-1] for the weighting n: 0.001 / k^n
// (exactly 0.001 when n = 0; a point at k = 0 then has no weight).
std::vector<float> fit_weights(const float* k, int n, int kweight);

// Correlations shown: those above this in magnitude.
inline constexpr double strong_correlation = 0.8;

// Names of the 15 fit parameters after the parameter file's keys (n1, d1, s1, l123, e1,
// n2, ...; the lambda slots of shells 2 and 3, always fixed, are "l123" too).
extern const char* const fit_parameter_names[15];

// Statistics of one fit.
struct fit_statistics {
    bool done = false;           // a fit ran and these are its statistics
    int points = 0;              // points of the fitted range
    int free_parameters = 0;     // mfit
    int iterations = 0;          // as in the results table
    int shells = 0;              // nshell
    float kfirst = 0, klast = 0; // first and last k fitted
    int kweight = 0;
    double chi2 = 0;             // the weighted chi-square of the results table
    double reduced_chi2 = 0;     // chi2 / (points - free_parameters); NaN when not determined
    double r_factor = 0;         // weighted R-factor; NaN when the data are all zero
    float value[15] = {};        // fitted parameters (counted from 0)
    bool free[15] = {};          // parameter j fitted
    double uncertainty[15] = {}; // u_j of a free parameter; NaN when fixed or not determined
    std::vector<int> order;      // the free parameters (counted from 0) in fitting order
    std::vector<double> correlation; // order.size() squared, row after row
    fit_space space;             // the space fitted and the limits of the independent points
    double independent = 0;      // N_idp (points when every point is independent)
    double uncertainty_scale = 1; // sqrt(points / N_idp) when N_idp < points, else 1
    bool too_few_independent = false; // N_idp at most the free parameters
};

// The statistics of the run's fit, filled by fit_fit.
extern fit_statistics last_fit;

// Statistics of the fit over x, y, sig [1..ndata] at the parameters a[1..ma] with the free
// parameters lista[1..mfit], covar the covariance matrix in parameter order that the final
// mrqmin call gave (not read when mfit = 0) and chisq the chi-square at a; space says what
// the points are (in k space x holds k; in R space kfirst and klast are the first and last
// points transformed, set by the caller).
fit_statistics compute_fit_statistics(const float x[], const float y[], const float sig[], int ndata,
                                      const float a[], int ma, const int lista[], int mfit,
                                      float** covar, float chisq, int iterations, int kweight,
                                      const fit_space& space);

// Prints the statistics block: points, free parameters, k range and weight, the space of an
// R-space fit ("Fit space: R 1.00 to 3.00 A; window Hanning 3.00 4.00 12.00 13.00; k weight
// 2"), the independent points when fewer than the points ("Independent points: 7.09 (k
// 4.00-12.00, R 1.00-2.00)"), reduced chi-square, R-factor, each free parameter by its key
// with its value and uncertainty, and every correlation above 0.8 in magnitude. No line of the results table ("Shell 1:", its
// column titles, "chi2:") is repeated, so that scripts reading the table keep finding it.
void print_fit_statistics(const fit_statistics& s);
