// How the cost of tavro's fit (fit_fit, its stop rule included) grows with the shells and
// with the points: a model of one, two or three shells on the GaAs tables, sampled at 80 to
// 640 points from 3 to 11 A^-1, fitted from a start away from it (N, R, sigma^2, E0 of each
// shell free, lambda fixed). Counters: the iterations the stop rule ran, the time of one
// iteration, and that time per point and free parameter.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>
#include <vector>

#include "core/fichier.h"
#include "fitter/parametres.h"
#include "fitter/tavro.h"
#include "numeric/exafs_tavro.h"

namespace {

// The iteration count fit_fit printed in out ("Num iterations: N"), 0 when absent.
int iterations_in(const std::string& out) {
  const auto at = out.rfind("Num iterations: ");
  return at == std::string::npos ? 0 : std::atoi(out.c_str() + at + 16);
}

// Runs fit_fit with standard output caught in a file; returns what it printed.
std::string fit_quietly(float* chisq, const float* start) {
  std::fflush(stdout);
  FILE* catcher = std::tmpfile();
  const int saved = dup(1);
  dup2(fileno(catcher), 1);
  fit_fit(chisq, start, 2);
  std::fflush(stdout);
  dup2(saved, 1);
  close(saved);
  std::string out;
  std::rewind(catcher);
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, catcher)) > 0;) out.append(buf, n);
  std::fclose(catcher);
  return out;
}

void BM_fit_fit(benchmark::State& state) {
  const int shells = static_cast<int>(state.range(0));
  const int points = static_cast<int>(state.range(1));
  std::string err;
  const std::string dir = std::string(FIXTURE_DIR) + "/gaas/";
  if (!read_data_file(dir + "gaas_feff.pha", 2, pha[0], err) || !read_data_file(dir + "gaas_feff.amp", 2, amp[0], err)) {
    state.SkipWithError(err.c_str());
    return;
  }
  for (int s = 0; s < 3; s++) {
    pha[s] = pha[0];
    amp[s] = amp[0];
    der_pha[s] = pha[s].der();
    der_amp[s] = amp[s].der();
  }
  nshell = shells;
  max_iter = 200;
  // The model: shells at 2.45, 3.99 and 4.68 A.
  const float truth[15] = {4.0f, 2.45f, 0.005f, 100.0f, 3.5f, 12.0f, 3.99f, 0.012f, 100.0f, 2.0f,
                           12.0f, 4.68f, 0.015f, 100.0f, 1.0f};
  for (int j = 0; j < 15; j++) {
    a[j] = truth[j];
    fixpar[j] = (j % 5 == 3) ? 1 : 0;
  }
  float** m = matriz(2, points);
  for (int i = 0; i < points; i++) {
    m[0][i] = 3.0f + 8.0f * static_cast<float>(i) / static_cast<float>(points - 1);
    m[1][i] = func_EXAFS(m[0][i]);
  }
  file_to_fit.data(m, 2, points);
  free_matriz(m);
  float start[15];
  for (int s = 0; s < 3; s++) {
    const float* t = truth + 5 * s;
    float* p = start + 5 * s;
    p[0] = 0.8f * t[0];
    p[1] = t[1] + 0.02f;
    p[2] = 1.3f * t[2];
    p[3] = t[3];
    p[4] = t[4] + 2.0f;
  }
  int iterations = 0;
  for (auto _ : state) {
    float chisq = 0.0f;
    iterations = iterations_in(fit_quietly(&chisq, start));
    benchmark::DoNotOptimize(chisq);
  }
  state.counters["iterations"] = iterations;
  state.counters["per_iteration"] = benchmark::Counter(
      static_cast<double>(iterations) * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["per_point_parameter_iteration"] = benchmark::Counter(
      static_cast<double>(iterations) * points * 4 * shells * state.iterations(),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The whole GaAs fit inside the process (bigfit: parameter values, three data files, fit,
// curve written), in k space (arg 0: as tavro's own benchmark) and in R space (arg 1:
// Hanning 3 4 10 11, k^2, R 1.5 to 2.8 A): the cost of the fit without the process start.
void BM_bigfit_gaas(benchmark::State& state) {
  const bool r = state.range(0) == 1;
  std::vector<std::string> par(val_par_tavro, val_par_tavro + num_par_tavro);
  const std::string out = (std::filesystem::temp_directory_path() / ("bigfit_bench_" + std::to_string(getpid()))).string();
  auto set = [&par](int key, const std::string& v) { par[static_cast<std::size_t>(key)] = v; };
  set(p_directory, std::string(FIXTURE_DIR) + "/gaas/");
  set(p_in_file, "gaas_larch.exk");
  set(p_phase1, "gaas_feff.pha");
  set(p_amplitude1, "gaas_feff.amp");
  set(p_out_file, "../../../../../../../../../../../.." + out);
  set(p_shells, "1");
  set(p_fe1, "0");
  if (r) {
    set(p_space, "r"), set(p_rmin, "1.5"), set(p_rmax, "2.8"), set(p_kweight, "2");
    set(p_wk1, "3"), set(p_wk2, "4"), set(p_wk3, "10"), set(p_wk4, "11");
  }
  std::fflush(stdout);
  const int saved = dup(1);
  const int null = open("/dev/null", O_WRONLY);
  dup2(null, 1);
  int statut = 0;
  for (auto _ : state) statut |= bigfit(par);
  std::fflush(stdout);
  dup2(saved, 1);
  close(saved);
  close(null);
  std::remove(out.c_str());
  if (statut != 0) state.SkipWithError("bigfit did not end normally");
  state.SetLabel(r ? "R space" : "k space");
}

}  // namespace

BENCHMARK(BM_bigfit_gaas)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_fit_fit)
    ->ArgsProduct({{1, 2, 3}, {160}})
    ->ArgsProduct({{1}, {80, 320, 640}})
    ->ArgNames({"shells", "points"})
    ->Unit(benchmark::kMillisecond);
