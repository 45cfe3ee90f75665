// The whole tavro process on the GaAs fit (N, R, sigma^2, E0 free; lambda fixed at 100):
// start, parameter file, three data files, fit, results, fitted curve written through its
// safe replace. Alone, and paired run by run with IFEFFIT's whole process on the same fit
// (ifeffit_kfit.iff, when the Debian package ifeffit is installed): medians and their ratio.
// Last, the same fit in R space against it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/statfs.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

const std::string fixtures = FIXTURE_DIR;

// The fitted values tavro printed for this fit before its speed work: every run must print
// them to the last digit.
const char* const shell1_results = "4.399226   2.447275   0.004904   100.000000   3.672877";

// A fresh directory under the temporary directory, removed at the end.
struct scratch {
  std::filesystem::path dir;
  scratch() {
    std::string t = (std::filesystem::temp_directory_path() / "tavro_bench_XXXXXX").string();
    if (mkdtemp(t.data()) != nullptr) dir = t;
  }
  ~scratch() {
    std::error_code ec;
    if (!dir.empty()) std::filesystem::remove_all(dir, ec);
  }
};

// Writes the parameter file of the GaAs fit into dir, the fitted curve going to dir too;
// more: further keys (the fit in R space), name: the file's name.
std::string ecrire_parametres(const std::filesystem::path& dir, const std::string& more = "",
                              const std::string& name = "gaas.inp") {
  std::filesystem::path nom = dir / name;
  std::ofstream f(nom);
  f << "directory " << fixtures << "/gaas/\n"
    << "in_file gaas_larch.exk\nphase1 gaas_feff.pha\namplitude1 gaas_feff.amp\n"
    << "out_file ../../../../../../../../../../../.." << (dir / "gaas.fit").string() << "\n"
    << "shells 1\nl123 100\nfl123 1\nfe1 0\n" << more;
  return nom.string();
}

// Runs argv in dir with standard input from /dev/null and standard output into out_file
// (made afresh):
// milliseconds from the start to the end of the process, -1 when it did not end with 0.
double run(std::vector<std::string> args, const std::filesystem::path& dir, const std::string& out_file) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  const auto t0 = std::chrono::steady_clock::now();
  pid_t pid = 0;
  int etat = 0;
  const bool started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
  if (started) waitpid(pid, &etat, 0);
  const double t = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  posix_spawn_file_actions_destroy(&actions);
  return started && WIFEXITED(etat) && WEXITSTATUS(etat) == 0 ? t : -1.0;
}

std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

// The file system the fitted curve is written on, as a label.
std::string disk_of(const std::filesystem::path& dir) {
  struct statfs s{};
  if (statfs(dir.c_str(), &s) != 0) return "output on an unknown file system";
  const char* type = s.f_type == 0xEF53 ? "ext2/3/4" : s.f_type == 0x01021994 ? "tmpfs" : s.f_type == 0x58465342 ? "xfs"
                   : s.f_type == static_cast<decltype(s.f_type)>(0x9123683E) ? "btrfs" : "other";
  return "fitted curve written on " + std::string(type) + " (" + dir.parent_path().string() + ")";
}

void BM_tavro_gaas(benchmark::State& state) {
  scratch s;
  if (s.dir.empty()) {
    state.SkipWithError("no temporary directory");
    return;
  }
  const std::string parametres = ecrire_parametres(s.dir);
  const std::string out = (s.dir / "tavro.out").string();
  for (auto _ : state) {
    if (run({TAVRO_BIN, parametres}, s.dir, "/dev/null") < 0) {
      state.SkipWithError("tavro did not end normally");
      break;
    }
  }
  if (run({TAVRO_BIN, parametres}, s.dir, out) < 0 || slurp(out).find(shell1_results) == std::string::npos)
    state.SkipWithError("tavro printed other fitted values");
  state.SetLabel(disk_of(s.dir));
}
BENCHMARK(BM_tavro_gaas)->Unit(benchmark::kMillisecond);

void BM_tavro_vs_ifeffit(benchmark::State& state) {
  scratch s;
  if (s.dir.empty()) {
    state.SkipWithError("no temporary directory");
    return;
  }
  // IFEFFIT reads the spectrum without its CRs, FEFF's path file and the fit's script.
  {
    std::string chi = slurp(fixtures + "/gaas/gaas_larch.exk");
    chi.erase(std::remove(chi.begin(), chi.end(), '\r'), chi.end());
    std::ofstream(s.dir / "gaas.chi") << chi;
    std::filesystem::copy_file(fixtures + "/gaas/feff0001.dat", s.dir / "feff0001.dat");
    std::filesystem::copy_file(IFEFFIT_SCRIPT, s.dir / "ifeffit_kfit.iff");
  }
  const std::string parametres = ecrire_parametres(s.dir);
  const std::string out_t = (s.dir / "tavro.out").string(), out_i = (s.dir / "ifeffit.out").string();
  if (run({"ifeffit", "-x", "-q", "ifeffit_kfit.iff"}, s.dir, out_i) < 0) {
    state.SkipWithError("ifeffit is not installed here (Debian package ifeffit; scripts/bench_deps.sh installs it)");
    return;
  }
  std::vector<double> t_tavro, t_ifeffit, ratios;
  for (auto _ : state) {
    // Standard output to /dev/null for both, as a batch run would discard or pipe it.
    const double t = run({TAVRO_BIN, parametres}, s.dir, "/dev/null");
    const double i = run({"ifeffit", "-x", "-q", "ifeffit_kfit.iff"}, s.dir, "/dev/null");
    if (t < 0 || i < 0) {
      state.SkipWithError("a run did not end normally");
      return;
    }
    t_tavro.push_back(t);
    t_ifeffit.push_back(i);
    ratios.push_back(i / t);
  }
  if (run({TAVRO_BIN, parametres}, s.dir, out_t) < 0 || slurp(out_t).find(shell1_results) == std::string::npos) {
    state.SkipWithError("tavro printed other fitted values");
    return;
  }
  state.counters["tavro_ms"] = median(t_tavro);
  state.counters["ifeffit_ms"] = median(t_ifeffit);
  state.counters["ifeffit_over_tavro"] = median(t_ifeffit) / median(t_tavro);
  state.counters["median_pair_ratio"] = median(ratios);
  state.SetLabel(disk_of(s.dir));
}
BENCHMARK(BM_tavro_vs_ifeffit)->Iterations(40)->Unit(benchmark::kMillisecond);

// The same GaAs fit in R space (Hanning 3 4 10 11, k^2, R 1.5 to 2.8 A) against the fit in
// k space above, whole processes paired run by run: medians and their ratio.
void BM_tavro_r_space_vs_k_space(benchmark::State& state) {
  scratch s;
  if (s.dir.empty()) {
    state.SkipWithError("no temporary directory");
    return;
  }
  const std::string k = ecrire_parametres(s.dir);
  const std::string r = ecrire_parametres(
      s.dir, "space r\nrmin 1.5\nrmax 2.8\nkweight 2\nwk1 3\nwk2 4\nwk3 10\nwk4 11\n", "gaas_r.inp");
  std::vector<double> t_k, t_r;
  for (auto _ : state) {
    const double a = run({TAVRO_BIN, k}, s.dir, "/dev/null");
    const double b = run({TAVRO_BIN, r}, s.dir, "/dev/null");
    if (a < 0 || b < 0) {
      state.SkipWithError("a run did not end normally");
      return;
    }
    t_k.push_back(a);
    t_r.push_back(b);
  }
  state.counters["k_space_ms"] = median(t_k);
  state.counters["r_space_ms"] = median(t_r);
  state.counters["r_over_k"] = median(t_r) / median(t_k);
}
BENCHMARK(BM_tavro_r_space_vs_k_space)->Iterations(100)->Unit(benchmark::kMillisecond);

}  // namespace
