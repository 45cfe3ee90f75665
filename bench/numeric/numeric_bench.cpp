// Speed of the transforms of the Fourier screens, of the smoothing, and of a one-shell fit.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/fichier.h"
#include "numeric/exafs_tavro.h"
#include "numeric/fft.h"
#include "numeric/mrq.h"

static void BM_four1_2048(benchmark::State& state) {
  const int nn = 2048;
  std::vector<float> orig(2 * nn + 1), data(2 * nn + 1);
  for (int i = 1; i <= 2 * nn; i++) orig[i] = std::sin(0.01f * i);
  for (auto _ : state) {
    // A fresh input each time: transforming the previous output grows the values by nn per
    // pass and turns them into infinities within some twenty passes.
    std::copy(orig.begin(), orig.end(), data.begin());
    four1(data.data(), nn, 1);
    benchmark::DoNotOptimize(data.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_four1_2048);

static void BM_smooft_1000(benchmark::State& state) {
  const int n = 1000;
  std::vector<float> orig(n + 1), y(2049);
  for (int j = 1; j <= n; j++) orig[j] = std::sin(0.02f * j) + 0.1f * ((j * 7919) % 13 - 6) / 6.0f;
  for (auto _ : state) {
    std::copy(orig.begin(), orig.end(), y.begin());
    smooft(y.data(), n, 10.0f);
    benchmark::DoNotOptimize(y.data());
  }
}
BENCHMARK(BM_smooft_1000);

// One shell on the GaAs tables, 160 points from 3 to 11 A^-1, N R sigma^2 E0 free, iterated
// until six successive chi-square changes stay below 0.05.
static void BM_fit_one_shell_160(benchmark::State& state) {
  std::string err;
  const std::string dir = std::string(FIXTURE_DIR) + "/gaas/";
  if (!read_data_file(dir + "gaas_feff.pha", 2, pha[0], err) ||
      !read_data_file(dir + "gaas_feff.amp", 2, amp[0], err)) {
    state.SkipWithError(err.c_str());
    return;
  }
  der_pha[0] = pha[0].der();
  der_amp[0] = amp[0].der();
  nshell = 1;
  for (int j = 0; j < 15; j++) fixpar[j] = 0;
  fixpar[3] = 1;
  exafs_tavro();
  std::vector<float> x(161), y(161), sig(161, 0.001f);
  std::ifstream in(std::string(FIXTURE_DIR) + "/numeric/exafs_tavro_1shell.txt");
  std::string line;
  int n = 0;
  while (n < 160 && std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream is(line);
    is >> x[n + 1] >> y[n + 1];
    n++;
  }
  float** covar = matrix(1, 5, 1, 5);
  float** alpha = matrix(1, 5, 1, 5);
  long calls = 0;
  for (auto _ : state) {
    float a1[6] = {0, 3.0f, 2.40f, 0.004f, 8.0f, 1.0f};
    int lista[6] = {0, 1, 2, 3, 5, 0};
    float chisq, alamda = -1.0f;
    mrqmin(x.data(), y.data(), sig.data(), n, a1, 5, lista, 4, covar, alpha, &chisq, fder_exafs,
           &alamda);
    int stalled = 0;
    for (int it = 1; it < 199 && stalled < 8; it++) {
      const float old = chisq;
      mrqmin(x.data(), y.data(), sig.data(), n, a1, 5, lista, 4, covar, alpha, &chisq, fder_exafs,
             &alamda);
      stalled = std::fabs(old - chisq) < 0.05f ? stalled + 1 : 0;
      calls++;
    }
    alamda = 0.0f;
    mrqmin(x.data(), y.data(), sig.data(), n, a1, 5, lista, 4, covar, alpha, &chisq, fder_exafs,
           &alamda);
    benchmark::DoNotOptimize(a1[2]);
  }
  state.counters["iterations_per_fit"] =
      benchmark::Counter(static_cast<double>(calls) / state.iterations());
  free_matrix(alpha, 1, 5, 1, 5);
  free_matrix(covar, 1, 5, 1, 5);
}
BENCHMARK(BM_fit_one_shell_160)->Unit(benchmark::kMillisecond);
