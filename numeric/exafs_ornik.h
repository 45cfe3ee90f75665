// exafs_ornik.h - the EXAFS formula as the interactive fit uses it: shells take their tables
// from the workspace phase and amplitude files.
//
// Index
//   phase, amplitude   file number (1 to 4) of the phase and amplitude of each shell
//   nc                 number of shells minus one (0 to 2)
//   exafs_ornik        sets modele_exafs from ph[], am[], phase, amplitude and nc
//   func_EXAFS         contribution of one shell at k
//   simula_EXAFS       model on the 0.03 A^-1 grid from k_ini to k_fin, into tampon
#pragma once

#include "numeric/exafs.h"

// Phase file number of each shell: the shell's table is ph[phase[s] - 1].
extern int phase[3];
// Amplitude file number of each shell: the shell's table is am[amplitude[s] - 1].
extern int amplitude[3];
// Number of shells minus one.
extern int nc;

// Sets modele_exafs to the ornik form with shells 0..nc and returns it. Called by a fit
// before its first mrqmin (file numbers outside 1..4 are taken as 1). A shell whose E0 is
// free (fixpar) gets the derivative tables of its phase and amplitude, for d/dE0.
const exafs_model& exafs_ornik();
// Contribution of shell i at k = x, parameters a counted from 0, ornik form.
float func_EXAFS(int i, float x, const float* a);
// tampon becomes a copy of calcul holding the model (shells 0..nc, parameters a counted
// from 0) at k = (g + i) 0.03, g = (int)(k_ini / 0.03), i = 0..(int)((k_fin - k_ini) / 0.03),
// two columns, file type .fit (index 15).
void simula_EXAFS(const float* a, float k_ini, float k_fin);
