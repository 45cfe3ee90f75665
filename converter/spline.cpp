#include "converter/spline.h"

#include <algorithm>
#include <cstddef>

bool cubic_spline::build(const std::vector<double>& x, const std::vector<double>& y)
{
    const std::size_t n = x.size();
    if (n < 2 || y.size() != n)
        return false;
    for (std::size_t i = 0; i + 1 < n; ++i)
        if (!(x[i + 1] > x[i]))
            return false;
    x_ = x;
    y_ = y;
    m_.assign(n, 0.0);
    if (n == 2)
        return true; // the straight line: no curvature
    std::vector<double> h(n - 1);
    for (std::size_t i = 0; i + 1 < n; ++i)
        h[i] = x[i + 1] - x[i];
    if (n == 3) {
        // One parabola through the three points: the same second derivative everywhere.
        const double c = 2.0 * ((y[2] - y[1]) / h[1] - (y[1] - y[0]) / h[0]) / (h[0] + h[1]);
        m_.assign(n, c);
        return true;
    }

    // Continuity of the first derivative at each inner point i = 1..n-2:
    //   h[i-1] M[i-1] + 2 (h[i-1] + h[i]) M[i] + h[i] M[i+1] = 6 (d[i] - d[i-1]),
    // d[i] the slope of interval i. Not-a-knot at x[1]: (M1 - M0) / h0 = (M2 - M1) / h1, so
    // M0 = ((h0 + h1) M1 - h0 M2) / h1; likewise for M[n-1] at x[n-2]. Putting these in the
    // first and last equations leaves a tridiagonal system in M[1..n-2], solved by
    // elimination from the top and substitution from the bottom.
    const std::size_t m = n - 2;
    std::vector<double> sub(m), diag(m), sup(m), rhs(m);
    for (std::size_t j = 0; j < m; ++j) {
        const std::size_t i = j + 1;
        sub[j] = h[i - 1];
        diag[j] = 2.0 * (h[i - 1] + h[i]);
        sup[j] = h[i];
        rhs[j] = 6.0 * ((y[i + 1] - y[i]) / h[i] - (y[i] - y[i - 1]) / h[i - 1]);
    }
    const double h0 = h[0], h1 = h[1];
    diag[0] += h0 * (h0 + h1) / h1;
    sup[0] -= h0 * h0 / h1;
    const double hl = h[n - 2], hp = h[n - 3]; // last and last but one interval
    diag[m - 1] += hl * (hp + hl) / hp;
    sub[m - 1] -= hl * hl / hp;
    for (std::size_t j = 1; j < m; ++j) {
        const double w = sub[j] / diag[j - 1];
        diag[j] -= w * sup[j - 1];
        rhs[j] -= w * rhs[j - 1];
    }
    m_[m] = rhs[m - 1] / diag[m - 1];
    for (std::size_t j = m - 1; j-- > 0;)
        m_[j + 1] = (rhs[j] - sup[j] * m_[j + 2]) / diag[j];
    m_[0] = ((h0 + h1) * m_[1] - h0 * m_[2]) / h1;
    m_[n - 1] = ((hp + hl) * m_[n - 2] - hl * m_[n - 3]) / hp;
    return true;
}

double cubic_spline::operator()(double t) const
{
    if (x_.empty())
        return 0.0;
    const std::size_t n = x_.size();
    // Interval i with x[i] <= t < x[i+1], held to the first and last interval outside.
    std::size_t i = static_cast<std::size_t>(std::upper_bound(x_.begin(), x_.end(), t) - x_.begin());
    i = i == 0 ? 0 : std::min(i - 1, n - 2);
    const double h = x_[i + 1] - x_[i];
    const double a = x_[i + 1] - t, b = t - x_[i];
    return m_[i] * a * a * a / (6.0 * h) + m_[i + 1] * b * b * b / (6.0 * h) +
           (y_[i] / h - m_[i] * h / 6.0) * a + (y_[i + 1] / h - m_[i + 1] * h / 6.0) * b;
}
