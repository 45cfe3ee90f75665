// Speed of the spline background of the measured GaAs spectrum (gaas.dat read in mode 5,
// energies referred to the edge at 11868.18 eV) with the defaults: Rbkg 1, k weight 2, k from
// 0 to the last point. The target is 2 ms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/workspace.h"
#include "treatments/polynome.h"
#include "treatments/spline.h"

namespace {

bool gaas_au_seuil(fichier& f) {
  done t;
  std::string err;
  if (read_data_file(std::string(FIXTURE_DIR) + "/gaas/gaas.dat", 3, t, err) < 1) return false;
  std::vector<float> e, mu;
  for (int p = 0; p < t.nnpt(); ++p) {
    e.push_back(t.data(0, p) - 11868.18f);
    mu.push_back(std::log(t.data(1, p) / t.data(2, p)));
  }
  remplacer_points(f, {e, mu});
  return true;
}

void BM_spline_background_gaas(benchmark::State& state) {
  fichier f;
  if (!gaas_au_seuil(f)) {
    state.SkipWithError("gaas.dat not readable");
    return;
  }
  const param_spline p = spline_defauts(f);
  spline_resultat r;
  for (auto _ : state) {
    if (fond_spline(f, p, r) != spline_fait) state.SkipWithError("refused");
    benchmark::DoNotOptimize(r.chi.data());
  }
  state.counters["points"] = f.nnpt();
  state.counters["knots"] = r.noeuds;
  state.counters["grid"] = static_cast<double>(r.k.size());
}
BENCHMARK(BM_spline_background_gaas)->Unit(benchmark::kMillisecond);

}  // namespace
