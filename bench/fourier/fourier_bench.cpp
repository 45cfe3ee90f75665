// Speed of the Fourier screens' computations on a 400-point ".exk": one forward transform
// (regridding, window, 2048-point FFT, 205 rows), one inverse transform and one phase and
// amplitude extraction of the first GaAs shell.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "core/workspace.h"
#include "fourier/tf.h"
#include "fourier/tfi.h"

namespace {

// A 400-point ".exk" (k = 0.05 .. 20 by 0.05): a GaAs-like first shell.
fichier exk_400() {
  fichier f;
  float** m = matriz(2, 400);
  for (int p = 0; p < 400; ++p) {
    const float k = 0.05f * (p + 1);
    m[0][p] = k;
    m[1][p] = 0.6f / k * std::sin(2 * k * 2.448f - 0.5f) * std::exp(-0.006f * k * k);
  }
  f.data(m, 2, 400);
  free_matriz(m);
  f.indexer(5);
  return f;
}

const fenetre_tf hanning{0, 3, 4, 10, 11, 1};
const float coquille[4] = {1.3f, 1.6f, 2.7f, 3.0f};

// calcul as the inverse transform screen finds it: the accepted k^2 transform.
void transformee_en_place() {
  // A start directory of its own: the history is read back from its working directory.
  const std::filesystem::path start = std::filesystem::temp_directory_path() / "fourier_bench";
  std::filesystem::create_directories(start);
  workspace_startup(start.string());
  calcul = fichier();
  copifichier(calcul, exk_400());
  calcul.nomer("calcul");
  calcul.ini_inf();
  mis_pas_ct(pas_tf, 0);
  tf__(hanning, pas_tf, 2);
  copifichier(calcul, tampon);
  calcul.ad_inf_lines("FOURIER T.", {"Order", "2", "Window", "Hanning", "LIMIT 1", "3.00",
                                     "LIMIT 2", "4.00", "LIMIT 3", "10.00", "LIMIT 4", "11.00"});
}

void BM_forward_transform_400(benchmark::State& state) {
  const fichier source = exk_400();
  for (auto _ : state) {
    copifichier(calcul, source);
    mis_pas_ct(pas_tf, 0);
    benchmark::DoNotOptimize(tf__(hanning, pas_tf, 2));
  }
}
BENCHMARK(BM_forward_transform_400)->Unit(benchmark::kMicrosecond);

void BM_inverse_transform(benchmark::State& state) {
  transformee_en_place();
  for (auto _ : state) benchmark::DoNotOptimize(tfi__(coquille, 2));
}
BENCHMARK(BM_inverse_transform)->Unit(benchmark::kMicrosecond);

void BM_phase_amplitude_extraction(benchmark::State& state) {
  transformee_en_place();
  fichier amp, pha;
  for (auto _ : state)
    benchmark::DoNotOptimize(phase_amplitude(calcul, coquille, 4, 2.448f, pas_tf, amp, pha));
}
BENCHMARK(BM_phase_amplitude_extraction)->Unit(benchmark::kMicrosecond);

}  // namespace
