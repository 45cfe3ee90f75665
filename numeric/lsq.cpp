// lsq.cpp - linear least squares, Gauss-Jordan elimination, covariance sorting, polynomials.
#include "numeric/lsq.h"

#include <cmath>
#include <utility>
#include <vector>

#include "core/done.h"

// Fits a linear combination of basis functions to weighted data through the normal equations, with
// some coefficients free and the others held. The array lista steers it: its first mfit entries
// name the free coefficients, and complete_lista appends the rest before lfit sums the system in
// lista order. The elimination turns that system into its inverse and the solution, and covsrt
// then spreads the inverse into parameter order. polifit_ runs the same path for a polynomial over
// a slice of two columns. Indices count from 1 except in the columns given to polifit_.
void complete_lista(int lista[], int ma, int mfit, const char* err_twice,
                    const char* err_count) {
  if (mfit < 0 || mfit > ma) nrerror(err_count);
  // kk is the next slot to fill. With ma = 4, mfit = 2 and lista = 3, 1, the numbers 2 and 4 go to
  // slots 3 and 4, and kk ends at 5 = ma + 1.
  int kk = mfit + 1;
  for (int j = 1; j <= ma; j++) {
    int ihit = 0;
    for (int k = 1; k <= mfit; k++)
      if (lista[k] == j) ihit++;
    if (ihit == 0) {
      // A number outside 1..ma or named twice among the first mfit leaves too many to
      // append: they are counted, never written beyond lista[ma], so that a parameter named
      // twice is still reported as such below.
      if (kk <= ma) lista[kk] = j;
      kk++;
    } else if (ihit > 1) {
      nrerror(err_twice);
    }
  }
  if (kk != ma + 1) nrerror(err_count);
}

namespace {

// Gauss-Jordan elimination with full pivoting on 1-based rows of T (see gaussj).
template <class T>
nr_status gauss_jordan(T** a, int n, T** b, int m);

}  // namespace

nr_status lfit(const float x[], const float y[], const float sig[], int ndata, float a[], int ma,
               int lista[], int mfit, float** covar, float* chisq, lfit_basis funcs) {
  complete_lista(lista, ma, mfit, "Bad LISTA permutation in LFIT-1",
                 "Bad LISTA permutation in LFIT-2");
  // The normal equations are formed and solved in double precision: a polynomial over
  // abscissas of some 12000 (energies in eV) loses every digit of its linear term in float.
  std::vector<double> store((ma + 1) * (ma + 1) + 2 * (ma + 1), 0.0);
  std::vector<double*> rows(ma + 1), brow(ma + 1);
  for (int j = 0; j <= ma; j++) {
    // Row 0 and column 0 stay unused so that the elimination can count from 1; beta needs two
    // doubles a row for its single column 1.
    rows[j] = &store[j * (ma + 1)];
    brow[j] = &store[(ma + 1) * (ma + 1) + 2 * j];
  }
  double** alpha = rows.data();
  double** beta = brow.data();
  float* afunc = vector(1, ma);
  for (int i = 1; i <= ndata; i++) {
    funcs(x[i], afunc, ma);
    double ym = y[i];
    // Held coefficients keep the values a has on entry; their share is taken off y, so the free
    // ones fit only the remainder.
    if (mfit < ma)
      for (int j = mfit + 1; j <= ma; j++) ym -= static_cast<double>(a[lista[j]]) * afunc[lista[j]];
    const double sig2i = 1.0 / (static_cast<double>(sig[i]) * sig[i]);
    for (int j = 1; j <= mfit; j++) {
      const double wt = afunc[lista[j]] * sig2i;
      for (int k = 1; k <= j; k++) alpha[j][k] += wt * afunc[lista[k]];
      beta[j][1] += ym * wt;
    }
  }
  // Only the lower triangle was summed; the elimination reads the full matrix.
  for (int j = 2; j <= mfit; j++)
    for (int k = 1; k < j; k++) alpha[k][j] = alpha[j][k];
  const nr_status st = gauss_jordan(alpha, mfit, beta, 1);
  for (int j = 1; j <= mfit; j++) {
    a[lista[j]] = static_cast<float>(beta[j][1]);
    for (int k = 1; k <= mfit; k++) covar[j][k] = static_cast<float>(alpha[j][k]);
  }
  // Chi-square uses all ma coefficients, as rounded to float, against the original y.
  double sum2 = 0.0;
  for (int i = 1; i <= ndata; i++) {
    funcs(x[i], afunc, ma);
    double sum = 0.0;
    for (int j = 1; j <= ma; j++) sum += static_cast<double>(a[j]) * afunc[j];
    const double r = (y[i] - sum) / sig[i];
    sum2 += r * r;
  }
  *chisq = static_cast<float>(sum2);
  covsrt(covar, ma, lista, mfit);
  free_vector(afunc, 1, ma);
  return st;
}

namespace {

template <class T>
nr_status gauss_jordan(T** a, int n, T** b, int m) {
  int* indxc = ivector(1, n);
  int* indxr = ivector(1, n);
  int* ipiv = ivector(1, n);
  nr_status st = nr_status::ok;
  for (int j = 1; j <= n; j++) ipiv[j] = 0;
  int irow = 0;
  int icol = 0;
  for (int i = 1; i <= n && st == nr_status::ok; i++) {
    T big = 0;
    bool found = false;
    for (int j = 1; j <= n && st == nr_status::ok; j++) {
      if (ipiv[j] == 1) continue;
      for (int k = 1; k <= n; k++) {
        if (ipiv[k] == 0) {
          // With big starting at 0, >= accepts even a zero element, so an all-zero remainder
          // reaches the zero-pivot test below; a NaN fails the comparison and is never chosen.
          if (std::fabs(a[j][k]) >= big) {
            big = std::fabs(a[j][k]);
            irow = j;
            icol = k;
            found = true;
          }
        } else if (ipiv[k] > 1) {
          st = nr_status::singular_1;
          break;
        }
      }
    }
    // No candidate at all (every remaining element is NaN): no pivot can be had.
    if (st == nr_status::ok && !found) st = nr_status::singular_1;
    if (st != nr_status::ok) break;
    ++ipiv[icol];
    // Rows are exchanged to bring the pivot onto the diagonal; indxr and indxc record the exchange
    // for the final unscrambling.
    if (irow != icol) {
      for (int l = 1; l <= n; l++) std::swap(a[irow][l], a[icol][l]);
      for (int l = 1; l <= m; l++) std::swap(b[irow][l], b[icol][l]);
    }
    indxr[i] = irow;
    indxc[i] = icol;
    if (a[icol][icol] == T(0)) {
      st = nr_status::singular_2;
      break;
    }
    const T pivinv = T(1) / a[icol][icol];
    // Writing 1 before scaling builds the inverse in place: for n = 1, a = 4 and b = 8 become 0.25
    // and 2.
    a[icol][icol] = T(1);
    for (int l = 1; l <= n; l++) a[icol][l] *= pivinv;
    for (int l = 1; l <= m; l++) b[icol][l] *= pivinv;
    for (int ll = 1; ll <= n; ll++) {
      if (ll == icol) continue;
      const T dum = a[ll][icol];
      // Cleared first so that the subtraction leaves the inverse's element here, not a zero.
      a[ll][icol] = T(0);
      for (int l = 1; l <= n; l++) a[ll][l] -= a[icol][l] * dum;
      for (int l = 1; l <= m; l++) b[ll][l] -= b[icol][l] * dum;
    }
  }
  if (st == nr_status::ok) {
    // The row exchanges left the inverse's columns permuted; they are undone last to first. b
    // already holds the solution in order.
    for (int l = n; l >= 1; l--) {
      if (indxr[l] != indxc[l])
        for (int k = 1; k <= n; k++) std::swap(a[k][indxr[l]], a[k][indxc[l]]);
    }
  }
  free_ivector(ipiv, 1, n);
  free_ivector(indxr, 1, n);
  free_ivector(indxc, 1, n);
  return st;
}

}  // namespace

nr_status gaussj(float** a, int n, float** b, int m) { return gauss_jordan(a, n, b, m); }

void covsrt(float** covar, int ma, const int lista[], int mfit) {
  if (ma < 1) return;
  if (mfit < 1) {
    // Nothing fitted: every parameter is fixed, so the whole matrix is zero.
    for (int i = 1; i <= ma; i++)
      for (int j = 1; j <= ma; j++) covar[i][j] = 0.0f;
    return;
  }
  for (int j = 1; j < ma; j++)
    for (int i = j + 1; i <= ma; i++) covar[i][j] = 0.0f;
  // Sources lie above the diagonal and targets below it, so no value is overwritten before it is
  // read. With lista = 3, 1, covar[1][2] moves to covar[3][1].
  for (int i = 1; i < mfit; i++) {
    for (int j = i + 1; j <= mfit; j++) {
      if (lista[j] > lista[i])
        covar[lista[j]][lista[i]] = covar[i][j];
      else
        covar[lista[i]][lista[j]] = covar[i][j];
    }
  }
  // Row 1 serves as scratch for the diagonal, whose sources and targets can overlap. With lista =
  // 3, 1, the old covar[1][1] ends at covar[3][3] and the old covar[2][2] at covar[1][1]; held
  // parameters keep 0.
  const float swap = covar[1][1];
  for (int j = 1; j <= ma; j++) {
    covar[1][j] = covar[j][j];
    covar[j][j] = 0.0f;
  }
  covar[lista[1]][lista[1]] = swap;
  for (int j = 2; j <= mfit; j++) covar[lista[j]][lista[j]] = covar[1][j];
  // Mirroring the lower triangle also overwrites the scratch values in row 1.
  for (int j = 2; j <= ma; j++)
    for (int i = 1; i < j; i++) covar[i][j] = covar[j][i];
}

void fun(float x, float afunc[], int mma) {
  afunc[1] = 1.0f;
  for (int i = 2; i <= mma; i++) afunc[i] = afunc[i - 1] * x;
}

// Here ordre is the number of coefficients, while in polifit_ it is the degree.
float fitpoly(int npt, int ordre, const float x[], const float y[], const float sig[], int mfit,
              int lista[], float a[]) {
  float** covar = matriz(ordre + 1, ordre + 1);
  float chisq = 0.0f;
  lfit(x, y, sig, npt, a, ordre, lista, mfit, covar, &chisq, fun);
  free_matriz(covar);
  return chisq;
}

// ifin is exclusive: idep = 10 and ifin = 15 fit the five points 10 to 14. a needs room for
// a[1..ordre + 1], constant term first.
float polifit_(int ordre, int idep, int ifin, const float colx[], const float coly[], float a[]) {
  const int npt = ifin - idep;
  float* x = vector(0, npt);
  float* y = vector(0, npt);
  float* sig = vector(0, npt);
  int* lista = ivector(0, ordre + 1);
  x[0] = y[0] = sig[0] = 0.0f;
  lista[0] = 0;
  for (int i = 1; i <= npt; i++) {
    x[i] = colx[idep + i - 1];
    y[i] = coly[idep + i - 1];
    // An equal sig for every point leaves the coefficients unweighted but multiplies the sum of
    // squared residuals by 16 in the returned chi-square.
    sig[i] = 0.25f;
  }
  for (int i = 1; i <= ordre + 1; i++) lista[i] = i;
  const float chisq = fitpoly(npt, ordre + 1, x, y, sig, ordre + 1, lista, a);
  free_ivector(lista, 0, ordre + 1);
  free_vector(sig, 0, npt);
  free_vector(y, 0, npt);
  free_vector(x, 0, npt);
  return chisq;
}
