// ornik in script mode from its start to the main menu waiting for a choice: the title
// screen, a key, the main menu drawn.
#include <benchmark/benchmark.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/backend.h"
#include "platform/graphics.h"
#include "shell/menus.h"

namespace {

// The script: leave the title; the main menu then waits and the script has ended.
const char* const to_main_menu = "key Space\n";

// In-process: fonts loaded, screen reset, title, main menu (run_script ends at its wait).
void BM_StartToMainMenuInProcess(benchmark::State& state) {
  for (auto _ : state) {
    const platform::script_result r = platform::run_script(to_main_menu, [] {
      initfond();
      presentation_EXAFS();
      ornik_main_loop();
    });
    if (r.status != 3) state.SkipWithError("the main menu did not wait for a choice");
  }
}
BENCHMARK(BM_StartToMainMenuInProcess)->Unit(benchmark::kMillisecond);

// The program: process start, workspace, fonts, title, main menu.
void BM_StartToMainMenuProgram(benchmark::State& state) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "ornik_bench";
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "menu.script") << to_main_menu;
  const std::string cmd = "cd '" + dir.string() + "' && '" + ORNIK_BIN +
                          "' --script menu.script --snapshots . 2>/dev/null";
  for (auto _ : state) {
    const int raw = std::system(cmd.c_str());
    if (!WIFEXITED(raw) || WEXITSTATUS(raw) != 3)
      state.SkipWithError("ornik did not stop at the main menu");
  }
}
BENCHMARK(BM_StartToMainMenuProgram)->Unit(benchmark::kMillisecond);

}  // namespace
