// The command lines of the three programs as Unix users expect them: --help and --version,
// options anywhere and as --opt=value, "--" ending them, "-" for the standard input and
// output, and a mistake said on standard error with the usage and status 2.
#include "lancer.h"

namespace {

struct cas_option {
    const char* programme;
    std::vector<std::string> args;
    int statut;
    const char* sortie;  // what standard output begins with
};

TEST(Options, HelpAndVersionSayWhatTheProgramIsAndEndWithZero)
{
    const cas_option cases[] = {
        {TAVRO_BIN, {"--version"}, 0, "tavro " XAS_VERSION "\n"},
        {MELDOR_BIN, {"--version"}, 0, "meldor " XAS_VERSION "\n"},
        {ORNIK_BIN, {"--version"}, 0, "ornik " XAS_VERSION "\n"},
        {TAVRO_BIN, {"--help"}, 0, "usage: tavro [--json FILE] [parameter_file | -]\n"},
        {TAVRO_BIN, {"gaas.inp", "--help"}, 0, "usage: tavro [--json FILE] [parameter_file | -]\n"},
        {MELDOR_BIN, {"-h"}, 0, "usage: meldor [chi.dat out.exk]\n"},
        {MELDOR_BIN, {"chi.dat", "x.exk", "--version"}, 0, "meldor " XAS_VERSION "\n"},
        {ORNIK_BIN, {"--help"}, 0, "usage: ornik [--script FILE"},
    };
    dossier_temp d;
    for (const cas_option& c : cases) {
        const execution e = lancer(c.programme, c.args, d.chemin());
        EXPECT_EQ(e.statut, c.statut) << c.programme << " " << c.args[0];
        EXPECT_EQ(e.sortie.rfind(c.sortie, 0), 0u) << c.programme << " " << c.args[0] << ":\n" << e.sortie;
    }
    // Nothing was read or written on the way.
    EXPECT_TRUE(std::filesystem::is_empty(d.chemin()));
}

// The GaAs fit's parameter file in dir, its curve written there as g.fit.
void ecrire_gaas_inp(const std::filesystem::path& fichier, const std::filesystem::path& dir)
{
    const std::string gaas = std::string(FIXTURE_DIR) + "/gaas/";
    ecrire_fichier(fichier, "directory " + gaas + "\nin_file gaas_larch.exk\nphase1 gaas_feff.pha\n"
                                "amplitude1 gaas_feff.amp\nout_file ../../../../../../../../../.." +
                                (dir / "g.fit").string() + "\nfe1 0\n");
}

TEST(Options, MistakesGiveTheUsageOnStandardErrorAndStatusTwoAndNothingRuns)
{
    dossier_temp d;
    ecrire_gaas_inp(d / "gaas.inp", d.chemin());
    ecrire_fichier(d / "chi.dat", "#  k chi mag phase @#\n 1.0 0.5 0.5 0.0\n 2.0 0.25 0.5 0.0\n");
    struct cas {
        const char* programme;
        std::vector<std::string> args;
        const char* message;  // the first line on standard error
    };
    const cas cases[] = {
        {TAVRO_BIN, {"gaas.inp", "extra"}, "tavro: one parameter file at most; \"extra\" is one too many"},
        {TAVRO_BIN, {"--bogus", "gaas.inp"}, "tavro: unknown option --bogus"},
        {TAVRO_BIN, {"gaas.inp", "-x"}, "tavro: unknown option -x"},
        {TAVRO_BIN, {"gaas.inp", "--json"}, "tavro: --json needs a value"},
        {TAVRO_BIN, {"--json", "-", "gaas.inp"}, "tavro: --json -: the standard output holds the results table; name a file"},
        {MELDOR_BIN, {"chi.dat"}, "meldor: give both the FEFF file and the ORNIK file, or no argument at all"},
        {MELDOR_BIN, {"chi.dat", "x.exk", "extra"}, "meldor: give both the FEFF file and the ORNIK file, or no argument at all"},
        {MELDOR_BIN, {"--bogus", "chi.dat", "x.exk"}, "meldor: unknown option --bogus"},
        {MELDOR_BIN, {"--path"}, "meldor: --path needs a value"},
        {MELDOR_BIN, {"--path", "feff0001.dat"}, "meldor: --path takes the path file and one NAME for NAME.pha and NAME.amp"},
        {MELDOR_BIN, {"--path", "feff0001.dat", "-"}, "meldor: --path writes two files, NAME.pha and NAME.amp: give a NAME, not -"},
    };
    for (const cas& c : cases) {
        const execution e = lancer(c.programme, c.args, d.chemin());
        const std::string quoi = std::string(c.programme) + " " + c.args[0];
        EXPECT_EQ(e.statut, 2) << quoi;
        EXPECT_EQ(e.sortie, "") << quoi;
        const std::string nom = std::filesystem::path(c.programme).filename().string();
        EXPECT_EQ(e.erreur.rfind(std::string(c.message) + "\nusage: " + nom + " ", 0), 0u) << quoi << ":\n" << e.erreur;
        EXPECT_EQ(e.erreur.back(), '\n') << quoi;
    }
    // Nothing was written: no fitted curve, no output, no file named "-".
    EXPECT_FALSE(std::filesystem::exists(d / "g.fit"));
    EXPECT_FALSE(std::filesystem::exists(d / "x.exk"));
    EXPECT_FALSE(std::filesystem::exists(d / "-"));
}

// "-" reads the parameter file or the FEFF file from the standard input, and writes
// meldor's table to the standard output; "--" lets a file begin with "-".
TEST(Options, DashIsTheStandardStreamAndDoubleDashEndsTheOptions)
{
    dossier_temp d;
    ecrire_gaas_inp(d / "gaas.inp", d.chemin());
    ecrire_gaas_inp(d / "-odd.inp", d.chemin());
    const std::string chi = std::string(FIXTURE_DIR) + "/gaas/chi.dat";
    const std::string tavro = TAVRO_BIN, meldor = MELDOR_BIN;

    execution t = lancer("/bin/sh", {"-c", tavro + " - < gaas.inp"}, d.chemin());
    EXPECT_EQ(t.statut, 0) << t.erreur;
    EXPECT_NE(t.sortie.find("\nFit file saved\n"), std::string::npos) << t.sortie;
    ASSERT_TRUE(std::filesystem::exists(d / "g.fit"));
    std::filesystem::remove(d / "g.fit");
    t = lancer(tavro, {"--", "-odd.inp"}, d.chemin());
    EXPECT_EQ(t.statut, 0) << t.erreur;
    EXPECT_TRUE(std::filesystem::exists(d / "g.fit"));

    // meldor chi.dat -: the same bytes as into a file, and only them on the standard output.
    const execution f = lancer(meldor, {chi, "file.exk"}, d.chemin());
    ASSERT_EQ(f.statut, 0) << f.erreur;
    const std::string octets = lire_fichier(d / "file.exk");
    ASSERT_FALSE(octets.empty());
    const execution o = lancer(meldor, {chi, "-"}, d.chemin());
    EXPECT_EQ(o.statut, 0) << o.erreur;
    EXPECT_EQ(o.sortie, octets);
    EXPECT_NE(o.erreur.find("converted"), std::string::npos) << o.erreur;
    const execution i = lancer("/bin/sh", {"-c", meldor + " - stdin.exk < " + chi}, d.chemin());
    EXPECT_EQ(i.statut, 0) << i.erreur;
    EXPECT_EQ(lire_fichier(d / "stdin.exk"), octets);
    const std::string feff = std::string(FIXTURE_DIR) + "/gaas/feff0001.dat";
    const execution p = lancer("/bin/sh", {"-c", meldor + " --path=- g < " + feff}, d.chemin());
    EXPECT_EQ(p.statut, 0) << p.erreur;
    const execution q = lancer(meldor, {"--path", feff, "h"}, d.chemin());
    EXPECT_EQ(q.statut, 0) << q.erreur;
    EXPECT_FALSE(lire_fichier(d / "g.amp").empty());
    EXPECT_TRUE(lire_fichier(d / "g.amp") == lire_fichier(d / "h.amp"));
    EXPECT_TRUE(lire_fichier(d / "g.pha") == lire_fichier(d / "h.pha"));
    EXPECT_FALSE(std::filesystem::exists(d / "-"));
}

}  // namespace
