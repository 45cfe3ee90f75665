// nr.h - conventions of the numerical library: 1-based arrays, the fatal error exit, the
// status of an elimination, table search and polynomial interpolation.
//
// Index
//   nr_status                   outcome of a Gauss-Jordan elimination (ok or which singular case)
//   vector / free_vector        float vector with the index range nl..nh
//   ivector / free_ivector      int vector with the index range nl..nh
//   matrix / free_matrix        float matrix rows nrl..nrh, columns ncl..nch (rows allocated apart)
//   nrerror                     fatal error exit: three lines on standard error, status 1
//   nr_exit_if_singular         turns a singular status into the fatal exit with its GAUSSJ text
//   locate                      bisection in a monotonic table xx[1..n]
//   polint                      Neville interpolation through n points
//
// Every routine of the library takes its arrays with the valid indices 1..n. A caller holding
// a column counted from 0 passes it moved back by one element (col - 1); element 0 of such an
// argument is never touched. Data are single-precision floats.
#pragma once

// Outcome of an elimination. singular_1: the pivot search met a column already pivoted (or
// found no usable pivot); singular_2: the chosen pivot is zero. ornik treats both as a failed
// step, tavro ends the program through nr_exit_if_singular.
enum class nr_status { ok, singular_1, singular_2 };

// Float vector v valid for v[nl]..v[nh]; one block of nh - nl + 1 values, not initialised.
float* vector(int nl, int nh);
// Int vector valid for v[nl]..v[nh], not initialised.
int* ivector(int nl, int nh);
// Float matrix m[nrl..nrh][ncl..nch]: a vector of row pointers, each row a vector of its own.
float** matrix(int nrl, int nrh, int ncl, int nch);
// Releases a vector from vector(nl, nh) (same ranges).
void free_vector(float* v, int nl, int nh);
// Releases a vector from ivector(nl, nh) (same ranges).
void free_ivector(int* v, int nl, int nh);
// Releases a matrix from matrix(...): the rows from nrh down to nrl, then the row pointers.
void free_matrix(float** m, int nrl, int nrh, int ncl, int nch);

// Fatal error exit: writes "Numerical Recipes run-time error...", the text and
// "...now exiting to system..." on standard error, one line each, and exits with status 1.
[[noreturn]] void nrerror(const char* error_text);
// Ends the program with "GAUSSJ: Singular Matrix-1" or "-2" when s is a singular case;
// returns when s is ok. The batch fitter calls it after every elimination it starts.
void nr_exit_if_singular(nr_status s);

// Bisection (direction from the two ends of the table): sets *j so that x lies between
// xx[*j] and xx[*j + 1] of xx[1..n]; 0 or n mean outside the table. In an increasing table
// a tie with xx[k] gives k - 1, in a decreasing one k.
void locate(const float xx[], int n, float x, int* j);
// Neville's algorithm: value *y at x of the polynomial of degree n - 1 through
// (xa[i], ya[i]), i = 1..n, and *dy an estimate of its error (untouched when n = 1).
// Two equal abscissae end the program with "Error in routine POLINT".
void polint(const float xa[], const float ya[], int n, float x, float* y, float* dy);
