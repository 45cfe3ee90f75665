// spline: the not-a-knot cubic spline through a set of points.
//
//   cubic_spline   the piecewise cubic through (x[i], y[i]) and its value anywhere
//
// Method: on each interval [x[i], x[i+1]] the curve is the cubic that takes y[i] and
// y[i+1] at its ends and has the second derivatives M[i] and M[i+1] there; the M are fixed
// by the continuity of the first derivative at every inner point and, at the two ends, by
// the "not-a-knot" condition: the third derivative is continuous at x[1] and at x[n-2], so
// that the first two and the last two intervals are each one cubic. Double precision.
#pragma once

#include <vector>

// The not-a-knot cubic spline through the points (x[i], y[i]), x strictly increasing.
class cubic_spline {
public:
    // Builds the spline; at least four points (three points give the parabola through
    // them, two the straight line). Returns false, and builds nothing, when there are fewer
    // than two points, the sizes differ or x is not strictly increasing.
    bool build(const std::vector<double>& x, const std::vector<double>& y);
    // The value at t; beyond the first or last point, the end interval's cubic goes on.
    double operator()(double t) const;

private:
    std::vector<double> x_, y_;
    std::vector<double> m_; // second derivative at each point: m_[i] = S''(x_[i])
};
