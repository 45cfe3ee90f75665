// --help and --version of the three programs: only as the sole argument, so that a
// parameter or data file keeps its meaning whatever it is called.
#include "lancer.h"

namespace {

struct cas_option {
    const char* programme;
    std::vector<std::string> args;
    int statut;
    const char* sortie;  // what standard output begins with
};

TEST(Options, HelpAndVersionAsTheSoleArgumentSayWhatTheProgramIsAndEndWithZero)
{
    const cas_option cases[] = {
        {TAVRO_BIN, {"--version"}, 0, "tavro " XAS_VERSION "\n"},
        {MELDOR_BIN, {"--version"}, 0, "meldor " XAS_VERSION "\n"},
        {ORNIK_BIN, {"--version"}, 0, "ornik " XAS_VERSION "\n"},
        {TAVRO_BIN, {"--help"}, 0, "usage: tavro [parameter_file] [--json FILE]\n"},
        {MELDOR_BIN, {"-h"}, 0, "usage: meldor [chi.dat out.exk]\n"},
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

TEST(Options, BesideAnotherArgumentTheyAreFileNamesAsBefore)
{
    dossier_temp d;
    // A parameter file named --version: read as such, and it does not exist.
    const execution t = lancer(TAVRO_BIN, {"--version", "x"}, d.chemin());
    EXPECT_EQ(t.statut, 2);
    EXPECT_EQ(t.sortie.find("tavro " XAS_VERSION), std::string::npos);
    // meldor converts a chi.dat named --help into x.exk, which cannot be read.
    const execution m = lancer(MELDOR_BIN, {"--help", "x.exk"}, d.chemin());
    EXPECT_EQ(m.statut, 2);
    EXPECT_NE(m.sortie.find("Could not read file"), std::string::npos) << m.sortie;
}

}  // namespace
