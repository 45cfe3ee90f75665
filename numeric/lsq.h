// lsq.h - linear least squares and polynomial fits (1-based arrays).
//
// Index
//   lfit_basis   basis function type of lfit: fills afunc[1..ma] at x
//   complete_lista  appends the fixed parameters to lista, stops on a bad list
//   lfit         general linear least squares with some parameters held fixed
//   gaussj       Gauss-Jordan elimination with full pivoting (inverse and solutions)
//   covsrt       spreads the covariance of the fitted parameters to full parameter order
//   fun          polynomial basis 1, x, x^2, ...
//   fitpoly      polynomial fit with `ordre` coefficients, some of them fixed
//   polifit_     polynomial fit of degree `ordre` over points idep..ifin-1 of 0-based columns
//
// lista[1..ma]: the first mfit entries name the fitted parameters; the routines fill the
// entries mfit+1..ma with the fixed ones in increasing order (lista needs room for ma).
#pragma once

#include "numeric/nr.h"

// Basis of a linear model: afunc[1..ma] = X_k(x).
using lfit_basis = void (*)(float x, float afunc[], int ma);

// Appends to lista[mfit+1..ma] the parameters 1..ma not named in lista[1..mfit], in
// increasing order. A parameter named twice ends the program with err_twice; a list that
// does not come out as exactly ma entries (mfit outside 0..ma, or a number outside 1..ma)
// ends it with err_count. Nothing is written beyond lista[ma].
void complete_lista(int lista[], int ma, int mfit, const char* err_twice, const char* err_count);
// Normal equations formed and solved in double precision (Gauss-Jordan as gaussj): fits y = sum a[k] X_k(x) to x[1..ndata], y, sig.
// On return a[lista[1..mfit]] are fitted, covar[1..ma][1..ma] is the covariance in
// parameter order and *chisq the chi-square. A parameter named twice or outside 1..ma ends
// the program ("Bad LISTA permutation in LFIT-1" / "-2"). A singular system is not an error:
// the values left by the interrupted elimination are used; its status is returned.
nr_status lfit(const float x[], const float y[], const float sig[], int ndata, float a[], int ma,
               int lista[], int mfit, float** covar, float* chisq, lfit_basis funcs);
// Gauss-Jordan elimination with full pivoting: a[1..n][1..n] becomes its inverse and
// b[1..n][1..m] the solutions of a x = b. On a singular matrix it stops at once (a and b as
// far as the elimination came) and returns which case it met.
nr_status gaussj(float** a, int n, float** b, int m);
// Spreads the mfit x mfit covariance held in the upper-left corner of covar (order of
// lista) to covar[1..ma][1..ma] in parameter order, zero for the fixed parameters.
void covsrt(float** covar, int ma, const int lista[], int mfit);
// Polynomial basis: afunc[1] = 1, afunc[i] = afunc[i-1] x for i = 2..mma.
void fun(float x, float afunc[], int mma);
// lfit with the basis fun: ordre coefficients a[1..ordre] (a[1] the constant term) through
// x, y, sig [1..npt]; the coefficients not named in lista[1..mfit] keep their entry values.
// Returns the chi-square.
float fitpoly(int npt, int ordre, const float x[], const float y[], const float sig[], int mfit,
              int lista[], float a[]);
// Polynomial of degree ordre, all coefficients free, through colx[i], coly[i] for
// i = idep..ifin-1 (columns counted from 0); coefficients in a[1..ordre+1] (a[0] untouched),
// every point with the standard deviation 0.25. Returns the chi-square (16 x the sum of the
// squared residuals).
float polifit_(int ordre, int idep, int ifin, const float colx[], const float coly[], float a[]);
