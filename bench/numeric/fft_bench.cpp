// The transforms against their former selves, side by side: each timed call of today's
// four1 or realft is paired with one of the former code on the same input, and the ratio
// of the median times is reported (counter "speedup"), with FFTW's single-precision
// transform of the same size where the library is installed (counter "vs_fftwf").
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "bench/numeric/fft_reference.h"
#include "numeric/fft.h"

#if defined(XAS_HAVE_FFTW3F)
#include <fftw3.h>
#endif

namespace {

using clock_type = std::chrono::steady_clock;

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

// Times one call of f on a fresh copy of the input: nanoseconds.
template <class F>
double timed(std::vector<float>& work, const std::vector<float>& input, F f) {
  std::copy(input.begin(), input.end(), work.begin());
  const auto t0 = clock_type::now();
  f(work.data());
  benchmark::DoNotOptimize(work.data());
  benchmark::ClobberMemory();
  return std::chrono::duration<double, std::nano>(clock_type::now() - t0).count();
}

// A spectrum like the ones the Fourier screens transform: a damped sine, and zeros past it.
std::vector<float> input_of(int floats) {
  std::vector<float> v(static_cast<std::size_t>(floats) + 1, 0.0f);
  for (int i = 1; i <= floats * 3 / 8; i++) v[i] = std::sin(0.037f * i) * std::exp(-0.002f * i);
  return v;
}

void paired(benchmark::State& state, bool real) {
  const int nn = static_cast<int>(state.range(0));  // complex points
  const int floats = 2 * nn;
  const std::vector<float> input = input_of(floats);
  std::vector<float> work(input.size());
  std::vector<double> today, before;
  for (auto _ : state) {
    if (real) {
      today.push_back(timed(work, input, [&](float* d) { realft(d, nn, 1); }));
      before.push_back(timed(work, input, [&](float* d) { reference::realft(d, nn, 1); }));
    } else {
      today.push_back(timed(work, input, [&](float* d) { four1(d, nn, 1); }));
      before.push_back(timed(work, input, [&](float* d) { reference::four1(d, nn, 1); }));
    }
  }
  state.counters["today_ns"] = median(today);
  state.counters["before_ns"] = median(before);
  state.counters["speedup"] = median(before) / median(today);
#if defined(XAS_HAVE_FFTW3F)
  // The same size in single precision, planned for speed, complex to complex (or real to
  // complex for realft's 2nn real points).
  fftwf_complex* c = fftwf_alloc_complex(static_cast<std::size_t>(nn) + 1);
  float* r = fftwf_alloc_real(static_cast<std::size_t>(floats));
  fftwf_plan plan = real ? fftwf_plan_dft_r2c_1d(floats, r, c, FFTW_MEASURE)
                         : fftwf_plan_dft_1d(nn, c, c, FFTW_FORWARD, FFTW_MEASURE);
  std::vector<double> fftw;
  for (std::size_t k = 0; k < today.size(); k++) {
    if (real) std::copy(input.begin() + 1, input.end(), r);
    else std::copy(input.begin() + 1, input.end(), reinterpret_cast<float*>(c));
    const auto t0 = clock_type::now();
    fftwf_execute(plan);
    benchmark::DoNotOptimize(c);
    fftw.push_back(std::chrono::duration<double, std::nano>(clock_type::now() - t0).count());
  }
  fftwf_destroy_plan(plan);
  fftwf_free(r);
  fftwf_free(c);
  state.counters["fftwf_ns"] = median(fftw);
  state.counters["vs_fftwf"] = median(today) / median(fftw);
#endif
}

void BM_four1_today_vs_before(benchmark::State& state) { paired(state, false); }
void BM_realft_today_vs_before(benchmark::State& state) { paired(state, true); }

}  // namespace

BENCHMARK(BM_four1_today_vs_before)->Arg(2048)->Arg(4096)->Iterations(4000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_realft_today_vs_before)->Arg(1024)->Arg(2048)->Iterations(4000)->Unit(benchmark::kMicrosecond);
