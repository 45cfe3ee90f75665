// table_grid.h - the position of a k in a table found in constant time, the very index the
// bisection of the data tables gives.
//
// The fits look up the phase and amplitude tables four times per point and shell, and the
// sum of two tables interpolates both at every point; on the tables FEFF writes (a regular
// grid) the position is computed from the step instead of searched. The computed index is checked against the table's own values and taken only
// when it brackets k as the bisection would; anywhere else the bisection itself runs.
#pragma once

// The grid of one increasing column xx[0..n-1] (0-based), checked once when built.
class table_grid {
public:
  table_grid() = default;
  // Looks at xx[0..n-1] once (O(n)); the constant-time path is taken only for a column of
  // finite, never decreasing values whose last value is above its first. The column must
  // stay as it is while the grid is used.
  table_grid(const float* xx, int n);
  // True when this grid was built on this column: the same storage and length, and the same
  // first and last values (a table built again in freed storage of the same size would
  // rarely keep both).
  bool covers(const float* xx, int n) const {
    return xx == xx_ && n == n_ && n > 0 && xx[0] == first_ && xx[n - 1] == last_;
  }
  // bracket_index(xx, n, x) of the column the grid was built on.
  int index(float x) const;

private:
  const float* xx_ = nullptr;
  int n_ = 0;
  float first_ = 0.0f, last_ = 0.0f;  // xx[0] and xx[n - 1] when built
  bool regular_ = false;  // the constant-time path applies
  double x0_ = 0.0;       // first value
  double inv_h_ = 0.0;    // points per unit of x
};
