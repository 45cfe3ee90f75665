// One snapshot of ornik's screen (the title screen, and the main menu) written as
// PNG: today's zlib settings against the default level that came before, paired call by
// call, with the ratio of the median times (counter "speedup") and the file sizes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/detail.h"
#include "platform/graphics.h"
#include "shell/menus.h"

namespace {

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

// Times write_png with the given settings: milliseconds.
double timed(const std::string& path, platform::detail::png_settings s) {
  platform::detail::png_writing = s;
  const auto t0 = std::chrono::steady_clock::now();
  const bool ok = platform::write_png(path);
  const double t = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  return ok ? t : -1.0;
}

// Draws a screen by a script run (it ends waiting for a key), then times its snapshots.
void paired(benchmark::State& state, const char* script, const std::function<void()>& draw) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "snapshot_bench";
  std::filesystem::create_directories(dir);
  const std::string today = (dir / "today.png").string(), before = (dir / "before.png").string();
  const platform::detail::png_settings kept = platform::detail::png_writing;
  std::vector<double> t_today, t_before;
  // The screen stays as drawn when the script ends (the title screen ends it waiting for a key).
  platform::run_script(script, [&] {
    initfond();
    draw();
  });
  for (auto _ : state) {
    t_today.push_back(timed(today, kept));
    t_before.push_back(timed(before, {-1, 0}));
  }
  platform::detail::png_writing = kept;
  if (std::min(median(t_today), median(t_before)) < 0) {
    state.SkipWithError("a PNG could not be written");
    return;
  }
  state.counters["today_ms"] = median(t_today);
  state.counters["before_ms"] = median(t_before);
  state.counters["speedup"] = median(t_before) / median(t_today);
  state.counters["today_bytes"] = static_cast<double>(std::filesystem::file_size(today));
  state.counters["before_bytes"] = static_cast<double>(std::filesystem::file_size(before));
  std::filesystem::remove_all(dir);
}

void BM_snapshot_title_screen(benchmark::State& state) {
  paired(state, "", [] { presentation_EXAFS(); });
}

void BM_snapshot_main_menu(benchmark::State& state) {
  paired(state, "key Space\n", [] {
    presentation_EXAFS();
    ornik_main_loop();
  });
}

}  // namespace

BENCHMARK(BM_snapshot_title_screen)->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_snapshot_main_menu)->Iterations(300)->Unit(benchmark::kMillisecond);
