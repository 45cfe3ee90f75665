// The whole tavro process on the GaAs fit (N, R, sigma^2, E0 free; lambda fixed at 100):
// start, parameter file, three data files, fit, results, fitted curve.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Writes the parameter file of the GaAs fit into dir, the fitted curve going to dir too.
std::string ecrire_parametres(const std::filesystem::path& dir)
{
    const std::string fixtures = FIXTURE_DIR;
    std::filesystem::path nom = dir / "gaas.inp";
    std::ofstream f(nom);
    f << "directory " << fixtures << "/gaas/\n"
      << "in_file gaas_larch.exk\nphase1 gaas_feff.pha\namplitude1 gaas_feff.amp\n"
      << "out_file ../../../../../../../../../../../.." << (dir / "gaas.fit").string() << "\n"
      << "shells 1\nl123 100\nfl123 1\nfe1 0\n";
    return nom.string();
}

void BM_tavro_gaas(benchmark::State& state)
{
    std::string modele = (std::filesystem::temp_directory_path() / "tavro_bench_XXXXXX").string();
    if (mkdtemp(modele.data()) == nullptr) {
        state.SkipWithError("no temporary directory");
        return;
    }
    const std::filesystem::path dir = modele;
    std::string parametres = ecrire_parametres(dir);
    std::string programme = TAVRO_BIN;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    char* argv[] = {programme.data(), parametres.data(), nullptr};

    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, programme.c_str(), &actions, nullptr, argv, environ) != 0) {
            state.SkipWithError("cannot start tavro");
            break;
        }
        int etat = 0;
        waitpid(pid, &etat, 0);
        if (!WIFEXITED(etat) || WEXITSTATUS(etat) != 0) {
            state.SkipWithError("tavro did not end normally");
            break;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_tavro_gaas)->Unit(benchmark::kMillisecond);

} // namespace
