// fit.h - the fit of the EXAFS formula with one to three shells (treatment menu choice 16).
//
// Index
//   max_iter, skip_trace, xi, xf   the settings of a run: iteration limit, plot step, limits
//   fit_progres                    what a run calls to draw its progress
//   fit_boucle                     the stop rule of a run over any iteration (no model)
//   fit_points                     the fit points that two limits bracket in calcul
//   fit_refus, fit_verifier        what keeps a run (or a simulation) from starting
//   fit_fit                        one fit run over calcul (no screen)
//   fit_items_couche               the lines of the block "SHELL n" of a saved fitted curve
//   fit                            the screen
//
// A run fits the shell parameters of the ornik form of the formula (numeric/exafs_ornik.h:
// phase, amplitude, nc; numeric/exafs.h: fixpar) to column 1 of calcul between xi and xf,
// each point with the standard deviation 0.0001, by Levenberg-Marquardt iterations
// (numeric/mrq.h). Parameters: 15 floats counted from 0, five per shell (N, R in A,
// sigma^2 in A^2, lambda in A, E0 in eV).
#pragma once

#include <functional>
#include <string>
#include <vector>

class fichier;

// Iteration limit of a run (mrqmin calls, the first and the final one included).
extern int max_iter;
// A run draws its progress at every iteration that is a multiple of skip_trace, and after
// its final call.
extern int skip_trace;
// Fit limits (k, A^-1).
extern float xi, xf;

// Called by a run with the current parameters (counted from 0) and the caption of the
// progress ("Iteration: 5"); empty: no drawing.
using fit_progres = std::function<void(const float* a, const std::string& caption)>;

// The stop rule of a run. pas(alamda) makes one mrqmin call and gives false when the
// system was singular; chi2() the chi-square it left. Calls pas with alamda < 0 once, then
// while fewer than 25 stalled iterations were counted and the count is below max_iter - 1
// (an iteration whose chi-square is above the one before resets the stalled count, one that
// differs from it by less than 0.001 adds to it), then once with alamda = 0. trace(count)
// is called at every count that is a multiple of skip_trace and after the final call.
// Returns the number of calls made, or -1 when one of them was singular (it ends the run).
int fit_boucle(int max_iter, int skip_trace, const std::function<bool(float& alamda)>& pas,
               const std::function<float()>& chi2, const std::function<void(int count)>& trace);

// The fit points between limits x1 and x2 of f: the first point index at or above each
// limit (table search on column 0), the points from the first index to the second minus 3.
struct fit_plage {
  int ixi = 0;    // first fit point
  int ndata = 0;  // number of fit points (ixf - ixi - 2; 0 or below: none)
};
fit_plage fit_points(const fichier& f, float x1, float x2);

// Why a run or a simulation does not start.
enum class fit_refus {
  aucun,          // it can start
  parametres,     // every parameter of the shown shells is fixed (a beep)
  reglages,       // Max iter below 3 or a Plot step of 0 or below (a beep)
  trop_peu,       // the limits bracket fewer points than free parameters (a message)
  table,          // a table does not cover the k' needed, or a k' is 0 or below (a message)
};
// What is checked, and the two lines of the message to show (empty for a beep).
struct fit_verdict {
  fit_refus refus = fit_refus::aucun;
  std::string ligne1, ligne2;
};
// The checks of a run over calcul with the settings max_iter, skip_trace, xi, xf, the shells
// 0..nc of a (counted from 0), phase, amplitude and fixpar; run false checks a simulation:
// only the tables, over the 0.03 grid from kmin to kmax.
fit_verdict fit_verifier(const float* a, bool run, float kmin = 0, float kmax = 0);

// One fit run over the globals (see the header comment), progress drawn through progres.
// Returns 1 after a completed run, a_fit then holding the fitted parameters and *chisq the
// chi-square divided by the number of points; 0 when an elimination found the system
// singular (a_fit holds the parameters of the last successful step). *appels, when given,
// receives the number of mrqmin calls.
int fit_fit(float* a_fit, float* chisq, const fit_progres& progres, int* appels = nullptr);

// The label / value lines of the block "SHELL s+1" for the parameters of shell s of a
// (counted from 0) with the list lines of its phase and amplitude files.
std::vector<std::string> fit_items_couche(const float* a, int s, const std::string& phase_ligne,
                                          const std::string& amplitude_ligne);

// The fit screen on calcul.
void fit();
