// mrq.cpp - Levenberg-Marquardt iteration and the curvature matrix it needs.
#include "numeric/mrq.h"

#include "numeric/lsq.h"

namespace {

// State of the fit in progress, from the call with alamda < 0 to the call with alamda = 0.
float* atry_ = nullptr;     // trial parameters a + da, [1..ma]
float* beta_ = nullptr;     // gradient at the current parameters, [1..ma]
float* da_ = nullptr;       // step, then scratch gradient at the trial, [1..ma]
float** oneda_ = nullptr;   // right-hand side of the damped equations, [1..mfit][1..1]
float ochisq_ = 0.0f;       // chi-square of the current parameters
int ma_ = 0;                // parameter count the state was made for
int mfit_ = 0;              // fitted parameter count the state was made for

void release_state() {
  if (!atry_) return;
  free_matrix(oneda_, 1, mfit_, 1, 1);
  free_vector(da_, 1, ma_);
  free_vector(beta_, 1, ma_);
  free_vector(atry_, 1, ma_);
  atry_ = beta_ = da_ = nullptr;
  oneda_ = nullptr;
  ma_ = mfit_ = 0;
}

}  // namespace

nr_status mrqmin(const float x[], const float y[], const float sig[], int ndata, float a[],
                 int ma, int lista[], int mfit, float** covar, float** alpha, float* chisq,
                 mrq_model funcs, float* alamda) {
  if (*alamda < 0.0f) {
    // A fit abandoned without its final call leaves its state: the new one replaces it.
    release_state();
    complete_lista(lista, ma, mfit, "Bad LISTA permutation in MRQMIN-1",
                   "Bad LISTA permutation in MRQMIN-2");
    atry_ = vector(1, ma);
    beta_ = vector(1, ma);
    da_ = vector(1, ma);
    oneda_ = matrix(1, mfit, 1, 1);
    ma_ = ma;
    mfit_ = mfit;
    *alamda = 0.001f;
    mrqcof(x, y, sig, ndata, a, ma, lista, mfit, alpha, beta_, chisq, funcs);
    ochisq_ = *chisq;
  }
  if (!atry_) nrerror("MRQMIN called without its initialisation");
  if (ma != ma_ || mfit != mfit_) nrerror("MRQMIN called with another parameter count");
  for (int j = 1; j <= mfit; j++) {
    for (int k = 1; k <= mfit; k++) covar[j][k] = alpha[j][k];
    covar[j][j] = alpha[j][j] * (1.0f + *alamda);
    oneda_[j][1] = beta_[j];
  }
  const nr_status st = gaussj(covar, mfit, oneda_, 1);
  if (st != nr_status::ok) return st;
  for (int j = 1; j <= mfit; j++) da_[j] = oneda_[j][1];
  if (*alamda == 0.0f) {
    covsrt(covar, ma, lista, mfit);
    release_state();
    return nr_status::ok;
  }
  for (int j = 1; j <= ma; j++) atry_[j] = a[j];
  for (int j = 1; j <= mfit; j++) atry_[lista[j]] = a[lista[j]] + da_[j];
  mrqcof(x, y, sig, ndata, atry_, ma, lista, mfit, covar, da_, chisq, funcs);
  if (*chisq < ochisq_) {
    *alamda *= 0.1f;
    ochisq_ = *chisq;
    for (int j = 1; j <= mfit; j++) {
      for (int k = 1; k <= mfit; k++) alpha[j][k] = covar[j][k];
      beta_[j] = da_[j];
      a[lista[j]] = atry_[lista[j]];
    }
  } else {
    *alamda *= 10.0f;
    *chisq = ochisq_;
  }
  return nr_status::ok;
}

void mrqcof(const float x[], const float y[], const float sig[], int ndata, float a[], int ma,
            const int lista[], int mfit, float** alpha, float beta[], float* chisq,
            mrq_model funcs) {
  float* dyda = vector(1, ma);
  for (int j = 1; j <= mfit; j++) {
    for (int k = 1; k <= j; k++) alpha[j][k] = 0.0f;
    beta[j] = 0.0f;
  }
  *chisq = 0.0f;
  for (int i = 1; i <= ndata; i++) {
    float ymod = 0.0f;
    funcs(x[i], a, &ymod, dyda, ma);
    const float sig2i = 1.0f / (sig[i] * sig[i]);
    const float dy = y[i] - ymod;
    for (int j = 1; j <= mfit; j++) {
      const float wt = dyda[lista[j]] * sig2i;
      for (int k = 1; k <= j; k++) alpha[j][k] += wt * dyda[lista[k]];
      beta[j] += dy * wt;
    }
    *chisq += dy * dy * sig2i;
  }
  for (int j = 2; j <= mfit; j++)
    for (int k = 1; k < j; k++) alpha[k][j] = alpha[j][k];
  free_vector(dyda, 1, ma);
}
