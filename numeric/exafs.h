// exafs.h - the single-scattering EXAFS formula of up to three shells, its derivatives for
// the Levenberg-Marquardt fit, and the model context that says which tables each shell uses.
//
// Index
//   c_E0              constant turning an edge shift (eV) into a shift of k^2 (A^-2)
//   exafs_form        the two forms of the formula: the interactive fit, the batch fitter
//   exafs_model       model context: form, shell count, phase/amplitude tables per shell
//   modele_exafs      the model fder_exafs evaluates (set by exafs_ornik() or exafs_tavro())
//   fixpar            fixed flags of the 15 shell parameters (not 0 = fixed), both programs
//   exafs_couche      one shell evaluated at one k: contribution and its parts
//   couche_exafs      the formula of one shell (the one place it is written)
//   table_value       column-1 value of the first tabulated point at or above k
//   index_tables      the constant-time positions of a model's tables (table_grid.h)
//   exponencial       exp with its argument clamped to [-8, 8]
//   fder_exafs        model and derivatives in the form mrqmin takes
//
// Parameters: 15 floats, five per shell s in the order N, R (A), sigma^2 (A^2), lambda (A),
// E0 (eV), at a[5s]..a[5s+4] counted from 0 (a[5s+1]..a[5s+5] counted from 1).
// The ornik side is in exafs_ornik.h, the tavro side in exafs_tavro.h.
#pragma once

#include "core/table_grid.h"

class done;

// k'^2 = k^2 - c_E0 E0 (eV^-1 A^-2).
constexpr double c_E0 = 0.26234884;

// ornik: shift skipped for |E0| <= 1e-4, each shell's own lambda (no damping for
// lambda <= 1e-4), plain exp, d/dE0 as tavro's for a free E0 whose shell has its derivative
// tables, else 0. tavro: lambda of shell 1 for every shell, exponencial, analytic d/dE0 for
// a free E0.
enum class exafs_form { ornik, tavro };

// Which tables the shells of the model use; pointers to tables owned by the program.
struct exafs_model {
  exafs_form form = exafs_form::ornik;  // which form of the formula
  int nshell = 0;                       // shells in the model (1 to 3); 0 = not set
  const done* pha[3] = {};              // phase of each shell: column 0 k, column 1 phi(k)
  const done* amp[3] = {};              // amplitude of each shell: column 0 k, column 1 A(k)
  const done* der_pha[3] = {};          // dphi/dk against k (ornik: shells with E0 free)
  const done* der_amp[3] = {};          // dA/dk against k (ornik: shells with E0 free)
  const int* fixpar = nullptr;          // fixed flags, entry j for parameter j + 1
  // Positions on the k column of each table above, in the same order; a grid that does not
  // cover its table (not built, or the table changed since) leaves that table to the
  // bisection, so the values are the same either way.
  table_grid pha_grid[3], amp_grid[3], der_pha_grid[3], der_amp_grid[3];
};

// The model that fder_exafs evaluates.
extern exafs_model modele_exafs;
// Fixed flags of the shell parameters, entry j for parameter j + 1 (not 0 = fixed).
extern int fixpar[15];

// One shell at one k.
struct exafs_couche {
  float kp = 0;    // shifted wave number k'
  float phi = 0;   // phase at k'
  float amp = 0;   // amplitude at k'
  float chi = 0;   // contribution N h A sin(2 k' R + phi)
  float h = 0;     // M D / (k' R^2): the contribution without N, A and the sine
  float s = 0;     // sin(2 k' R + phi)
  float c = 0;     // cos(2 k' R + phi)
};

// Contribution of shell s at k = x with its parameters at a0[5s..5s+4] (counted from 0):
// chi = (N / R^2) M A / k' sin(2 k' R + phi) D, M the mean-free-path and D the
// Debye-Waller factor of the model's form. A shell number outside 0..2 contributes 0.
exafs_couche couche_exafs(const exafs_model& m, int s, float x, const float* a0);
// Column-1 value of t at the first point whose k (column 0) is not below k (no
// interpolation); the first point below the table, the last beyond it, 0 for an empty table.
float table_value(const done& t, float k);
// The same value, the position taken from grid g when g covers t's k column.
float table_value(const done& t, const table_grid& g, float k);
// Builds the grids of every table the model names (O(points) each): call once the tables
// are read and before a fit, and again whenever a table changes.
void index_tables(exafs_model& m);
// exp(val) with val clamped to [-8, 8].
float exponencial(float val);
// Model function for mrqmin over modele_exafs: *y = sum of the shell contributions at x,
// dyda[1..na] their derivatives with respect to a[1..na] (counted from 1).
void fder_exafs(float x, float a[], float* y, float dyda[], int na);
