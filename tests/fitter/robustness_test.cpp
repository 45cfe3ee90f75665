// tavro where its inputs and outputs fail it: a file-size limit in the middle of the save,
// standard output that cannot be written, data that overflow the fit, tables out of k order,
// parameter values that are not numbers, and files that cannot be read.
#include "lancer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

const std::string fixtures = FIXTURE_DIR;
const std::string tavro = TAVRO_BIN;

// A directory holding the GaAs chi(k), phase and amplitude, and a parameter file that fits
// them into out.fit.
class TavroRobustness : public ::testing::Test {
protected:
    dossier_temp dossier;
    std::vector<std::string> exk = lignes(lire_fichier(fixtures + "/gaas/gaas_larch.exk"));
    std::vector<std::string> pha = lignes(lire_fichier(fixtures + "/gaas/gaas_feff.pha"));
    std::vector<std::string> amp = lignes(lire_fichier(fixtures + "/gaas/gaas_feff.amp"));

    void SetUp() override { ecrire_tables(); }

    static std::string joindre(const std::vector<std::string>& v)
    {
        std::string s;
        for (const std::string& l : v)
            s += l + "\n";
        return s;
    }
    void ecrire_tables()
    {
        ecrire_fichier(dossier / "gaas.exk", joindre(exk));
        ecrire_fichier(dossier / "gaas.pha", joindre(pha));
        ecrire_fichier(dossier / "gaas.amp", joindre(amp));
    }
    // Writes p.inp: the GaAs fit, then the extra lines.
    void parametres(const std::string& extra = "")
    {
        ecrire_fichier(dossier / "p.inp", "directory ./\nin_file gaas.exk\nphase1 gaas.pha\namplitude1 gaas.amp\n"
                                          "out_file out.fit\nd1 2.45\ns1 0.004\n" +
                                              extra);
    }
    // Runs tavro p.inp through the shell command `before` (with "$T" the program).
    execution sous_shell(const std::string& commande)
    {
        return lancer("/bin/sh", {"-c", "T=" + tavro + "; " + commande}, dossier.chemin());
    }
    // Files of the directory whose name holds `part`.
    std::vector<std::string> fichiers(const std::string& part)
    {
        std::vector<std::string> v;
        for (const auto& e : std::filesystem::directory_iterator(dossier.chemin()))
            if (e.path().filename().string().find(part) != std::string::npos)
                v.push_back(e.path().filename().string());
        return v;
    }
};

TEST_F(TavroRobustness, AFileSizeLimitFailsTheSaveLikeAFullDisk)
{
    parametres("max_iter 5\n");
    ecrire_fichier(dossier / "out.fit", "old fit\n");
    // The fitted curve (about 3.5 kB) crosses a limit of 1 or 2 kB; standard output is small.
    execution r = sous_shell("ulimit -f 2 && exec \"$T\" p.inp");
    EXPECT_EQ(r.statut, 2);
    EXPECT_NE(r.erreur.find("tavro: cannot write ./out.fit: File too large"), std::string::npos) << r.erreur;
    EXPECT_EQ(r.sortie.find("Fit file saved"), std::string::npos);
    EXPECT_EQ(r.sortie.substr(r.sortie.size() - 26), "Thank you for using TAVRO\n");
    EXPECT_EQ(lire_fichier(dossier / "out.fit"), "old fit\n");
    EXPECT_EQ(fichiers("out.fit"), std::vector<std::string>{"out.fit"});  // no temporary left
}

TEST_F(TavroRobustness, StandardOutputThatCannotBeWrittenIsAFailure)
{
    parametres();
    execution r = sous_shell("exec \"$T\" p.inp > /dev/full");
    EXPECT_EQ(r.statut, 2);
    EXPECT_NE(r.erreur.find("tavro: cannot write the standard output: No space left on device\n"), std::string::npos)
        << r.erreur;

    // The same run with a standard output that takes it all ends well.
    r = sous_shell("exec \"$T\" p.inp > /dev/null");
    EXPECT_EQ(r.statut, 0) << r.erreur;
    EXPECT_EQ(r.erreur, "");
}

TEST_F(TavroRobustness, AChiSquareThatOverflowsEndsTheFitWithoutACurve)
{
    // One value of 3e38 is a float, but its square is not: the chi-square is infinite from
    // the start and no step can lower it, which the stall rule alone never ends.
    for (std::string& l : exk)
        if (l.rfind("6.000000  ", 0) == 0)
            l = "6.000000  3e38  ";
    ecrire_tables();
    parametres("max_iter 2147483647\n");
    execution r = lancer(tavro, {"p.inp"}, dossier.chemin());
    EXPECT_EQ(r.statut, 2);
    EXPECT_NE(r.erreur.find("tavro: the chi-square is inf after 1 iteration(s)"), std::string::npos) << r.erreur;
    EXPECT_EQ(r.sortie.find("SELVIN RESULTS"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dossier / "out.fit"));
}

TEST_F(TavroRobustness, TablesWhoseKDecreasesAreRefusedByName)
{
    auto melangee = pha;  // two phase points swapped
    std::swap(melangee[500], melangee[501]);
    auto inversee = amp;  // the amplitude from 20 down to 0
    std::reverse(inversee.begin(), inversee.end());
    auto decroissante = exk;
    std::reverse(decroissante.begin(), decroissante.end());
    struct cas {
        std::string fichier;
        std::vector<std::string> lignes;
        std::string erreur;
    };
    const cas liste[] = {
        {"gaas.pha", melangee, "tavro: ./gaas.pha, point 502: k = 5 comes after k = 5.01; the k column must increase"},
        {"gaas.amp", inversee, "tavro: ./gaas.amp, point 2: k = 19.99 comes after k = 20"},
        {"gaas.exk", decroissante, "tavro: ./gaas.exk, point 2: k = 14.85 comes after k = 14.9"},
    };
    parametres();
    for (const cas& c : liste) {
        ecrire_tables();
        ecrire_fichier(dossier / c.fichier, joindre(c.lignes));
        execution r = lancer(tavro, {"p.inp"}, dossier.chemin());
        EXPECT_EQ(r.statut, 2) << c.fichier;
        EXPECT_EQ(r.sortie, "Could not read file\n");
        EXPECT_NE(r.erreur.find(c.erreur), std::string::npos) << r.erreur;
        EXPECT_FALSE(std::filesystem::exists(dossier / "out.fit"));
    }

    // Two equal neighbours are in order.
    ecrire_tables();
    exk[1] = exk[0];
    ecrire_fichier(dossier / "gaas.exk", joindre(exk));
    execution r = lancer(tavro, {"p.inp"}, dossier.chemin());
    EXPECT_EQ(r.statut, 0) << r.erreur;
}

TEST_F(TavroRobustness, AValueThatIsNotANumberCountsAsZeroAndIsSaid)
{
    parametres("e1 abc\nmax_iter 5\n");  // E0 held: 0 is a fine value for it
    execution r = lancer(tavro, {"p.inp"}, dossier.chemin());
    EXPECT_EQ(r.statut, 0) << r.erreur;
    EXPECT_EQ(r.erreur, "tavro: \"e1\" is \"abc\", not a number; it counts as 0\n");
    EXPECT_NE(r.sortie.find("Fit file saved"), std::string::npos);
}

TEST_F(TavroRobustness, FilesThatCannotBeReadAreNamedWithTheReason)
{
    std::filesystem::create_directory(dossier / "dir.inp");
    struct cas {
        std::vector<std::string> arguments;
        std::string erreur;
    };
    for (const cas& c : {cas{{"missing.inp"}, "tavro: cannot read the parameter file missing.inp: No such file or directory\n"},
                         cas{{"dir.inp"}, "tavro: cannot read the parameter file dir.inp: Is a directory\n"}}) {
        execution r = lancer(tavro, c.arguments, dossier.chemin());
        EXPECT_EQ(r.statut, 2);
        EXPECT_EQ(r.sortie, "Could not read file\n");
        EXPECT_EQ(r.erreur, c.erreur);
    }
    parametres("amplitude1 missing.amp\n");
    execution r = lancer(tavro, {"p.inp"}, dossier.chemin());
    EXPECT_EQ(r.statut, 2);
    EXPECT_EQ(r.sortie, "Could not read file\n");
    EXPECT_EQ(r.erreur, "tavro: Cannot open ./missing.amp: No such file or directory\n");
}

// A NUL byte would cut a file name short ("tavro: ./" was all a user saw) and other control
// bytes hide part of a value: the line is refused, naming the key and the line; a tab is
// white space and stays allowed, and a control byte on a line of no key is ignored.
TEST_F(TavroRobustness, AControlByteInAValueIsRefusedNamingTheKeyAndTheLine)
{
    struct cas {
        std::string extra;    // lines 8 and on of p.inp
        std::string erreur;   // standard error, "" for a run that fits
    };
    const cas liste[] = {
        {std::string("in_file gaas.exk\0.bak\n", 22), "tavro: p.inp, line 8: the value of \"in_file\" holds the control character 0x00\n"},
        {"n1 4\x01\n", "tavro: p.inp, line 8: the value of \"n1\" holds the control character 0x01\n"},
        {"max_iter 50\nout_file out\x1b[2J.fit\n", "tavro: p.inp, line 9: the value of \"out_file\" holds the control character 0x1b\n"},
        {"e1 0\x7f\n", "tavro: p.inp, line 8: the value of \"e1\" holds the control character 0x7f\n"},
        {"n1\t4\t\n", ""},
        {"# a comment \x01\x02\n", ""},
    };
    for (const cas& c : liste) {
        parametres(c.extra);
        std::filesystem::remove(dossier / "out.fit");
        execution r = lancer(tavro, {"p.inp"}, dossier.chemin());
        if (c.erreur.empty()) {
            EXPECT_EQ(r.statut, 0) << r.erreur;
            EXPECT_TRUE(std::filesystem::exists(dossier / "out.fit"));
            continue;
        }
        EXPECT_EQ(r.statut, 2);
        EXPECT_EQ(r.sortie, "Could not read file\n");
        EXPECT_EQ(r.erreur, c.erreur);
        EXPECT_FALSE(std::filesystem::exists(dossier / "out.fit"));
    }
}

} // namespace
