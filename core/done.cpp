// done.cpp - the data table, its arithmetic and the 0-based allocators.
#include "core/done.h"
#include "core/table_grid.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <utility>

namespace {

// Ends the program when memory for an array cannot be had.
[[noreturn]] void out_of_memory(const char* what, long long count) {
  std::fprintf(stderr, "Not enough memory: %s of %lld elements\n", what, count);
  std::exit(1);
}

template <class T>
T* alloc_array(long long count, const char* what) {
  if (count < 1) count = 1;  // an empty request still yields valid storage
  // With nothrow a failed request gives null, which leads to the message and exit below instead of
  // an exception. The elements of these arrays are left uninitialised.
  T* p = new (std::nothrow) T[static_cast<std::size_t>(count)];
  if (!p) out_of_memory(what, count);
  return p;
}

template <class T>
T** alloc_matrix(int n, int m, const char* what) {
  // At least one row pointer is made, so a[0] exists even for n = 0 and release_matrix can read
  // it.
  int rows = std::max(n, 1);
  long long cols = std::max(m, 0);
  T** a = alloc_array<T*>(rows, what);
  // The product is formed in long long, since rows * cols can exceed an int. With cols = 0 the
  // block still has one element and every row pointer is the same.
  a[0] = alloc_array<T>(static_cast<long long>(rows) * cols, what);
  for (int k = 1; k < rows; ++k) a[k] = a[k - 1] + cols;
  return a;
}

template <class T>
void release_matrix(T** a) {
  if (!a) return;
  // The block goes first because its address is read from the row-pointer array, so a[0] must
  // still be the pointer that alloc_matrix stored.
  delete[] a[0];
  delete[] a;
}

// Value of column c of t at abscissa g, by the straight line through the two consecutive
// points that bracket g (the first two at or before the first abscissa, the last two beyond
// the last one). A one-point table is constant. grid, built on t's abscissae, finds the
// bracketing points in constant time.
float interpolate_at(const done& t, int c, float g, const table_grid& grid) {
  const float* x = t.col(0);
  const float* y = t.col(c);
  int n = t.nnpt();
  if (n < 2) return y[0];
  // j is the upper point of the bracket. For abscissae 1, 2, 3 and g = 2.5, two values lie below
  // g, so j = 2 and the line runs from x[1] to x[2].
  int j = grid.covers(x, n) ? grid.index(g) : bracket_index(x, n, g);
  // The limits 1 and n - 1 keep both j - 1 and j inside the table. With three points, g = 0 moves
  // j from 0 to 1 and g = 9 moves it from 3 to 2, which extends the end segments.
  if (j < 1) j = 1;
  if (j > n - 1) j = n - 1;
  float dx = x[j] - x[j - 1];
  // Two equal abscissae have no slope, so the value of the upper point is taken rather than
  // dividing by zero.
  if (dx == 0.0f) return y[j];
  return y[j - 1] + (y[j] - y[j - 1]) * (g - x[j - 1]) / dx;
}

}  // namespace

float** matriz(int n, int m) { return alloc_matrix<float>(n, m, "float matrix"); }
void free_matriz(float** a) { release_matrix(a); }
float* vect(int n) { return alloc_array<float>(n, "float vector"); }
void free_vect(float* v) { delete[] v; }
int* ivect(int n) { return alloc_array<int>(n, "integer vector"); }
void free_ivect(int* v) { delete[] v; }
char** match(int n, int m) { return alloc_matrix<char>(n, m, "character matrix"); }
void free_match(char** a) { release_matrix(a); }

void fmax(float* max, float** tableau, int npt, int dim) {
  for (int i = 0; i < dim; ++i) {
    // A NaN in first place stays the result, because comparisons with it are false; a NaN further
    // on is skipped for the same reason.
    max[i] = tableau[i][0];
    for (int j = 1; j < npt; ++j)
      if (tableau[i][j] > max[i]) max[i] = tableau[i][j];
  }
}

void fmin(float* min, float** tableau, int npt, int dim) {
  for (int i = 0; i < dim; ++i) {
    min[i] = tableau[i][0];
    for (int j = 1; j < npt; ++j)
      if (tableau[i][j] < min[i]) min[i] = tableau[i][j];
  }
}

// Bisection: jl and ju close in on x; the direction comes from the table's two ends.
int bracket_index(const float* xx, int n, float x) {
  if (n < 1) return 0;
  // Equal ends, a single element included, count as decreasing: for xx = {5} and x = 5 the result
  // is 1.
  bool ascnd = xx[n - 1] > xx[0];
  int jl = 0, ju = n + 1;  // 1-based bounds
  while (ju - jl > 1) {
    // For {1, 2, 3} and x = 2.5, jm = 2 raises jl to 2, then jm = 3 lowers ju to 3, and 2 is
    // returned. For x = 2 the strict comparison gives 1, the 0-based index of the equal value.
    int jm = (ju + jl) >> 1;
    if ((x > xx[jm - 1]) == ascnd)
      jl = jm;
    else
      ju = jm;
  }
  return jl;
}

done::done()
    : dat(matriz(1, 1)), max(vect(1)), min(vect(1)), npt(0), dim(0), colorin(14),
      store_dim_(1), store_npt_(1), ext_n_(1), released_(false) {
  dat[0][0] = 0.0f;
  max[0] = min[0] = 0.0f;
}

done::~done() {
  free_matriz(dat);
  free_vect(max);
  free_vect(min);
}

// The default constructor first gives the assignment valid storage to release. The colour is
// copied separately because assignment leaves it alone.
done::done(const done& other) : done() {
  *this = other;
  colorin = other.colorin;
}

done::done(done&& other) noexcept : done() {
  *this = std::move(other);
  colorin = other.colorin;
}

done& done::operator=(const done& other) {
  if (this == &other) return *this;
  // Sizes come from the storage fields, not from dim and npt, because a table with released values
  // has only one element to copy.
  float** nd = matriz(other.store_dim_, other.store_npt_);
  std::copy(other.dat[0], other.dat[0] + static_cast<long long>(other.store_dim_) * other.store_npt_,
            nd[0]);
  float* nmax = vect(other.ext_n_);
  float* nmin = vect(other.ext_n_);
  std::copy(other.max, other.max + other.ext_n_, nmax);
  std::copy(other.min, other.min + other.ext_n_, nmin);
  free_matriz(dat);
  free_vect(max);
  free_vect(min);
  dat = nd;
  max = nmax;
  min = nmin;
  npt = other.npt;
  dim = other.dim;
  store_dim_ = other.store_dim_;
  store_npt_ = other.store_npt_;
  ext_n_ = other.ext_n_;
  released_ = other.released_;
  // A released table keeps the extremes just copied; recomputing them would read npt points from a
  // 1 x 1 storage.
  if (!released_) compute_extremes();
  return *this;
}

done& done::operator=(done&& other) noexcept {
  if (this == &other) return *this;
  std::swap(dat, other.dat);
  std::swap(max, other.max);
  std::swap(min, other.min);
  std::swap(npt, other.npt);
  std::swap(dim, other.dim);
  std::swap(store_dim_, other.store_dim_);
  std::swap(store_npt_, other.store_npt_);
  std::swap(ext_n_, other.ext_n_);
  std::swap(released_, other.released_);
  // After the swaps the other table holds this one's old storage, which define frees. For shape 0,
  // 0 it allocates one uninitialised value, hence the zeros set next.
  other.define(0, 0);  // the other becomes an empty table
  other.dat[0][0] = 0.0f;
  other.max[0] = other.min[0] = 0.0f;
  return *this;
}

void done::define(int num_dim, int num_npt) {
  num_dim = std::max(num_dim, 0);
  num_npt = std::max(num_npt, 0);
  free_matriz(dat);
  free_vect(max);
  free_vect(min);
  dim = num_dim;
  npt = num_npt;
  store_dim_ = std::max(dim, 1);
  // A table with neither columns nor points still gets one value, which the move assignment writes
  // to. Otherwise the row length is npt, even when it is 0.
  store_npt_ = (dim == 0 && npt == 0) ? 1 : npt;
  ext_n_ = std::max(dim, 1);
  released_ = false;
  dat = matriz(store_dim_, store_npt_);
  max = vect(ext_n_);
  min = vect(ext_n_);
}

void done::color(int colo) { colorin = colo; }
int done::color() const { return colorin; }

void done::data(float** datos, int num_dim, int num_npt) {
  // Built beside the old storage first: datos may be this table's own values.
  done fresh;
  fresh.define(num_dim, num_npt);
  // Only the first num_dim rows of datos are read, each for num_npt values, and they need not be
  // contiguous with one another.
  for (int i = 0; i < fresh.dim; ++i)
    std::copy(datos[i], datos[i] + fresh.npt, fresh.dat[i]);
  fresh.compute_extremes();
  int keep = colorin;
  *this = std::move(fresh);
  colorin = keep;
}

float** done::data() { return dat; }
float done::data(int i, int j) const { return dat[i][j]; }
float done::maxi(int j) const { return max[j]; }
float done::mini(int j) const { return min[j]; }
int done::dimen() const { return dim; }
int done::nnpt() const { return npt; }
float* done::col(int numcol) { return dat[numcol]; }
const float* done::col(int numcol) const { return dat[numcol]; }
void done::ldata(int colum, int i, float punto) { dat[colum][i] = punto; }

bool done::holds_values() const { return !released_; }

// Only the values go: npt, dim, max and min still describe the full table, so code that reads
// points must test holds_values first.
void done::release_values() {
  float** small = matriz(1, 1);
  small[0][0] = 0.0f;
  free_matriz(dat);
  dat = small;
  store_dim_ = 1;
  store_npt_ = 1;
  released_ = true;
}

void done::compute_extremes() {
  if (npt > 0) {
    fmax(max, dat, npt, dim);
    fmin(min, dat, npt, dim);
  } else {
    // Without points there is no first value for fmax and fmin to start from. The fill covers
    // ext_n_ elements, so max[0] and min[0] are set even when there are no columns.
    std::fill(max, max + ext_n_, 0.0f);
    std::fill(min, min + ext_n_, 0.0f);
  }
}

done done::operator+(float x) const {
  done r(*this);
  if (!r.holds_values()) return r;
  // Column 0 is skipped, so the abscissae do not shift.
  for (int i = 1; i < r.dim; ++i)
    for (int j = 0; j < r.npt; ++j) r.dat[i][j] += x;
  r.compute_extremes();
  return r;
}

done done::operator+(const done& b) const {
  if (dim < 2 || b.dim < 2) return b;
  std::vector<float> grid = overlap_grid(*this, b);
  if (grid.empty()) return b;
  done r;
  r.colorin = b.colorin;
  // The result has as many columns as b, so columns that only this table has are dropped.
  r.define(b.dim, static_cast<int>(grid.size()));
  // One lookup grid per table is built here, ahead of the loop, and serves every point and column.
  const table_grid here(dat[0], npt), there(b.dat[0], b.npt);
  for (int p = 0; p < r.npt; ++p) {
    float g = grid[p];
    r.dat[0][p] = g;
    for (int c = 1; c < r.dim; ++c) {
      float mine = c < dim ? interpolate_at(*this, c, g, here) : 0.0f;
      r.dat[c][p] = mine + interpolate_at(b, c, g, there);
    }
  }
  r.compute_extremes();
  return r;
}

done done::der() const {
  done r(*this);
  if (!r.holds_values() || npt < 1) return r;
  // A step below 1e-20 in magnitude, zero or negative included, becomes +1e-20, so no slope
  // divides by zero.
  auto h = [](float d) { return std::fabs(d) >= 1e-20f ? d : 1e-20f; };
  const float* x = dat[0];
  for (int c = 1; c < dim; ++c) {
    const float* y = dat[c];
    float* d = r.dat[c];
    if (npt < 2) {  // no step to differentiate over
      d[0] = 0.0f;
      continue;
    }
    // Slopes are read from this table and written to the copy, so no point uses an already
    // replaced neighbour. For x = 0, 1, 3 and y = 0, 1, 9 the slopes are 1 and 4, and the
    // derivative is 1, 2.5, 4.
    d[0] = (y[1] - y[0]) / h(x[1] - x[0]);
    for (int i = 1; i < npt - 1; ++i)
      d[i] = ((y[i + 1] - y[i]) / h(x[i + 1] - x[i]) + (y[i] - y[i - 1]) / h(x[i] - x[i - 1])) / 2.0f;
    d[npt - 1] = (y[npt - 1] - y[npt - 2]) / h(x[npt - 1] - x[npt - 2]);
  }
  r.compute_extremes();
  return r;
}

int done::position(float x, int col) const {
  if (col < 0 || col >= dim || npt < 1 || !holds_values()) return -1;
  // The test uses the stored extremes, so after ldata changes a value it still goes by the old
  // range.
  if (x < min[col] || x > max[col]) return -1;
  return bracket_index(dat[col], npt, x);
}

done done::cut(float a, float b) const {
  if (!holds_values() || npt < 1 || dim < 1) return *this;
  if (a > b || a > max[0] || b < min[0]) return *this;
  // On abscissae 1 to 5 in unit steps, a = 2.5 and b = 3.5 give first = 2 and last = 3, which
  // keeps the points 3 and 4.
  int first = a < min[0] ? 0 : position(a, 0);
  int last = b <= max[0] ? position(b, 0) : npt - 1;
  if (first < 0) first = 0;
  // bracket_index can return npt, one past the last point, so last is brought back into the table.
  if (last < 0 || last > npt - 1) last = npt - 1;
  if (last < first) return *this;
  done r;
  r.colorin = colorin;
  r.define(dim, last - first + 1);
  for (int c = 0; c < dim; ++c) std::copy(dat[c] + first, dat[c] + last + 1, r.dat[c]);
  r.compute_extremes();
  return r;
}

void done::gen_func(const float* x, int n, const std::function<float(float)>& f) {
  // The new table is filled apart, so x may point into this table's own columns and f may read
  // them while the loop runs.
  done fresh;
  fresh.define(2, std::max(n, 0));
  for (int i = 0; i < fresh.npt; ++i) {
    fresh.dat[0][i] = x[i];
    fresh.dat[1][i] = f(x[i]);
  }
  fresh.compute_extremes();
  int keep = colorin;
  *this = std::move(fresh);
  colorin = keep;
}

std::vector<float> overlap_grid(const done& t1, const done& t2) {
  std::vector<float> grid;
  if (t1.dim < 1 || t2.dim < 1 || t1.npt < 1 || t2.npt < 1) return grid;
  float min1 = t1.mini(0), max1 = t1.maxi(0), min2 = t2.mini(0), max2 = t2.maxi(0);
  if (min1 > max2 || min2 > max1) return grid;
  float lo = std::max(min1, min2), hi = std::min(max1, max2);
  int imin1 = min1 >= lo ? 0 : bracket_index(t1.col(0), t1.npt, lo);
  int imax1 = max1 > hi ? bracket_index(t1.col(0), t1.npt, hi) : t1.npt - 1;
  int imin2 = min2 >= lo ? 0 : bracket_index(t2.col(0), t2.npt, lo);
  int imax2 = max2 > hi ? bracket_index(t2.col(0), t2.npt, hi) : t2.npt - 1;
  // For abscissae 0 to 4 and 2 to 6 in unit steps, the common range is 2 to 4 and the index pairs
  // are 2, 4 and 0, 2. That gives (4 + 2 - 2 - 0 + 2) / 2 = 3 intervals, so four points 2/3 apart.
  int nnpt = (imax1 + imax2 - imin1 - imin2 + 2) / 2;
  if (nnpt < 1) {  // a single common abscissa
    grid.push_back(lo);
    return grid;
  }
  float interval = (hi - lo) / nnpt;
  grid.resize(nnpt + 1);
  for (int i = 0; i <= nnpt; ++i) grid[i] = lo + i * interval;
  return grid;
}

int give_overlap_domain(const done& oper1, const done& oper2, float* overlap_x) {
  std::vector<float> grid = overlap_grid(oper1, oper2);
  // Nothing is written to overlap_x when the grid is empty, and the result is then 0.
  std::copy(grid.begin(), grid.end(), overlap_x);
  return static_cast<int>(grid.size());
}
