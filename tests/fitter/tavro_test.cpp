// tavro run as a program: parameter file in, results table and fitted curve out.
#include "lancer.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

const std::string fixtures = FIXTURE_DIR;
const std::string tavro = TAVRO_BIN;

// The values a run printed in its results table.
struct resultats {
    bool lus = false;
    float shell[3][5] = {};  // N, d, sigma^2, lambda, E0 of each shell printed
    float chi2 = -1;
    int iterations = -1;
};

// Reads the results table from tavro's standard output.
resultats lire_resultats(const std::string& sortie, int nshell)
{
    resultats r;
    for (int s = 0; s < nshell; ++s) {
        std::string titre = "\nShell " + std::to_string(s + 1) + ":\n";
        std::size_t p = sortie.find(titre);
        if (p == std::string::npos)
            return r;
        float* v = r.shell[s];
        if (std::sscanf(sortie.c_str() + p + titre.size(), "%f %f %f %f %f", &v[0], &v[1], &v[2], &v[3],
                        &v[4]) != 5)
            return r;
    }
    std::size_t p = sortie.find("\n\n\nchi2: ");
    if (p == std::string::npos ||
        std::sscanf(sortie.c_str() + p, "\n\n\nchi2: %f\nNum iterations: %d", &r.chi2, &r.iterations) != 2)
        return r;
    r.lus = true;
    return r;
}

// A parameter file from key / value pairs, one "key value" line each.
std::string parametres(const std::vector<std::pair<std::string, std::string>>& valeurs)
{
    std::string texte = "# tavro test run\n";
    for (const auto& [cle, valeur] : valeurs)
        texte += cle + " " + valeur + "\n";
    return texte;
}

// A two-column table written in the data-file format: k from k0 to k1 in steps of h.
std::string table(double k0, double k1, double h, const std::function<double(double)>& f)
{
    std::string texte;
    int n = static_cast<int>(std::lround((k1 - k0) / h));
    for (int i = 0; i <= n; ++i) {
        double k = k0 + i * h;
        char ligne[80];
        std::snprintf(ligne, sizeof ligne, "%f  %f  \r\n", k, f(k));
        texte += ligne;
    }
    return texte;
}

// One shell with phase 0 and amplitude 1: N / R^2 exp(-2R / lambda) / k sin(2kR) exp(-2 s2 k^2).
double une_couche(double k, double n, double r, double s2, double lambda)
{
    return n / (r * r) * std::exp(-2 * r / lambda) / k * std::sin(2 * k * r) * std::exp(-2 * s2 * k * k);
}

// True for a line of two values written "%f" and two blanks each, ended by CR (before LF).
bool ligne_de_donnees(const std::string& ligne)
{
    std::size_t i = 0;
    for (int valeur = 0; valeur < 2; ++valeur) {
        if (i < ligne.size() && ligne[i] == '-')
            ++i;
        std::size_t chiffres = 0;
        while (i < ligne.size() && std::isdigit(static_cast<unsigned char>(ligne[i])))
            ++i, ++chiffres;
        if (chiffres == 0 || ligne.compare(i, 1, ".") != 0)
            return false;
        ++i;
        for (int d = 0; d < 6; ++d, ++i)
            if (i >= ligne.size() || !std::isdigit(static_cast<unsigned char>(ligne[i])))
                return false;
        if (ligne.compare(i, 2, "  ") != 0)
            return false;
        i += 2;
    }
    return ligne.substr(i) == "\r";
}

// The k values of a two-column output file.
std::vector<double> abscisses(const std::string& texte)
{
    std::vector<double> k;
    for (const std::string& l : lignes(texte)) {
        double x = 0, y = 0;
        if (std::sscanf(l.c_str(), "%lf %lf", &x, &y) == 2)
            k.push_back(x);
    }
    return k;
}

// The GaAs fit of the real spectrum: N, R, sigma^2 free, lambda fixed at 100.
std::vector<std::pair<std::string, std::string>> gaas(const std::string& fe1)
{
    return {{"directory", fixtures + "/gaas/"}, {"in_file", "gaas_larch.exk"},
            {"phase1", "gaas_feff.pha"},      {"amplitude1", "gaas_feff.amp"},
            {"out_file", "gaas_out.fit"},     {"shells", "1"},
            {"l123", "100"},                  {"fl123", "1"},
            {"fe1", fe1}};
}

// Runs tavro in a fresh directory on a parameter file; the output goes into the directory.
struct run_gaas {
    dossier_temp dossier;
    execution r;
    explicit run_gaas(std::vector<std::pair<std::string, std::string>> valeurs)
    {
        for (auto& [cle, valeur] : valeurs)
            if (cle == "out_file")
                valeur = "../../../../../../../../../../../.." + (dossier / valeur).string();
        ecrire_fichier(dossier / "gaas.inp", parametres(valeurs));
        r = lancer(tavro, {"gaas.inp"}, dossier.chemin());
    }
};

TEST(TavroGaAs, FitWithEdgeShiftFree)
{
    run_gaas run(gaas("0"));
    ASSERT_EQ(run.r.statut, 0) << run.r.erreur;
    resultats res = lire_resultats(run.r.sortie, 1);
    ASSERT_TRUE(res.lus) << run.r.sortie;
    EXPECT_NEAR(res.shell[0][1], 2.448, 0.01);  // R (A)
    EXPECT_NEAR(res.shell[0][0], 4.42, 0.15);   // N
    EXPECT_NEAR(res.shell[0][2], 0.0049, 0.0005);
    EXPECT_FLOAT_EQ(res.shell[0][3], 100.0f);
    EXPECT_GT(res.shell[0][4], 2.0f);  // E0 moved away from its start at 0
    EXPECT_GT(res.iterations, 1);
    EXPECT_LT(res.iterations, 199);
}

TEST(TavroGaAs, FitWithEdgeShiftFixedAtZero)
{
    run_gaas run(gaas("1"));
    ASSERT_EQ(run.r.statut, 0) << run.r.erreur;
    resultats res = lire_resultats(run.r.sortie, 1);
    ASSERT_TRUE(res.lus) << run.r.sortie;
    EXPECT_NEAR(res.shell[0][1], 2.424, 0.01);
    EXPECT_NEAR(res.shell[0][0], 3.98, 0.15);
    EXPECT_FLOAT_EQ(res.shell[0][4], 0.0f);
}

TEST(TavroGaAs, ConsoleTextAndFittedCurve)
{
    run_gaas run(gaas("0"));
    ASSERT_EQ(run.r.statut, 0) << run.r.erreur;
    const std::string& s = run.r.sortie;
    // Into a file: no progress line (it is for a terminal, see touche_test), every line whole.
    EXPECT_EQ(s.find("Computing"), std::string::npos) << s.substr(0, 80);
    EXPECT_EQ(s.find('\r'), std::string::npos);
    EXPECT_NE(s.find("\nSELVIN RESULTS\n---------------\n\n                   FIT PARAMETERS:\n"
                     "     N        d(A)     sigma(A2)    Lambda(A)     E0(eV)\n\nShell 1:\n"),
              std::string::npos);
    EXPECT_EQ(s.find("Shell 2:"), std::string::npos);
    const std::string fin = "\n\nFit file saved\n\nThank you for using TAVRO\n";
    ASSERT_GE(s.size(), fin.size());
    EXPECT_EQ(s.substr(s.size() - fin.size()), fin);
    EXPECT_EQ(s.find('\n'), 0u);

    // The curve: two columns in the data format on the common grid from 3 to 11.
    std::string courbe = lire_fichier(run.dossier / "gaas_out.fit");
    std::vector<std::string> l = lignes(courbe);
    ASSERT_GT(l.size(), 600u);
    for (const std::string& ligne : l)
        ASSERT_TRUE(ligne_de_donnees(ligne)) << ligne;
    std::vector<double> k = abscisses(courbe);
    EXPECT_GE(k.front(), 3.0);
    EXPECT_LT(k.front(), 3.03);
    EXPECT_GE(k.back(), 10.98);
    EXPECT_LT(k.back(), 11.03);
}

// Synthetic spectra with a known answer: phase 0 and amplitude 1 over 0..20.
class TavroSynthetic : public ::testing::Test {
protected:
    dossier_temp dossier;
    void SetUp() override
    {
        ecrire_fichier(dossier / "flat.pha", table(0, 20, 0.05, [](double) { return 0.0; }));
        ecrire_fichier(dossier / "flat.amp", table(0, 20, 0.05, [](double) { return 1.0; }));
    }
    // Parameters of a one-shell fit of exp.exk with the flat tables, then the given ones.
    std::vector<std::pair<std::string, std::string>> base(
        std::vector<std::pair<std::string, std::string>> autres = {}) const
    {
        std::vector<std::pair<std::string, std::string>> v = {
            {"directory", dossier.chemin().string() + "/"}, {"in_file", "exp.exk"},
            {"phase1", "flat.pha"},  {"amplitude1", "flat.amp"}, {"phase2", "flat.pha"},
            {"amplitude2", "flat.amp"}, {"out_file", "out.fit"},   {"n1", "5"},
            {"d1", "2.25"}, {"s1", "0.002"}};
        v.insert(v.end(), autres.begin(), autres.end());
        return v;
    }
    execution lancer_avec(const std::vector<std::pair<std::string, std::string>>& v)
    {
        ecrire_fichier(dossier / "p.inp", parametres(v));
        return lancer(tavro, {"p.inp"}, dossier.chemin());
    }
};

TEST_F(TavroSynthetic, RecoversTheParametersOfItsOwnModel)
{
    // 8001 points on a fine grid: more than the 3000 of the old reading buffer.
    ecrire_fichier(dossier / "exp.exk",
                   table(0.5, 20.5, 0.0025, [](double k) { return une_couche(k, 6, 2.2, 0.003, 100); }));
    execution r = lancer_avec(base());
    ASSERT_EQ(r.statut, 0) << r.erreur;
    resultats res = lire_resultats(r.sortie, 1);
    ASSERT_TRUE(res.lus) << r.sortie;
    EXPECT_NEAR(res.shell[0][0], 6.0, 0.01);
    EXPECT_NEAR(res.shell[0][1], 2.2, 0.001);
    EXPECT_NEAR(res.shell[0][2], 0.003, 0.00005);
    EXPECT_LT(res.chi2, 100.0f);  // 3201 points; the data are written to six decimals
}

TEST_F(TavroSynthetic, TwoShellsShowTheFirstShellsMeanFreePath)
{
    ecrire_fichier(dossier / "exp.exk", table(1, 15, 0.05, [](double k) {
                       return une_couche(k, 6, 2.2, 0.003, 50) + une_couche(k, 8, 3.6, 0.005, 50);
                   }));
    // N fixed at the truth and the common mean free path free, started away from it.
    execution r = lancer_avec(base({{"shells", "2"}, {"l123", "40"}, {"fl123", "0"}, {"n1", "6"},
                                    {"fn1", "1"}, {"n2", "8"}, {"d2", "3.55"}, {"s2", "0.005"},
                                    {"fd2", "0"}}));
    ASSERT_EQ(r.statut, 0) << r.erreur;
    resultats res = lire_resultats(r.sortie, 2);
    ASSERT_TRUE(res.lus) << r.sortie;
    EXPECT_NEAR(res.shell[0][1], 2.2, 0.002);
    EXPECT_NEAR(res.shell[0][2], 0.003, 0.0001);
    EXPECT_NEAR(res.shell[0][3], 50.0, 1.0);
    EXPECT_NEAR(res.shell[1][1], 3.6, 0.002);
    EXPECT_FLOAT_EQ(res.shell[1][0], 8.0f);    // fixed
    EXPECT_FLOAT_EQ(res.shell[1][2], 0.005f);  // fixed
    EXPECT_EQ(res.shell[1][3], res.shell[0][3]);  // the fitted lambda of shell 1
    EXPECT_EQ(r.sortie.find("Shell 3:"), std::string::npos);
}

TEST_F(TavroSynthetic, PiAddedToThePhaseOfAShell)
{
    // A signal of the opposite sign is the flat phase plus pi.
    ecrire_fichier(dossier / "exp.exk",
                   table(1, 15, 0.05, [](double k) { return -une_couche(k, 6, 2.2, 0.003, 100); }));
    execution r = lancer_avec(base({{"pi1", "1"}}));
    ASSERT_EQ(r.statut, 0) << r.erreur;
    resultats avec_pi = lire_resultats(r.sortie, 1);
    ASSERT_TRUE(avec_pi.lus) << r.sortie;
    EXPECT_NEAR(avec_pi.shell[0][0], 6.0, 0.01);
    EXPECT_NEAR(avec_pi.shell[0][1], 2.2, 0.001);

    // pi on the phase of shell 2 of a one-shell fit changes nothing.
    const std::string tableau = r.sortie.substr(r.sortie.find("\nSELVIN"));
    r = lancer_avec(base({{"pi1", "1"}, {"pi2", "1"}}));
    ASSERT_EQ(r.statut, 0) << r.erreur;
    EXPECT_EQ(r.sortie.substr(r.sortie.find("\nSELVIN")), tableau);
}

TEST_F(TavroSynthetic, FittedRangeIsTheCommonRangeWithinThreeToEleven)
{
    struct cas {
        double table_min, table_max;  // range of the phase and amplitude tables
        double k_first, k_last;       // range of the fitted curve
    };
    const cas liste[] = {{1, 20, 3.0, 11.0}, {4, 9, 4.0, 9.0}};
    ecrire_fichier(dossier / "exp.exk",
                   table(2, 14, 0.05, [](double k) { return une_couche(k, 6, 2.2, 0.003, 100); }));
    for (const cas& c : liste) {
        ecrire_fichier(dossier / "part.pha", table(c.table_min, c.table_max, 0.05, [](double) { return 0.0; }));
        ecrire_fichier(dossier / "part.amp", table(c.table_min, c.table_max, 0.05, [](double) { return 1.0; }));
        execution r = lancer_avec(base({{"phase1", "part.pha"}, {"amplitude1", "part.amp"}}));
        ASSERT_EQ(r.statut, 0) << r.erreur;
        std::vector<double> k = abscisses(lire_fichier(dossier / "out.fit"));
        ASSERT_FALSE(k.empty());
        EXPECT_NEAR(k.front(), c.k_first, 0.05) << c.table_min;
        EXPECT_NEAR(k.back(), c.k_last, 0.05) << c.table_max;
    }
}

TEST_F(TavroSynthetic, IterationLimitAndStopFactor)
{
    ecrire_fichier(dossier / "exp.exk",
                   table(1, 15, 0.05, [](double k) { return une_couche(k, 6, 2.2, 0.003, 100); }));
    struct cas {
        const char* max_iter;
        const char* stop_fit;
        int iterations;
    };
    const cas liste[] = {
        {"3", "2", 2},
        {"2", "2", 1},
        {"200", "0", 1},
        {"-2147483647", "2", 1},
    };
    for (const cas& c : liste) {
        execution r = lancer_avec(base({{"max_iter", c.max_iter}, {"stop_fit", c.stop_fit}}));
        ASSERT_EQ(r.statut, 0) << r.erreur;
        EXPECT_EQ(lire_resultats(r.sortie, 1).iterations, c.iterations) << c.max_iter << " " << c.stop_fit;
    }
}

TEST_F(TavroSynthetic, EveryParameterFixedGivesTheCurveOfTheGivenParameters)
{
    ecrire_fichier(dossier / "exp.exk",
                   table(1, 15, 0.05, [](double k) { return une_couche(k, 6, 2.2, 0.003, 100); }));
    execution r = lancer_avec(base({{"n1", "6"}, {"d1", "2.2"}, {"s1", "0.003"}, {"fn1", "1"}, {"fd1", "1"},
                                    {"fs1", "1"}}));
    ASSERT_EQ(r.statut, 0) << r.erreur;
    resultats res = lire_resultats(r.sortie, 1);
    ASSERT_TRUE(res.lus) << r.sortie;
    EXPECT_EQ(res.iterations, 0);
    EXPECT_LT(res.chi2, 1.0f);
    EXPECT_FLOAT_EQ(res.shell[0][0], 6.0f);
    EXPECT_NE(r.sortie.find("\nFit file saved\n\n"), std::string::npos);
    EXPECT_FALSE(abscisses(lire_fichier(dossier / "out.fit")).empty());
}

TEST_F(TavroSynthetic, SingularSystemIsTheFatalNumericalExit)
{
    // With N = 0 every derivative of the model vanishes: the normal equations are zero.
    ecrire_fichier(dossier / "exp.exk",
                   table(1, 15, 0.05, [](double k) { return une_couche(k, 6, 2.2, 0.003, 100); }));
    execution r = lancer_avec(base({{"n1", "0"}, {"fn1", "1"}, {"fs1", "1"}}));
    EXPECT_EQ(r.statut, 1);
    // (A leak report of a sanitizer build may follow: the exit leaves the fit's arrays behind.)
    EXPECT_EQ(r.erreur.rfind("Numerical Recipes run-time error...\nGAUSSJ: Singular Matrix-2\n"
                             "...now exiting to system...\n", 0),
              0u)
        << r.erreur;
    EXPECT_FALSE(std::filesystem::exists(dossier / "out.fit"));
}

TEST_F(TavroSynthetic, InputsThatCannotBeUsed)
{
    ecrire_fichier(dossier / "exp.exk",
                   table(1, 15, 0.05, [](double k) { return une_couche(k, 6, 2.2, 0.003, 100); }));
    ecrire_fichier(dossier / "low.exk", table(0.5, 2.5, 0.05, [](double) { return 0.1; }));
    ecrire_fichier(dossier / "high.exk", table(12, 15, 0.05, [](double) { return 0.1; }));
    ecrire_fichier(dossier / "high.pha", table(3, 20, 0.05, [](double) { return 0.0; }));
    ecrire_fichier(dossier / "junk.exk", "1.0  2.0\r\nnot numbers\r\n");
    ecrire_fichier(dossier / "one.exk", "1.0  2.0\r\n");
    ecrire_fichier(dossier / "nan.exk", "1.0  2.0\r\n2.0  nan\r\n3.0  2.0\r\n");
    ecrire_fichier(dossier / "edge.exk", "11.0  0.1\r\n12.0  0.2\r\n");  // meets 3..11 at 11 only
    const char* const sans_recouvrement = "No overlap between exp file and phases and amplitudes\n";
    struct cas {
        std::vector<std::pair<std::string, std::string>> valeurs;
        std::string sortie;
        std::string erreur;  // part of the message on standard error
    };
    const cas liste[] = {
        {{{"in_file", "missing.exk"}}, "Could not read file\n", "missing.exk"},
        {{{"amplitude1", "missing.amp"}}, "Could not read file\n", "missing.amp"},
        {{{"in_file", "junk.exk"}}, "Could not read file\n", "junk.exk, line 2"},
        {{{"in_file", "one.exk"}}, "Could not read file\n", "fewer than two points"},
        {{{"in_file", "nan.exk"}}, "Could not read file\n", "nan.exk, line 2: \"nan\" is not a finite number"},
        {{{"in_file", "low.exk"}, {"phase1", "high.pha"}}, sans_recouvrement, ""},
        {{{"in_file", "high.exk"}}, sans_recouvrement, ""},
        {{{"in_file", "edge.exk"}}, "", "holds 1 point(s), fewer than the 3 free parameters"},
        {{{"shells", "0"}}, "", "must be 1, 2 or 3"},
        {{{"shells", "4"}}, "", "must be 1, 2 or 3"},
        {{{"shells", "two"}}, "", "must be 1, 2 or 3"},
        {{{"n1", "inf"}, {"fn1", "1"}, {"fd1", "1"}, {"fs1", "1"}}, "", "\"n1\" is inf; it must be a finite number"},
        {{{"l123", "nan"}}, "", "\"l123\" is nan"},
        {{{"shells", "2"}, {"e2", "1e39"}}, "", "\"e2\" is 1e39"},
    };
    for (const cas& c : liste) {
        execution r = lancer_avec(base(c.valeurs));
        EXPECT_EQ(r.statut, 2) << c.valeurs.front().second;
        EXPECT_EQ(r.sortie, c.sortie);
        EXPECT_NE(r.erreur.find(c.erreur), std::string::npos) << r.erreur;
        EXPECT_FALSE(std::filesystem::exists(dossier / "out.fit"));
    }
}

TEST_F(TavroSynthetic, FittedCurveThatCannotBeWritten)
{
    ecrire_fichier(dossier / "exp.exk",
                   table(1, 15, 0.05, [](double k) { return une_couche(k, 6, 2.2, 0.003, 100); }));
    execution r = lancer_avec(base({{"out_file", "no_such_dir/out.fit"}}));
    EXPECT_EQ(r.statut, 2);
    EXPECT_NE(r.sortie.find("\nSELVIN RESULTS\n"), std::string::npos);
    EXPECT_EQ(r.sortie.find("Fit file saved"), std::string::npos);
    EXPECT_EQ(r.sortie.substr(r.sortie.size() - 28), "\n\nThank you for using TAVRO\n");
    EXPECT_NE(r.erreur.find("cannot write"), std::string::npos);
}

TEST_F(TavroSynthetic, LongDirectoryAndFileNames)
{
    std::filesystem::path profond = dossier.chemin() / std::string(120, 'd') / std::string(100, 'e');
    std::filesystem::create_directories(profond);
    const std::string nom = std::string(90, 'x') + ".exk";
    ecrire_fichier(profond / nom, table(1, 15, 0.05, [](double k) { return une_couche(k, 6, 2.2, 0.003, 100); }));
    std::filesystem::copy_file(dossier / "flat.pha", profond / "flat.pha");
    std::filesystem::copy_file(dossier / "flat.amp", profond / "flat.amp");
    execution r = lancer_avec(base({{"directory", profond.string() + "/"}, {"in_file", nom}}));
    ASSERT_EQ(r.statut, 0) << r.erreur;
    EXPECT_NEAR(lire_resultats(r.sortie, 1).shell[0][1], 2.2, 0.001);
    EXPECT_TRUE(std::filesystem::exists(profond / "out.fit"));
}

TEST(TavroCommandLine, WithoutArgumentReadsParamInp)
{
    const std::string usage = "\nUse: TAVRO parameter_file.inp\n\nExample:  TAVRO c:\\tmp\\znpar.inp\n\n"
                              "Note: if you run just TAVRO, the equivalent command is :\nTAVRO param.inp\n\n";
    dossier_temp dossier;
    execution r = lancer(tavro, {}, dossier.chemin());
    EXPECT_EQ(r.statut, 2);
    EXPECT_EQ(r.sortie, usage + "Could not read file\n");

    std::vector<std::pair<std::string, std::string>> valeurs = gaas("1");
    valeurs.push_back({"out_file", "../../../../../../../../../../../.." + (dossier / "g.fit").string()});
    ecrire_fichier(dossier / "param.inp", parametres(valeurs));
    r = lancer(tavro, {}, dossier.chemin());
    EXPECT_EQ(r.statut, 0) << r.erreur;
    EXPECT_EQ(r.sortie.rfind(usage + "\nSELVIN RESULTS", 0), 0u);
    EXPECT_TRUE(std::filesystem::exists(dossier / "g.fit"));
}

// A parameter file that is a directory cannot be read: nothing runs on the defaults.
TEST(TavroCommandLine, ParameterFileThatIsADirectory)
{
    dossier_temp dossier;
    std::filesystem::create_directory(dossier / "param.inp");
    execution r = lancer(tavro, {"param.inp"}, dossier.chemin());
    EXPECT_EQ(r.statut, 2);
    EXPECT_EQ(r.sortie, "Could not read file\n");
    EXPECT_EQ(r.erreur.find("gaas.ti3"), std::string::npos) << r.erreur;
}

TEST(TavroCommandLine, AnInputTooLargeForTheMemoryIsSaidPlainly)
{
#ifdef XAS_ASAN
    GTEST_SKIP() << "the address sanitizer does not run under a memory limit";
#endif
    // An experimental file without end (number pairs on a pipe), under 150 MB of address space.
    dossier_temp dossier;
    ecrire_fichier(dossier / "p.inp", "directory \nin_file /dev/stdin\n");
    execution r = lancer("/bin/sh", {"-c", "ulimit -v 150000 && yes '1 2' | " + tavro + " p.inp"},
                         dossier.chemin());
    EXPECT_EQ(r.statut, 1);
    EXPECT_EQ(r.sortie, "");
    EXPECT_EQ(r.erreur, "tavro: not enough memory\n");
}

// The default directory "c:\tmp\" is taken in this system's form, /tmp/.
TEST(TavroCommandLine, DefaultParametersNameFilesThatDoNotExistHere)
{
    dossier_temp dossier;
    ecrire_fichier(dossier / "empty.inp", "");
    execution r = lancer(tavro, {"empty.inp"}, dossier.chemin());
    EXPECT_EQ(r.statut, 2);
    EXPECT_EQ(r.sortie, "Could not read file\n");
    EXPECT_NE(r.erreur.find("/tmp/gaas.ti3"), std::string::npos) << r.erreur;
}

} // namespace
