// lsq_svd.h - linear least squares in double precision by the singular value decomposition.
//
// Index
//   lsq_svd   x minimising |A x - b| (A rows x cols), small singular values set aside
//
// The decomposition is Eigen's (the Debian package libeigen3-dev), a one-sided Jacobi SVD:
// A = U S V^T, x = V S^+ U^T b, where S^+ keeps 1/s_i for every singular value above
// rcond x the largest and 0 for the others (directions the data do not determine are left
// at 0: the solution of least norm).
#pragma once

#include <vector>

// x[0..cols-1] minimising |A x - b|^2 for A given row by row (a[r * cols + c]) and b[0..rows-1].
// Returns the number of singular values kept (the rank used), 0 when A is empty or holds a
// value that is not finite (x then all 0).
int lsq_svd(const std::vector<double>& a, int rows, int cols, const std::vector<double>& b,
            double rcond, std::vector<double>& x);
