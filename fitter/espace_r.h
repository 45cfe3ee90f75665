// espace_r: tavro's fit in R space. The data and the model go through the transform of
// ornik's transform screen (numeric/transform.h: the grid of multiples of 0.03 A^-1, the
// k^n weight, the window and the 2048-point transform); the residuals are the real and the
// imaginary parts of the two transforms at every row with rmin <= R <= rmax. The model's
// derivatives are transformed the same way (the transform is linear).
//
//   donnees_r          the data on the transform grid, the plan of their transform and
//                      the arrays the Levenberg-Marquardt fit takes
//   regriller_r        the data on the transform grid
//   preparer_espace_r  their transform for a space
//   modele_r           the model of the fit in R space in the form mrqmin takes
//
// Standard deviation of each residual: with a standard deviation of 0.001 on every chi(k)
// point (that of the fit in k space), each of Re F and Im F has
// 0.001 sqrt(sum_p (w_p k_p^n)^2 / 2), so that the chi-square and the stop rule of the fit
// keep their scale.
#pragma once

#include "core/done.h"
#include "fitter/statistics.h"
#include "numeric/transform.h"

#include <string>
#include <vector>

// The data of a fit in R space.
struct donnees_r {
    std::vector<float> k, chi;     // the data on the transform grid
    plan_tf plan;                  // the transformed points, their weights and places
    std::vector<int> lignes;       // the rows fitted (R = m pi / (2048 pas), m in lignes)
    // 1-based arrays of 2 lignes.size() residuals for mrqmin: x[i] = i; y the real parts of
    // the data's transform at the rows, then the imaginary parts; sig their standard deviation.
    std::vector<float> x, y, sig;
    int points() const { return static_cast<int>(lignes.size()) * 2; }
    float kfirst() const { return k[static_cast<std::size_t>(plan.i1)]; }
    float klast() const { return k[static_cast<std::size_t>(plan.i4)]; }
};

// The experimental table (k, or E - E0 in eV when energie, turned into k as the transform
// screen does) regridded into d.k and d.chi. False, with a message on standard error
// naming nom (the data file), when it holds too few points on the grid or its k range spans
// more steps than the grid may hold.
bool regriller_r(const done& experimental, bool energie, const std::string& nom, donnees_r& d);

// The regridded data of d windowed and transformed with the k weight kweight over the rows
// of e's R range, and d made the data of modele_r. k_lo and k_hi: the k range the data and
// the phase and amplitude tables share, which the window must lie in. False, with a
// message on standard error, when the window reaches beyond k_lo..k_hi or the transform
// refuses it, or no row of the transform lies in rmin..rmax.
bool preparer_espace_r(donnees_r& d, const fit_space& e, int kweight, float k_lo, float k_hi);

// The model of the fit in R space for mrqmin: the residual x (1..d.points()) of the
// transform of the EXAFS formula (fder_exafs over modele_exafs) on the grid of the data set
// by preparer_espace_r, and its derivatives. The transforms are computed once for each new
// set of parameters.
void modele_r(float x, float a[], float* y, float dyda[], int ma);
