// ornik in script mode from its start to the main menu waiting for a choice: the title
// screen, a key, the main menu drawn. In-process, and as a program started directly, paired
// run by run with the same program built with its window linked in (SDL2 and its libraries
// loaded at start, as ornik was built before): medians and their ratio.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/backend.h"
#include "platform/graphics.h"
#include "shell/menus.h"

extern char** environ;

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

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

// Runs program --script dir/script in dir, standard streams on /dev/null: milliseconds from
// the start to the end of the process, or -1 when it did not end with the status expected
// (3: stopped at the main menu waiting for a choice).
double run_once(const std::string& program, const std::filesystem::path& dir,
                const std::string& script_name = "menu.script", int expected = 3) {
  const std::string script = (dir / script_name).string(), snaps = dir.string();
  std::vector<std::string> args = {program, "--script", script, "--snapshots", snaps};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  for (int fd : {0, 1, 2}) posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd ? O_WRONLY : O_RDONLY, 0);
  const auto t0 = std::chrono::steady_clock::now();
  pid_t pid = 0;
  int status = 0;
  const bool started = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0;
  if (started) waitpid(pid, &status, 0);
  const double t = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  posix_spawn_file_actions_destroy(&actions);
  return started && WIFEXITED(status) && WEXITSTATUS(status) == expected ? t : -1.0;
}

// The program: process start, workspace, fonts, title, main menu; against the build with its
// window linked in.
void BM_StartToMainMenuProgram(benchmark::State& state) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "ornik_bench";
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "menu.script") << to_main_menu;
  std::vector<double> today, linked;
  for (auto _ : state) {
    const double a = run_once(ORNIK_BIN, dir), b = run_once(ORNIK_LINKED_BIN, dir);
    if (a < 0 || b < 0) {
      state.SkipWithError("ornik did not stop at the main menu");
      break;
    }
    today.push_back(a);
    linked.push_back(b);
  }
  state.counters["ornik_ms"] = median(today);
  state.counters["sdl_linked_ms"] = median(linked);
  state.counters["ratio"] = median(today) / median(linked);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StartToMainMenuProgram)->Iterations(200)->Unit(benchmark::kMillisecond);

// The demo replayed whole (demo/demo.script: reading, treatments, transforms, the fit, four
// saves and its pictures), each run in a fresh copy of demo/ beside the build (on the build's
// own disk, not a memory file system): what the session's writes into temp/ and the saves
// cost as a user meets them.
void BM_DemoReplay(benchmark::State& state) {
  const std::filesystem::path dir = std::filesystem::current_path() / "ornik_demo_bench";
  std::vector<double> runs;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(dir);
    std::filesystem::copy(DEMO_DIR, dir);
    state.ResumeTiming();
    const double t = run_once(ORNIK_BIN, dir, "demo.script", 0);
    if (t < 0) {
      state.SkipWithError("the demo did not end with status 0");
      break;
    }
    runs.push_back(t);
  }
  state.counters["demo_ms"] = median(runs);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_DemoReplay)->Iterations(40)->Unit(benchmark::kMillisecond);

}  // namespace
