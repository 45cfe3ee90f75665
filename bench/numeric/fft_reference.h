// The transforms as they stood before their factors were computed once per size: the same
// algorithm with the recurrence advanced inside the passes. The benchmarks time today's
// transforms against these, side by side in one run.
#pragma once

#include <cmath>
#include <utility>

namespace reference {

// In-place complex transform of nn points, nn a power of two. The array counts from 1: real parts
// at odd indices, imaginary at even, up to data[2*nn]. Nothing is scaled, so isign 1 followed by
// -1 returns nn times the input.
inline void four1(float data[], int nn, int isign) {
  const int n = nn << 1;
  int j = 1;
  for (int i = 1; i < n; i += 2) {
    // Swapping only when j is ahead of i exchanges each pair once; for nn = 4 the sole swap is
    // index 3 with 5.
    if (j > i) {
      std::swap(data[j], data[i]);
      std::swap(data[j + 1], data[i + 1]);
    }
    int m = n >> 1;
    while (m >= 2 && j > m) {
      j -= m;
      m >>= 1;
    }
    j += m;
  }
  int mmax = 2;
  while (n > mmax) {
    const int istep = mmax << 1;
    const double theta = 6.28318530717959 / (isign * mmax);
    double wtemp = std::sin(0.5 * theta);
    // cos(theta) - 1 written through the half angle, which keeps its digits when theta is small.
    const double wpr = -2.0 * wtemp * wtemp;
    const double wpi = std::sin(theta);
    double wr = 1.0;
    double wi = 0.0;
    for (int m = 1; m < mmax; m += 2) {
      for (int i = m; i <= n; i += istep) {
        j = i + mmax;
        const float tempr = static_cast<float>(wr * data[j] - wi * data[j + 1]);
        const float tempi = static_cast<float>(wr * data[j + 1] + wi * data[j]);
        data[j] = data[i] - tempr;
        data[j + 1] = data[i + 1] - tempi;
        data[i] += tempr;
        data[i + 1] += tempi;
      }
      // The old wr is kept because the wi update still needs it after wr changes.
      wtemp = wr;
      wr = wr * wpr - wi * wpi + wr;
      wi = wi * wpr + wtemp * wpi + wi;
    }
    mmax = istep;
  }
}

// Transforms 2n real values, n a power of two, as n complex ones; isign -1 takes the packed
// spectrum back, times n.
inline void realft(float data[], int n, int isign) {
  const float c1 = 0.5f;
  float c2;
  double theta = 3.141592653589793 / static_cast<double>(n);
  if (isign == 1) {
    c2 = -0.5f;
    four1(data, n, 1);
  } else {
    c2 = 0.5f;
    theta = -theta;
  }
  double wtemp = std::sin(0.5 * theta);
  const double wpr = -2.0 * wtemp * wtemp;
  const double wpi = std::sin(theta);
  double wr = 1.0 + wpr;
  double wi = wpi;
  const int n2p3 = 2 * n + 3;
  // Bin i-1 is paired with its mirror: for n = 8, i = 2 joins indices 3, 4 with 15, 16. The middle
  // bin needs no change.
  for (int i = 2; i <= n / 2; i++) {
    const int i1 = i + i - 1;
    const int i2 = i1 + 1;
    const int i3 = n2p3 - i2;
    const int i4 = i3 + 1;
    const float h1r = c1 * (data[i1] + data[i3]);
    const float h1i = c1 * (data[i2] - data[i4]);
    const float h2r = -c2 * (data[i2] + data[i4]);
    const float h2i = c2 * (data[i1] - data[i3]);
    data[i1] = static_cast<float>(h1r + wr * h2r - wi * h2i);
    data[i2] = static_cast<float>(h1i + wr * h2i + wi * h2r);
    data[i3] = static_cast<float>(h1r - wr * h2r + wi * h2i);
    data[i4] = static_cast<float>(-h1i + wr * h2i + wi * h2r);
    wtemp = wr;
    wr = wr * wpr - wi * wpi + wr;
    wi = wi * wpr + wtemp * wpi + wi;
  }
  const float h1r = data[1];
  if (isign == 1) {
    // Bin 0 and the highest bin are both purely real, so they share the first two slots.
    data[1] = h1r + data[2];
    data[2] = h1r - data[2];
  } else {
    data[1] = c1 * (h1r + data[2]);
    data[2] = c1 * (h1r - data[2]);
    four1(data, n, -1);
  }
}

}  // namespace reference
