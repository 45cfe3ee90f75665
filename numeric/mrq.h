// mrq.h - Levenberg-Marquardt iterations for non-linear least squares (1-based arrays).
//
// Index
//   mrq_model   model function type: value and derivatives at x for the parameters a[1..ma]
//   mrqmin      one Levenberg-Marquardt iteration (initialisation, step, or final call)
//   mrqcof      curvature matrix, gradient and chi-square at the parameters a
//
// A fit driver calls mrqmin once with alamda < 0, then with the returned alamda as long as
// its own stop rule says go on, then once with alamda = 0 for the covariance matrix. The work
// vectors between the calls are held in one state inside mrqmin: one fit at a time.
#pragma once

#include "numeric/nr.h"

// Model of a fit: *ymod = y(x; a), dyda[1..ma] = dy/da[k].
using mrq_model = void (*)(float x, float a[], float* ymod, float dyda[], int ma);

// One Levenberg-Marquardt iteration over x, y, sig [1..ndata] with the parameters a[1..ma],
// lista/mfit as for lfit. alamda < 0: initialisation (lista completed, alamda = 0.001);
// alamda = 0: covar becomes the covariance matrix in parameter order and the state is
// released. Otherwise a trial step from the damped normal equations is taken when it lowers
// the chi-square strictly (alamda / 10) and refused otherwise (alamda x 10, a and *chisq
// unchanged). Returns ok, or the singular case met by the elimination; then a, alpha,
// *chisq, *alamda and the state are as they were before the call.
nr_status mrqmin(const float x[], const float y[], const float sig[], int ndata, float a[],
                 int ma, int lista[], int mfit, float** covar, float** alpha, float* chisq,
                 mrq_model funcs, float* alamda);
// Curvature alpha[1..mfit][1..mfit], gradient beta[1..mfit] and *chisq at a.
void mrqcof(const float x[], const float y[], const float sig[], int ndata, float a[], int ma,
            const int lista[], int mfit, float** alpha, float beta[], float* chisq,
            mrq_model funcs);
