// tavro: the batch fit of the EXAFS formula from a parameter file.
//
//   aa_fit, max_iter, file_to_fit   the fit's own globals (the model's are in exafs_tavro.h)
//   leer_tabla     reads a two-column data file (k and a value), or says why it cannot
//   lec            leer_tabla, or the end of the program with status 2
//   fit_setup      the fit's starting values and settings read from the parameter values
//   fit_start, fit_install, fit_tables_ready, fit_one   the steps of a run one by one, for a
//                  program that fits many spectra with the same tables (tavro's run is made
//                  of them)
//   save           writes a table as a two-column data file
//   fit_fit        Levenberg-Marquardt iterations on file_to_fit with tavro's stop rule
//   bigfit         the whole run from the parameter values to the fitted curve
//   tavro_run      parameter file and run; returns the exit status
//
// Exit statuses: 0 normal end; 1 the fatal numerical exit (singular system) or not enough
// memory for an input (said by main); 2 an input that cannot be read or used, no common k
// range, or a fitted curve that could not be written.
#pragma once

#include "core/done.h"
#include "fitter/statistics.h"

#include <string>
#include <vector>

// The parameters as returned by the fit (counted from 0, same order as a).
extern float aa_fit[15];
// Iteration limit of the fit ("max_iter").
extern int max_iter;
// Weighting of the fit ("kweight" n): the points weighted by k^2n, n = 0 weighting all alike.
extern int kweight;
// The experimental table cut to the fitted k range.
extern done file_to_fit;

// Reads the data file nomfic as two columns (k and the value) into data and returns its
// number of points. A file that cannot be read, holds text that is not a number, a value
// that is not finite (nan, inf) or fewer than two points prints "Could not read file" (the reason on standard error), waits for
// a key and ends the program with status 2.
int lec(const std::string& nomfic, done& data);
// lec's checks: the file read as two columns, at least two points, every value finite, k
// never decreasing. False with the reason in motivo (the file named there).
bool leer_tabla(const std::string& nomfic, done& data, std::string& motivo);
// Writes fichero to nomfic in the data-file format ("%f" and two blanks per value).
// Returns 1, or 0 when the file cannot be created or written (an older file stays intact).
int save(const done& fichero, const std::string& nomfic);
// Fits the free parameters of a_fit[0..5 nshell - 1] (fixpar 0) to file_to_fit with the
// standard deviation 0.001 / k^kweight per point by Levenberg-Marquardt (mrqmin), until the
// chi-square has changed by less than 0.05 on mfit x stop_value consecutive iterations or
// the iteration count reaches max_iter - 1; prints the progress line and the results table,
// leaves the fitted parameters in aa_fit and the chi-square per point in *chisq. With no
// free parameter the chi-square of the given parameters is reported (0 iterations).
// Returns 1; 0, with a message on standard error and nothing printed, when file_to_fit
// holds fewer points than there are free parameters. A singular system ends the program
// with status 1.
int fit_fit(float* chisq, const float* a_fit, int stop_value);
// The starting values and settings of a fit, read from the parameter values.
struct fit_setup {
    int nshell = 1;          // "shells"
    float a[15] = {};        // starting values, counted from 0
    int fixpar[15] = {};     // fixed flags (the lambda slots of shells 2 and 3 always fixed)
    fit_range range;         // "kmin", "kmax", "kweight"
    fit_space space;         // the space of the fit and its keys
    int max_iter = 200;      // "max_iter"
    int stop_value = 0;      // "stop_fit"
    bool pi[3] = {};         // "pi1".."pi3": pi added to that shell's phase
};
// Reads the parameter values par into s: 0, or 2 after a message on standard error (a shell
// count outside 1..3, a starting value that is not finite, a bad k range, weight or space).
int fit_start(const std::vector<std::string>& par, fit_setup& s);
// The model's globals (nshell, a, fixpar, kweight, max_iter) from s.
void fit_install(const fit_setup& s);
// Once pha[] and amp[] are read: pi added to the phases s asks it for, and the derivative
// tables der_pha, der_amp of the s.nshell shells made.
void fit_tables_ready(const fit_setup& s);
// One fit as tavro's run makes it, once fit_install and fit_tables_ready are done: the
// experimental table experimental (k, chi; E - E0 in eV when energie, for a fit in R
// space), named nom_exp in messages, with the lines of its history (historia: the filter
// that made it gives the independent points of a fit in k space); the common k range of the
// data and the tables, the fit in the space of s, k_curva the k grid of the fitted curve.
// bavard: as tavro, every text printed, no overlap and a singular system ending the
// program. Otherwise not a word: 1 fitted (aa_fit, last_fit); 0 with the reason in motivo
// (no overlap, too few points, a chi-square that is not finite, the R-space transform
// refused: its own message on standard error); -1 a singular system.
int fit_one(const done& experimental, bool energie, const std::string& nom_exp, const std::vector<std::string>& historia,
            const fit_setup& s, bool bavard, std::vector<float>& k_curva, std::string& motivo);
// The whole run over the 54 parameter values par (see parametres.h): files, common k range,
// fit, results, fitted curve, farewell. Returns the exit status (0, or 2 when the fitted
// curve could not be written or the k range holds too few points for the free parameters);
// ends the program itself on the failures listed above.
int bigfit(const std::vector<std::string>& par);
// tavro's run once the command line is read: the parameter file named (nullptr when none
// was given: the usage texts, then "param.inp"; "-" reads the standard input). Returns the
// exit status.
int tavro_run(const std::string* nom_fichier);
