// table_grid.cpp - constant-time table position with the bisection as its fall-back.
#include "core/table_grid.h"

#include <cmath>

#include "core/done.h"

table_grid::table_grid(const float* xx, int n) : xx_(xx), n_(n) {
  if (xx == nullptr || n < 1) return;
  first_ = xx[0];
  last_ = xx[n - 1];
  if (n < 2 || !std::isfinite(xx[0])) return;
  for (int i = 1; i < n; i++)
    if (!std::isfinite(xx[i]) || xx[i] < xx[i - 1]) return;
  if (!(xx[n - 1] > xx[0])) return;
  x0_ = xx[0];
  inv_h_ = (n - 1) / (static_cast<double>(xx[n - 1]) - xx[0]);
  regular_ = true;
}

int table_grid::index(float x) const {
  if (!regular_) return bracket_index(xx_, n_, x);
  // In a never decreasing column the bisection's test "x above xx[i]" holds on a first run
  // of points and fails on the rest, so its result is the count of values below x: 0 when x
  // is not above the first value (NaN included), n when it is above the last, and otherwise
  // the one g with xx[g - 1] < x <= xx[g].
  if (!(x > xx_[0])) return 0;
  if (x > xx_[n_ - 1]) return n_;
  const double t = std::ceil((x - x0_) * inv_h_);
  int g = t < 1.0 ? 1 : (t > n_ - 1 ? n_ - 1 : static_cast<int>(t));
  // The float steps of a printed grid differ by a few units of the last place: the guess
  // is at most a point or two away. Walk there, or leave it to the bisection.
  for (int pas = 0; pas < 4; pas++) {
    if (!(xx_[g - 1] < x)) {
      if (g == 1) break;
      g--;
    } else if (xx_[g] < x) {
      if (g == n_ - 1) break;
      g++;
    } else {
      return g;
    }
  }
  return bracket_index(xx_, n_, x);
}
