// The console programs wait for a key after a failure only when standard input is a terminal.
#include "lancer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <pty.h>
#include <thread>

namespace {

// Runs programme with its arguments in dossier on a pseudo-terminal; returns once the
// output holds attendu, with the process still running or not.
struct sur_terminal {
    pid_t pid = -1;
    int maitre = -1;
    std::string sortie;

    sur_terminal(const std::string& programme, const std::vector<std::string>& arguments,
                 const std::filesystem::path& dossier, const std::string& attendu)
    {
        pid = forkpty(&maitre, nullptr, nullptr, nullptr);
        if (pid == 0) {
            devenir(programme, arguments, dossier);
        }
        if (pid < 0) {
            ADD_FAILURE() << "forkpty failed";
            return;
        }
        char tampon[256];
        while (sortie.find(attendu) == std::string::npos) {
            ssize_t n = read(maitre, tampon, sizeof tampon);
            if (n <= 0)
                break;
            sortie.append(tampon, static_cast<std::size_t>(n));
        }
    }
    ~sur_terminal()
    {
        if (maitre >= 0)
            close(maitre);
    }
    // True when the process has not ended yet.
    bool en_cours()
    {
        int etat = 0;
        return waitpid(pid, &etat, WNOHANG) == 0;
    }
    // Presses one key and returns the exit status.
    int touche()
    {
        EXPECT_EQ(write(maitre, "x", 1), 1);
        int etat = 0;
        waitpid(pid, &etat, 0);
        return WIFEXITED(etat) ? WEXITSTATUS(etat) : -1;
    }
};

TEST(KeyWait, OnATerminalTheProgramsWaitForAKeyAfterAReadFailure)
{
    dossier_temp dossier;
    const std::pair<std::string, std::vector<std::string>> programmes[] = {
        {TAVRO_BIN, {"missing.inp"}},
        {MELDOR_BIN, {"missing.dat", "out.exk"}},
    };
    for (const auto& [programme, arguments] : programmes) {
        sur_terminal t(programme, arguments, dossier.chemin(), "Could not read file");
        ASSERT_NE(t.sortie.find("Could not read file"), std::string::npos) << programme;
        // A program that did not wait would have ended long before.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_TRUE(t.en_cours()) << programme;
        EXPECT_EQ(t.touche(), 2) << programme;
    }
}

// The progress line is for the person at the terminal: there it counts the iterations, and
// the last line ends like every other (into a file the progress is absent: tavro_test).
TEST(KeyWait, OnATerminalTavroShowsItsProgressAndEndsItsLastLine)
{
    dossier_temp dossier;
    const std::string gaas = std::string(FIXTURE_DIR) + "/gaas/";
    ecrire_fichier(dossier / "gaas.inp", "directory " + gaas +
                                             "\nin_file gaas_larch.exk\nphase1 gaas_feff.pha\n"
                                             "amplitude1 gaas_feff.amp\nout_file ../../../../../../../../../.." +
                                             (dossier / "g.fit").string() + "\nfe1 0\n");
    sur_terminal t(TAVRO_BIN, {"gaas.inp"}, dossier.chemin(), "Thank you for using TAVRO\r\n");
    EXPECT_NE(t.sortie.find("Computing : Iteration...1\rComputing : Iteration...2\r"), std::string::npos) << t.sortie;
    EXPECT_NE(t.sortie.find("Thank you for using TAVRO\r\n"), std::string::npos) << t.sortie;
    EXPECT_EQ(t.touche(), 0);
}

// Runs programme in dossier with standard input an open pipe that never delivers a byte (as a
// batch job's inherited input can be); returns the exit status, or -1 when the program was
// still waiting after ten seconds (it is then killed).
int sur_tube_ouvert(const std::string& programme, const std::vector<std::string>& arguments,
                    const std::filesystem::path& dossier)
{
    int tube[2];
    if (pipe(tube) != 0) {
        ADD_FAILURE() << "pipe failed";
        return -1;
    }
    pid_t pid = fork();
    if (pid == 0) {
        dup2(tube[0], STDIN_FILENO);
        close(tube[1]);
        int nul = open("/dev/null", O_WRONLY);
        dup2(nul, STDOUT_FILENO);
        dup2(nul, STDERR_FILENO);
        devenir(programme, arguments, dossier);
    }
    close(tube[0]);
    int etat = 0;
    int statut = -1;
    for (int essai = 0; essai < 1000; ++essai) {
        if (waitpid(pid, &etat, WNOHANG) == pid) {
            statut = WIFEXITED(etat) ? WEXITSTATUS(etat) : 128 + WTERMSIG(etat);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (statut < 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &etat, 0);
    }
    close(tube[1]);
    return statut;
}

TEST(KeyWait, WithoutATerminalNoKeyIsAwaited)
{
    dossier_temp dossier;
    ecrire_fichier(dossier / "chi.dat", "#  k chi mag phase @#\n 1.0 0.5 0.5 0.0\n");
    const std::string gaas = std::string(FIXTURE_DIR) + "/gaas/";
    ecrire_fichier(dossier / "gaas.inp", "directory " + gaas +
                                             "\nin_file gaas_larch.exk\nphase1 gaas_feff.pha\n"
                                             "amplitude1 gaas_feff.amp\nout_file ../../../../../../../../../.." +
                                             (dossier / "g.fit").string() + "\n");
    struct cas {
        std::string programme;
        std::vector<std::string> arguments;
        int statut;
    };
    const cas liste[] = {
        {TAVRO_BIN, {"missing.inp"}, 2},               // "Could not read file"
        {TAVRO_BIN, {"gaas.inp"}, 0},                  // "Thank you for using TAVRO"
        {MELDOR_BIN, {"missing.dat", "out.exk"}, 2},   // "Could not read file"
        {MELDOR_BIN, {"chi.dat", "out.exk"}, 0},
    };
    for (const cas& c : liste)
        EXPECT_EQ(sur_tube_ouvert(c.programme, c.arguments, dossier.chemin()), c.statut)
            << c.programme << " " << c.arguments.front();
    EXPECT_TRUE(std::filesystem::exists(dossier / "g.fit"));
}

} // namespace
