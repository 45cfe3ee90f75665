// Speed of one run of the interactive fit: one shell over 200 points of the measured GaAs
// chi(k), to convergence, without drawing.
#include <benchmark/benchmark.h>

#include <string>

#include "core/workspace.h"
#include "numeric/exafs.h"
#include "numeric/exafs_ornik.h"
#include "treatments/fit.h"

namespace {

// The table of a fixture file, two columns, into f; false when it cannot be read.
bool lire(const std::string& name, fichier& f, int type) {
  std::string err;
  if (read_data_file(std::string(FIXTURE_DIR) + "/gaas/" + name, 2, f, err) < 1) return false;
  f.indexer(type);
  return true;
}

void BM_fit_one_shell_200_points(benchmark::State& state) {
  if (!lire("gaas_larch.exk", calcul, 10) || !lire("gaas_feff.pha", ph[0], 12) ||
      !lire("gaas_feff.amp", am[0], 13)) {
    state.SkipWithError("fixtures not readable");
    return;
  }
  phase[0] = amplitude[0] = 1;
  nc = 0;
  for (int j = 0; j < 15; j++) fixpar[j] = j == 3 || j == 4;  // lambda and E0 fixed
  max_iter = 99;
  skip_trace = 1;
  // 200 points from k = 3.00 (the last fit point is three before the upper limit's).
  xi = 3.0f;
  xf = 3.0f + 202 * 0.05f;
  int appels = 0;
  float r = 0;
  for (auto _ : state) {
    float a[15] = {4.0f, 2.45f, 0.005f, 100.0f, 0.0f};
    float chi = 0;
    if (!fit_fit(a, &chi, {}, &appels)) state.SkipWithError("singular");
    r = a[1];
    benchmark::DoNotOptimize(chi);
  }
  state.counters["points"] = fit_points(calcul, xi, xf).ndata;
  state.counters["mrqmin_calls"] = appels;
  state.counters["R"] = r;
}
BENCHMARK(BM_fit_one_shell_200_points)->Unit(benchmark::kMillisecond);

}  // namespace
