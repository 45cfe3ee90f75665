// nr.cpp - 1-based allocators, the fatal error exit, table search and interpolation.
#include "numeric/nr.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/done.h"

namespace {

// Storage of a range nl..nh: at least one element, so an empty range still gives a block.
template <typename T>
T* block_for_range(int nl, int nh) {
  long count = static_cast<long>(nh) - nl + 1;
  // An empty range such as 1..0 counts 0, and malloc(0) may return null, which the callers would
  // take for an allocation failure.
  if (count < 1) count = 1;
  return static_cast<T*>(std::malloc(static_cast<size_t>(count) * sizeof(T)));
}

}  // namespace

float* vector(int nl, int nh) {
  float* v = block_for_range<float>(nl, nh);
  if (!v) nrerror("allocation failure in vector()");
  // Shifted so that index nl reaches the block's first element; free_vector adds nl back, so it
  // needs the same lower bound.
  return v - nl;
}

int* ivector(int nl, int nh) {
  int* v = block_for_range<int>(nl, nh);
  if (!v) nrerror("allocation failure in ivector()");
  return v - nl;
}

float** matrix(int nrl, int nrh, int ncl, int nch) {
  float** m = block_for_range<float*>(nrl, nrh);
  if (!m) nrerror("allocation failure 1 in matrix()");
  m -= nrl;
  for (int i = nrl; i <= nrh; i++) {
    float* row = block_for_range<float>(ncl, nch);
    if (!row) nrerror("allocation failure 2 in matrix()");
    m[i] = row - ncl;
  }
  return m;
}

void free_vector(float* v, int nl, int nh) {
  if (v) std::free(v + nl);
}

void free_ivector(int* v, int nl, int nh) {
  if (v) std::free(v + nl);
}

void free_matrix(float** m, int nrl, int nrh, int ncl, int nch) {
  if (!m) return;
  // Rows go first, since their addresses are read from the pointer array freed last.
  for (int i = nrh; i >= nrl; i--) std::free(m[i] + ncl);
  std::free(m + nrl);
}

void nrerror(const char* error_text) {
  std::fprintf(stderr, "Numerical Recipes run-time error...\n");
  std::fprintf(stderr, "%s\n", error_text);
  std::fprintf(stderr, "...now exiting to system...\n");
  std::exit(1);
}

void nr_exit_if_singular(nr_status s) {
  if (s == nr_status::singular_1) nrerror("GAUSSJ: Singular Matrix-1");
  if (s == nr_status::singular_2) nrerror("GAUSSJ: Singular Matrix-2");
}

void locate(const float xx[], int n, float x, int* j) {
  // The bisection itself is the one of the data tables, on the same elements seen from 0.
  *j = bracket_index(xx + 1, n, x);
}

// Starts from the ordinate nearest x and adds one correction per degree, taken from the difference
// columns c and d. Points (1, 10) and (2, 20) at x = 1.25: y starts at 10, c[1] becomes 2.5, and y
// ends at 12.5.
void polint(const float xa[], const float ya[], int n, float x, float* y, float* dy) {
  if (n < 1) return;
  int ns = 1;
  float dif = std::fabs(x - xa[1]);
  float* c = vector(1, n);
  float* d = vector(1, n);
  for (int i = 1; i <= n; i++) {
    float dift = std::fabs(x - xa[i]);
    if (dift < dif) {
      ns = i;
      dif = dift;
    }
    c[i] = ya[i];
    d[i] = ya[i];
  }
  *y = ya[ns--];
  for (int m = 1; m < n; m++) {
    // Ascending i lets c[i + 1] be read while it still holds the previous column's value.
    for (int i = 1; i <= n - m; i++) {
      float ho = xa[i] - x;
      float hp = xa[i + m] - x;
      float w = c[i + 1] - d[i];
      float den = ho - hp;
      if (den == 0.0f) nrerror("Error in routine POLINT");
      den = w / den;
      d[i] = hp * den;
      c[i] = ho * den;
    }
    *dy = (2 * ns < (n - m)) ? c[ns + 1] : d[ns--];
    *y += *dy;
  }
  free_vector(d, 1, n);
  free_vector(c, 1, n);
}
