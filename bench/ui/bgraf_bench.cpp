// Full redraw of a framed plot window holding one 4096-point curve and two cursors, on the
// script backend's frame buffer (no window).
#include <benchmark/benchmark.h>

#include <cmath>

#include "core/done.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "ui/bgraf.h"

namespace {

// Both benchmarks share this body; autoscale only decides whether auto_manu is called before the
// first frame.
void redraw(benchmark::State& state, int autoscale) {
  const int n = 4096;
  fichier c;
  float** m = matriz(2, n);
  for (int j = 0; j < n; ++j) {
    // The abscissa runs from 2.0 to 2 + 0.003 * 4095 = 14.285.
    m[0][j] = 2.0f + 0.003f * j;
    m[1][j] = std::sin(2.2f * m[0][j]) * std::exp(-0.05f * m[0][j]);
  }
  c.data(m, 2, n);
  free_matriz(m);
  c.indexer(5);
  c.nomf("bench");

  bgraf g(1, 2);
  g.ad_f(c, 0, 14);
  g.text_up("Redraw", 15);
  g.active_lin();
  if (autoscale) g.auto_manu();
  g.ad_cr(0, 4.0f, 0.0f, 12, 0);
  g.ad_cr(1, 12.0f, 0.0f, 12, 0);
  // The timing loop runs inside the callback, so the script run's own start and end, and initfond,
  // stay outside the measured time.
  platform::run_script("", [&] {
    initfond();
    for (auto _ : state) {
      // This call sits inside the loop, so its cost counts in each measured redraw.
      g.zoom_out();
      +g;
      // Reading the pixel at row 176, column 248 makes the drawn frame an observed result.
      benchmark::DoNotOptimize(platform::frame()[176 * SCREEN_W + 248]);
    }
  });
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_bgraf_redraw_4096(benchmark::State& state) { redraw(state, 0); }
void BM_bgraf_redraw_4096_automatic_axes(benchmark::State& state) { redraw(state, 1); }

}  // namespace

BENCHMARK(BM_bgraf_redraw_4096)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_bgraf_redraw_4096_automatic_axes)->Unit(benchmark::kMicrosecond);
