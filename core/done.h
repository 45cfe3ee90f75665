// done.h - the data table of every spectrum and the 0-based array allocators.
//
// Index
//   matriz / free_matriz      float matrix n x m, rows in one contiguous block
//   vect / free_vect          float vector
//   ivect / free_ivect        int vector
//   match / free_match        character matrix n x m, rows in one contiguous block
//   fmax / fmin               extremes of each column of a matrix
//   bracket_index             bisection on a 0-based monotonic float array
//   class done                table of `dim` columns by `npt` points, stored column by column
//     define, color, data, maxi, mini, dimen, nnpt, col, ldata
//     operator=, operator+ (constant), operator+ (table), der, position, cut, gen_func
//   give_overlap_domain       regular grid of the common abscissa range of two tables
//
// Every allocator ends the program with a message on standard error (status 1) when the
// memory cannot be had; none of them returns a half-built object.
#pragma once

#include <functional>
#include <vector>

// Float matrix of n rows of m values: one row-pointer array and one block of n*m values,
// row k starting at element k*m of the block. Values are not initialised.
float** matriz(int n, int m);
// Releases a matrix built by matriz (block, then the row pointers). Null is accepted.
void free_matriz(float** a);
// Float vector of n values, not initialised.
float* vect(int n);
// Releases a vector built by vect. Null is accepted.
void free_vect(float* v);
// Int vector of n values, not initialised.
int* ivect(int n);
// Releases a vector built by ivect. Null is accepted.
void free_ivect(int* v);
// Character matrix: n strings of m characters each, in one contiguous block.
char** match(int n, int m);
// Releases a matrix built by match. Null is accepted.
void free_match(char** a);

// Maximum of each column i < dim of tableau over npt points: starts at tableau[i][0],
// replaced only by strictly greater values (ties keep the first). npt must be >= 1.
void fmax(float* max, float** tableau, int npt, int dim);
// Minimum of each column, as fmax with strictly smaller values.
void fmin(float* min, float** tableau, int npt, int dim);

// Bisection search in xx[0..n-1], monotonic (direction taken from its two ends).
// Returns j in 0..n such that x lies between element j-1 and element j (0-based), i.e. the
// 1-based bracketing index of the classic table search: for an increasing table the number
// of values strictly below x, for a decreasing one the number of values at or above x.
// 0 = before the first value, n = beyond the last.
int bracket_index(const float* xx, int n, float x);

// A float table of `dim` columns by `npt` points; dat[i][j] is point j of column i.
// Column 0 is the abscissa. Copies are deep; a table always owns valid storage.
class done {
public:
  float** dat;   // the values, one row per column
  float* max;    // maximum of each column, as last computed by data(datos, ...)
  float* min;    // minimum of each column, as last computed by data(datos, ...)
  int npt;       // number of points
  int dim;       // number of columns
  int colorin;   // colour number, 14 (yellow) on construction

  // Empty table: 0 columns, 0 points, 1 x 1 storage.
  done();
  ~done();
  // Deep copy of values, shape, extremes and colour.
  done(const done& other);
  // Takes the other table's storage; the other is left empty.
  done(done&& other) noexcept;
  // This table becomes a copy of the other: same columns and points, extremes recomputed
  // (kept as they are when the other holds no values). The colour of this table stays.
  done& operator=(const done& other);
  // As the copy assignment, taking the other's storage; the other is left empty.
  done& operator=(done&& other) noexcept;

  // New shape: releases the old storage, allocates dim x npt values and the extremes,
  // all left uninitialised.
  void define(int num_dim, int num_npt);
  // Sets the colour number.
  void color(int colo);
  // Returns the colour number.
  int color() const;
  // Copies num_dim columns by num_npt points of datos (which may be this table's own
  // storage) and computes the extremes.
  void data(float** datos, int num_dim, int num_npt);
  // The table's own storage (not a copy).
  float** data();
  // Value of point j of column i.
  float data(int i, int j) const;
  // Maximum of column j as last computed.
  float maxi(int j) const;
  // Minimum of column j as last computed.
  float mini(int j) const;
  // Number of columns.
  int dimen() const;
  // Number of points.
  int nnpt() const;
  // Column numcol as a contiguous array of npt values (the table's own storage).
  float* col(int numcol);
  const float* col(int numcol) const;
  // Stores punto as point i of column colum; the extremes are not updated.
  void ldata(int colum, int i, float punto);

  // Copy of this table with x added to every value of columns 1 and above.
  done operator+(float x) const;
  // Sum of this table and b on the regular grid of their common range of column 0, each
  // table linearly interpolated; a copy of b when either has fewer than two columns or the
  // ranges do not meet. Columns of b that this table lacks take b's value alone.
  done operator+(const done& b) const;
  // Derivative of every column j >= 1 against column 0: forward difference at the first
  // point, mean of the two one-sided differences inside, backward difference at the last;
  // steps smaller than 1e-20 in magnitude count as 1e-20.
  done der() const;
  // Index (from 0) of the first point whose value in column col is at or above x; -1 when
  // x lies outside [mini(col), maxi(col)] or col is not a column of the table.
  int position(float x, int col) const;
  // The points between the abscissae a and b (ending at b or the first point beyond it);
  // a copy of the whole table when a > b or [a, b] misses the range of column 0.
  done cut(float a, float b) const;
  // This table becomes the two-column table (x[i], f(x[i])), i = 0..n-1.
  void gen_func(const float* x, int n, const std::function<float(float)>& f);

  // True when the storage holds all npt x dim values (false after a release of the values,
  // see fichier::liberedat).
  bool holds_values() const;

protected:
  int store_dim_;  // rows of the allocated storage = dim, or 1 after a release
  int store_npt_;  // values per row of the allocated storage = npt, or 1 after a release
  int ext_n_;      // length of max and min = max(dim, 1)
  bool released_;  // the values were released: the storage is 1 x 1 whatever npt and dim

  // Replaces the values by a 1 x 1 storage, keeping npt, dim and the extremes.
  void release_values();
  // Recomputes max and min from the values (0 for every column when npt is 0).
  void compute_extremes();
};

// Fills overlap_x with the regular grid over the common range of column 0 of the two tables
// (nnpt + 1 points, nnpt the mean count of points of the two tables in that range) and
// returns its number of points, or 0 when the ranges do not overlap. overlap_x needs room
// for oper1.nnpt() + oper2.nnpt() values.
int give_overlap_domain(const done& oper1, const done& oper2, float* overlap_x);
// The same grid as a vector (empty when the ranges do not overlap).
std::vector<float> overlap_grid(const done& oper1, const done& oper2);
