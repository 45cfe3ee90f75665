// fft.cpp - complex and real FFT, FFT smoothing.
#include "numeric/fft.h"

#include <cmath>
#include <utility>
#include <vector>
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "numeric/fft_detail.h"
#include "numeric/nr.h"

namespace {

// Smoothing widths beyond this remove everything but the trend already.
constexpr float max_pts = 65536.0f;

float width(float pts) {
  if (!(pts > 0.0f)) return 0.0f;  // negative or NaN
  return pts > max_pts ? max_pts : pts;
}

bool power_of_two(int n) { return n >= 1 && (n & (n - 1)) == 0; }

// What a transform of nn points needs apart from its data, computed once per size and sign:
// the pairs of positions the bit reversal swaps, and the twiddle factors of every pass as
// the double-precision recurrence gives them.
struct plan {
  bool real = false;  // realft's factors instead (w holds wr, wi of i = 2 .. n / 2)
  int nn = 0;
  int isign = 0;
  std::vector<int> swaps;  // i, j (1-based, i < j): the points at i and j trade places
  // Pass with mmax (2, 4, ..., 2nn) starts at element mmax - 2 and holds the factors (wr, wi)
  // of m = 1, 3, ..., mmax - 1 two by two: wr of two successive m, then their wi (the pass
  // with mmax = 2 holds its one pair wr, wi).
  std::vector<double> w;
  // The same factors for the AVX passes (mmax >= 4), pass mmax at 2 (mmax - 4): for each two
  // successive m, wr wr of the first, wr wr of the second, then their wi likewise.
  std::vector<double> w4;
};

#if defined(__x86_64__) && defined(__GNUC__)
const bool avx_ = [] {
  __builtin_cpu_init();  // this runs among the static constructors
  return __builtin_cpu_supports("avx") != 0;
}();
#else
const bool avx_ = false;
#endif
bool avx_on_ = avx_;  // the AVX passes are taken (fft_detail::use_avx)

// A few sizes at a time: the Fourier screens use one or two, the smoothing its own.
thread_local std::vector<plan> cache;

plan* cached(bool real, int nn, int isign) {
  for (plan& p : cache)
    if (p.real == real && p.nn == nn && p.isign == isign) return &p;
  return nullptr;
}

const plan& keep(plan&& p) {
  if (cache.size() >= 12) cache.erase(cache.begin());
  cache.push_back(std::move(p));
  return cache.back();
}

const plan& plan_for(int nn, int isign) {
  if (const plan* c = cached(false, nn, isign)) return *c;
  plan p;
  p.nn = nn;
  p.isign = isign;
  const int n = nn << 1;
  int j = 1;
  for (int i = 1; i < n; i += 2) {
    if (j > i) {
      p.swaps.push_back(i);
      p.swaps.push_back(j);
    }
    int m = n >> 1;
    while (m >= 2 && j > m) {
      j -= m;
      m >>= 1;
    }
    j += m;
  }
  p.w.resize(static_cast<std::size_t>(n > 2 ? n - 2 : 0));
  for (int mmax = 2; n > mmax; mmax <<= 1) {
    const double theta = 6.28318530717959 / (isign * mmax);
    double wtemp = std::sin(0.5 * theta);
    const double wpr = -2.0 * wtemp * wtemp;
    const double wpi = std::sin(theta);
    double wr = 1.0;
    double wi = 0.0;
    double* out = p.w.data() + (mmax - 2);
    for (int m = 1, k = 0; m < mmax; m += 2, k++) {
      // k-th factor of the pass: slots 4 (k / 2) + k % 2 (wr) and two further on (wi)
      const int at = mmax == 2 ? 0 : 4 * (k / 2) + k % 2;
      out[at] = wr;
      out[at + (mmax == 2 ? 1 : 2)] = wi;
      wtemp = wr;
      wr = wr * wpr - wi * wpi + wr;
      wi = wi * wpr + wtemp * wpi + wi;
    }
  }
  if (avx_ && n > 4) {
    p.w4.resize(static_cast<std::size_t>(2 * (n - 4)));
    for (int mmax = 4; n > mmax; mmax <<= 1) {
      const double* w = p.w.data() + (mmax - 2);
      double* out = p.w4.data() + 2 * (mmax - 4);
      for (int m = 0; m < mmax; m += 4, w += 4, out += 8) {
        const double v[8] = {w[0], w[0], w[1], w[1], w[2], w[2], w[3], w[3]};
        for (int k = 0; k < 8; k++) out[k] = v[k];
      }
    }
  }
  return keep(std::move(p));
}

// realft's factors for 2n real points: (wr, wi) of i = 2 .. n / 2 at 2 (i - 2), by its own
// recurrence.
const plan& real_plan_for(int n, int isign) {
  if (const plan* c = cached(true, n, isign)) return *c;
  plan p;
  p.real = true;
  p.nn = n;
  p.isign = isign;
  double theta = 3.141592653589793 / static_cast<double>(n);
  if (isign != 1) theta = -theta;
  double wtemp = std::sin(0.5 * theta);
  const double wpr = -2.0 * wtemp * wtemp;
  const double wpi = std::sin(theta);
  double wr = 1.0 + wpr;
  double wi = wpi;
  for (int i = 2; i <= n / 2; i++) {
    p.w.push_back(wr);
    p.w.push_back(wi);
    wtemp = wr;
    wr = wr * wpr - wi * wpi + wr;
    wi = wi * wpr + wtemp * wpi + wi;
  }
  return keep(std::move(p));
}

// One butterfly: the point at b times (wr, wi) in double, rounded to float, taken from and
// added to the point at a.
inline void butterfly(float* a, float* b, double wr, double wi) {
  const float tempr = static_cast<float>(wr * b[0] - wi * b[1]);
  const float tempi = static_cast<float>(wr * b[1] + wi * b[0]);
  b[0] = a[0] - tempr;
  b[1] = a[1] - tempi;
  a[0] += tempr;
  a[1] += tempi;
}

#if defined(__SSE2__)
// Two points b (b0r b0i b1r b1i) times their factors (wr0 wr1), (wi0 wi1): the products of
// butterfly, in the same order, rounded to float (t0r t0i t1r t1i).
inline __m128 times(__m128 b, __m128d wr, __m128d wi) {
  const __m128d d0 = _mm_cvtps_pd(b);                     // b0r b0i
  const __m128d d1 = _mm_cvtps_pd(_mm_movehl_ps(b, b));   // b1r b1i
  const __m128d dr = _mm_unpacklo_pd(d0, d1);             // b0r b1r
  const __m128d di = _mm_unpackhi_pd(d0, d1);             // b0i b1i
  const __m128d tr = _mm_sub_pd(_mm_mul_pd(wr, dr), _mm_mul_pd(wi, di));
  const __m128d ti = _mm_add_pd(_mm_mul_pd(wr, di), _mm_mul_pd(wi, dr));
  return _mm_movelh_ps(_mm_cvtpd_ps(_mm_unpacklo_pd(tr, ti)), _mm_cvtpd_ps(_mm_unpackhi_pd(tr, ti)));
}
#endif

// The first pass (mmax = 2): neighbouring points, factor w[0], w[1].
void first_pass(float* data, int n, const double* w) {
  int i = 1;
#if defined(__SSE2__)
  const __m128d wr = _mm_set1_pd(w[0]);
  const __m128d wi = _mm_set1_pd(w[1]);
  for (; i + 7 <= n; i += 8) {  // two blocks: a0 b0, a1 b1
    const __m128 v0 = _mm_loadu_ps(data + i);
    const __m128 v1 = _mm_loadu_ps(data + i + 4);
    const __m128 x = _mm_movelh_ps(v0, v1);  // a0 a1
    const __m128 t = times(_mm_movehl_ps(v1, v0), wr, wi);
    const __m128 up = _mm_add_ps(x, t), down = _mm_sub_ps(x, t);
    _mm_storeu_ps(data + i, _mm_movelh_ps(up, down));
    _mm_storeu_ps(data + i + 4, _mm_movehl_ps(down, up));
  }
#endif
  for (; i <= n; i += 4) butterfly(data + i, data + i + 2, w[0], w[1]);
}

// A pass with mmax >= 4 over one block: points lo[m] and hi[m], factors two by two in w.
void block_pass(float* lo, float* hi, int mmax, const double* w) {
  int m = 0;
#if defined(__SSE2__)
  // Four butterflies at a time, every load before any store.
  for (; m + 8 <= mmax; m += 8) {
    const __m128 b0 = _mm_loadu_ps(hi + m), b1 = _mm_loadu_ps(hi + m + 4);
    const __m128 x0 = _mm_loadu_ps(lo + m), x1 = _mm_loadu_ps(lo + m + 4);
    const __m128 t0 = times(b0, _mm_loadu_pd(w + m), _mm_loadu_pd(w + m + 2));
    const __m128 t1 = times(b1, _mm_loadu_pd(w + m + 4), _mm_loadu_pd(w + m + 6));
    _mm_storeu_ps(hi + m, _mm_sub_ps(x0, t0));
    _mm_storeu_ps(hi + m + 4, _mm_sub_ps(x1, t1));
    _mm_storeu_ps(lo + m, _mm_add_ps(x0, t0));
    _mm_storeu_ps(lo + m + 4, _mm_add_ps(x1, t1));
  }
  for (; m < mmax; m += 4) {
    const __m128 x = _mm_loadu_ps(lo + m);
    const __m128 t = times(_mm_loadu_ps(hi + m), _mm_loadu_pd(w + m), _mm_loadu_pd(w + m + 2));
    _mm_storeu_ps(hi + m, _mm_sub_ps(x, t));
    _mm_storeu_ps(lo + m, _mm_add_ps(x, t));
  }
#else
  for (; m < mmax; m += 4) {
    butterfly(lo + m, hi + m, w[m], w[m + 2]);
    butterfly(lo + m + 2, hi + m + 2, w[m + 1], w[m + 3]);
  }
#endif
}

#if defined(__x86_64__) && defined(__GNUC__)
// block_pass with four doubles a vector: each point b times (wr, wi) as butterfly does it,
// (wr br - wi bi, wr bi + wi br) from one multiplication by (wr, wr), one by (wi, wi) on
// the swapped point, and one subtract-add; w holds the factors as plan::w4 lays them out.
__attribute__((target("avx"))) void block_pass_avx(float* lo, float* hi, int mmax, const double* w) {
  for (int m = 0; m < mmax; m += 4, w += 8) {
    const __m256d d = _mm256_cvtps_pd(_mm_loadu_ps(hi + m));  // b0r b0i b1r b1i
    const __m256d p = _mm256_mul_pd(_mm256_loadu_pd(w), d);
    const __m256d q = _mm256_mul_pd(_mm256_loadu_pd(w + 4), _mm256_permute_pd(d, 0x5));
    const __m128 t = _mm256_cvtpd_ps(_mm256_addsub_pd(p, q));
    const __m128 x = _mm_loadu_ps(lo + m);
    _mm_storeu_ps(hi + m, _mm_sub_ps(x, t));
    _mm_storeu_ps(lo + m, _mm_add_ps(x, t));
  }
}
#endif

}  // namespace

bool fft_detail::use_avx(bool on) {
  const bool before = avx_on_;
  avx_on_ = on && avx_;
  return before;
}

void four1(float data[], int nn, int isign) {
  if (!power_of_two(nn)) nrerror("four1: the number of points is not a power of two");
  const int n = nn << 1;
  const plan& p = plan_for(nn, isign);
  for (std::size_t k = 0; k < p.swaps.size(); k += 2) {
    const int i = p.swaps[k], j = p.swaps[k + 1];
    std::swap(data[j], data[i]);
    std::swap(data[j + 1], data[i + 1]);
  }
  // Each pass combines the points mmax apart with the factors of its recurrence. The
  // butterflies of a pass are independent of one another: they run block by block through
  // memory, two at a time from the second pass on.
  if (n > 2) first_pass(data, n, p.w.data());
  for (int mmax = 4; n > mmax; mmax <<= 1) {
    const int istep = mmax << 1;
#if defined(__x86_64__) && defined(__GNUC__)
    if (avx_on_ && !p.w4.empty()) {
      const double* w = p.w4.data() + 2 * (mmax - 4);
      for (int i = 1; i <= n; i += istep) block_pass_avx(data + i, data + i + mmax, mmax, w);
      continue;
    }
#endif
    const double* w = p.w.data() + (mmax - 2);
    for (int i = 1; i <= n; i += istep) block_pass(data + i, data + i + mmax, mmax, w);
  }
}

void realft(float data[], int n, int isign) {
  if (!power_of_two(n)) nrerror("realft: the number of points is not a power of two");
  const float c1 = 0.5f;
  float c2;
  if (isign == 1) {
    c2 = -0.5f;
    four1(data, n, 1);
  } else {
    c2 = 0.5f;
  }
  const double* w = real_plan_for(n, isign).w.data();
  const int n2p3 = 2 * n + 3;
  for (int i = 2; i <= n / 2; i++, w += 2) {
    const double wr = w[0], wi = w[1];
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
  }
  const float h1r = data[1];
  if (isign == 1) {
    data[1] = h1r + data[2];
    data[2] = h1r - data[2];
  } else {
    data[1] = c1 * (h1r + data[2]);
    data[2] = c1 * (h1r - data[2]);
    four1(data, n, -1);
  }
}

int smooft_room(int n, float pts) {
  const int nmin = n + static_cast<int>(2.0f * width(pts) + 0.5f);
  int m = 2;
  while (m < nmin) m <<= 1;
  return m;
}

void smooft(float y[], int n, float pts) {
  if (n < 2) return;
  pts = width(pts);
  const int m = smooft_room(n, pts);
  const float cnst = (pts / m) * (pts / m);
  const float y1 = y[1];
  const float yn = y[n];
  const float rn1 = 1.0f / (n - 1.0f);
  for (int j = 1; j <= n; j++) y[j] -= rn1 * (y1 * (n - j) + yn * (j - 1));
  for (int j = n + 1; j <= m; j++) y[j] = 0.0f;
  const int mo2 = m >> 1;
  realft(y, mo2, 1);
  y[1] /= mo2;
  float fac = 1.0f;
  for (int j = 1; j < mo2; j++) {
    const int k = 2 * j + 1;
    if (fac != 0.0f) {
      fac = (1.0f - cnst * j * j) / mo2;
      if (fac < 0.0f) fac = 0.0f;
      y[k] *= fac;
      y[k + 1] *= fac;
    } else {
      y[k] = y[k + 1] = 0.0f;
    }
  }
  fac = (1.0f - 0.25f * pts * pts) / mo2;
  if (fac < 0.0f) fac = 0.0f;
  y[2] *= fac;
  realft(y, mo2, -1);
  for (int j = 1; j <= n; j++) y[j] += rn1 * (y1 * (n - j) + yn * (j - 1));
}
