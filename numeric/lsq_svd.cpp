// lsq_svd.cpp - linear least squares by the SVD of Eigen.
#include "numeric/lsq_svd.h"

#include <Eigen/SVD>
#include <cmath>

int lsq_svd(const std::vector<double>& a, int rows, int cols, const std::vector<double>& b,
            double rcond, std::vector<double>& x) {
  // Sized and zeroed before the checks, so every early return leaves cols zeros in x.
  x.assign(cols > 0 ? cols : 0, 0.0);
  if (rows <= 0 || cols <= 0 || static_cast<int>(a.size()) < rows * cols ||
      static_cast<int>(b.size()) < rows)
    return 0;
  Eigen::MatrixXd m(rows, cols);
  Eigen::VectorXd v(rows);
  for (int r = 0; r < rows; ++r) {
    v(r) = b[r];
    for (int c = 0; c < cols; ++c) m(r, c) = a[static_cast<size_t>(r) * cols + c];
  }
  if (!m.allFinite() || !v.allFinite()) return 0;
  Eigen::JacobiSVD<Eigen::MatrixXd> svd(m, Eigen::ComputeThinU | Eigen::ComputeThinV);
  // Set before solve, since solve and rank both apply it: with rcond 0.01 and a largest singular
  // value of 5, those up to 0.05 are dropped.
  svd.setThreshold(rcond);
  const Eigen::VectorXd s = svd.solve(v);
  for (int c = 0; c < cols; ++c) x[c] = s(c);
  return static_cast<int>(svd.rank());
}
