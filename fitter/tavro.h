// tavro: the batch fit of the EXAFS formula from a parameter file.
//
//   aa_fit, max_iter, file_to_fit   the fit's own globals (the model's are in exafs_tavro.h)
//   lec            reads a two-column data file (k and a value)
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
// The whole run over the 54 parameter values par (see parametres.h): files, common k range,
// fit, results, fitted curve, farewell. Returns the exit status (0, or 2 when the fitted
// curve could not be written or the k range holds too few points for the free parameters);
// ends the program itself on the failures listed above.
int bigfit(const std::vector<std::string>& par);
// tavro's run once the command line is read: the parameter file named (nullptr when none
// was given: the usage texts, then "param.inp"; "-" reads the standard input). Returns the
// exit status.
int tavro_run(const std::string* nom_fichier);
