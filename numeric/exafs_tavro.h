// exafs_tavro.h - the EXAFS formula as the batch fitter uses it, with the fitter's tables.
//
// Index
//   pha, amp, der_pha, der_amp   phase and amplitude of each shell and their k derivatives
//   nshell                       number of shells (1 to 3)
//   a                            the 15 shell parameters (counted from 0)
//   exafs_tavro                  sets modele_exafs from these globals and fixpar
//   func_EXAFS                   one shell at k, and the sum of the nshell shells at k
#pragma once

#include "core/done.h"
#include "numeric/exafs.h"

// Phase table of each shell (column 0 k, column 1 phi).
extern done pha[3];
// Amplitude table of each shell (column 0 k, column 1 A).
extern done amp[3];
// dphi/dk of each shell's phase table.
extern done der_pha[3];
// dA/dk of each shell's amplitude table.
extern done der_amp[3];
// Number of shells.
extern int nshell;
// The shell parameters, five per shell (N, R, sigma^2, lambda, E0), counted from 0.
extern float a[15];

// Sets modele_exafs to the tavro form with nshell shells over pha, amp, der_pha, der_amp
// and fixpar, with the positions of those tables (index_tables), and returns it. Called by
// the fit before its first mrqmin, once the tables are read.
const exafs_model& exafs_tavro();
// Contribution of shell i at k = x with the parameters aa counted from 0, tavro form.
float func_EXAFS(float x, int i, const float* aa);
// Sum of the nshell shell contributions at k = x with the global parameters a.
float func_EXAFS(float x);
