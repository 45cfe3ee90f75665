// meldor: FEFF chi.dat files converted into two-column ".exk" files.
#include "converter/meldor.h"
#include "../fitter/lancer.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// Output names given without a path are looked up later in the temporary directory, so the
// converter runs there while the test process reads the fixtures from its own directory. Both use
// this path, which therefore has to be absolute.
const std::string fixtures = FIXTURE_DIR;
const std::string meldor = MELDOR_BIN;

// These three texts are compared whole with what the program prints, so a changed blank or line
// break in the program's messages fails the tests. A run without arguments prints all three in
// this order, a run with two arguments only the last.
const char* const usage =
    "\nUse: MELDOR feff_file(chi.dat) ORNIK_file(*.exk)\n\nExample:    MELDOR chi.dat c:\\tmp\\zn.exk\n\n";
const char* const note = "Note: if you run just MELDOR, the equivalent command is :\nMELDOR chi.dat feff.exk\n\n";
const char* const converted = "\nchi.dat file converted to *.exk file (ORNIK compatible)\n";

TEST(MeldorHeader, RecognisedByItsColumnNames)
{
    // The four accepted lines differ in leading # signs, capitals, spacing and trailing words, so
    // none of these may decide. The refused ones show what does: the closing @# must be there, and
    // mag must come before phase.
    const std::pair<const char*, bool> cas[] = {
        {"      k          chi          mag           phase @#", true},           // FEFF 6
        {"#       k          chi          mag           phase @#", true},         // FEFF 8.5
        {"      K          CHI          MAG           PHASE @#", true},           // capitals
        {"##  k chi mag phase @#  trailing words", true},
        {"      k          chi          mag           phase", false},             // no @#
        {"#     file         sig2 tot  cw amp ratio   deg  nlegs   reff  inp sig2", false},
        {"#  k chi phase mag @#", false},
        {"", false},
    };
    for (const auto& [ligne, attendu] : cas)
        EXPECT_EQ(es_cabecera(ligne), attendu) << '"' << ligne << '"';
}

TEST(MeldorFields, BlankSeparatedFieldsReadAsNumbers)
{
    // Fields are counted from 0, and leading blanks do not open an empty one: field 0 is 1.05 and
    // field 3 is 1.2. Field 4 does not exist and gives 0.
    const std::string ligne = "     1.0500  -2.1534E-02  3.0E-02  1.2";
    EXPECT_FLOAT_EQ(getfloat(0, ligne), 1.05f);
    EXPECT_FLOAT_EQ(getfloat(1, ligne), -0.021534f);
    EXPECT_FLOAT_EQ(getfloat(3, ligne), 1.2f);
    // The flag holds the opposite of the expected result before each checked call, so a getfloat
    // that forgot to write it would be caught.
    bool present = true;
    EXPECT_EQ(getfloat(4, ligne, &present), 0.0f);
    EXPECT_FALSE(present);
    EXPECT_FLOAT_EQ(getfloat(0, "2.5abc 1", &present), 2.5f);  // leading number taken
    EXPECT_TRUE(present);
    EXPECT_EQ(getfloat(0, "abc 1", &present), 0.0f);
    EXPECT_FALSE(present);
}

TEST(MeldorFields, OnlyDecimalNumbersAFloatCanHold)
{
    struct cas {
        const char* champ;
        bool present;
        float valeur;
    };
    // A refused field and a true zero both return 0.0, as "nan" and "1e-50" do, so only the flag
    // tells them apart. Too small a number is kept as zero, while too large a one is refused,
    // since a float has no finite value near it.
    const cas liste[] = {
        {"-2.5E+01", true, -25.0f},
        {".5", true, 0.5f},
        {"7.", true, 7.0f},
        {"3.0E", true, 3.0f},        // an exponent without digits is not part of the number
        {"0x10", true, 0.0f},        // decimal reading: the number is the "0"
        {"1e-50", true, 0.0f},       // below the smallest float: zero
        {"inf", false, 0.0f},
        {"-Infinity", false, 0.0f},
        {"nan", false, 0.0f},
        {"1e300", false, 0.0f},      // beyond the range of a float
        {"-3.5e38", false, 0.0f},
        {"+", false, 0.0f},
        {"-.e5", false, 0.0f},
    };
    for (const cas& c : liste) {
        bool present = !c.present;
        EXPECT_EQ(getfloat(0, c.champ, &present), c.valeur) << c.champ;
        EXPECT_EQ(present, c.present) << c.champ;
    }
}

TEST(MeldorProgram, ConvertsFeff85ChiDatOneLinePerDataLine)
{
    dossier_temp dossier;
    execution r = lancer(meldor, {fixtures + "/gaas/chi.dat", "gaas.exk"}, dossier.chemin());
    EXPECT_EQ(r.statut, 0) << r.erreur;
    EXPECT_EQ(r.sortie, converted);
    EXPECT_EQ(r.erreur, "");

    std::vector<std::string> sortie = lignes(lire_fichier(dossier / "gaas.exk"));
    ASSERT_EQ(sortie.size(), 401u);  // the FEFF file has 401 data lines after its header
    // The file is split at line feeds only, so the carriage return of each CR LF pair stays at the
    // end of the line. The values are rounded to six decimals: 5.356957E-01 becomes 0.535696.
    EXPECT_EQ(sortie.front(), "0.000000  0.535696  \r");  //  0.0000  5.356957E-01
    EXPECT_EQ(sortie[1], "0.050000  0.535620  \r");       //  0.0500  5.356202E-01
    EXPECT_EQ(sortie.back(), "20.000000  0.001206  \r");  // 20.0000  1.206217E-03

    // Every line holds the first two fields of the matching data line, as "%f" writes them.
    std::vector<std::string> entree = lignes(lire_fichier(fixtures + "/gaas/chi.dat"));
    // 418 lines are 17 of header and 401 of data, which is why data line i is found at 17 + i
    // below.
    ASSERT_EQ(entree.size(), 418u);
    // The expected text is built with getfloat itself, so this loop checks the pairing of lines
    // and the layout. The three literal lines above check the numbers independently of it.
    for (std::size_t i = 0; i < sortie.size(); ++i) {
        const std::string& donnee = entree[17 + i];
        char attendu[64];
        std::snprintf(attendu, sizeof attendu, "%f  %f  \r", getfloat(0, donnee), getfloat(1, donnee));
        ASSERT_EQ(sortie[i], attendu) << "data line " << i;
    }
}

TEST(MeldorProgram, ConvertsTheSixBlankHeaderForm)
{
    dossier_temp dossier;
    execution r = lancer(meldor, {fixtures + "/batch/chi_feff6.dat", "out.exk"}, dossier.chemin());
    EXPECT_EQ(r.statut, 0) << r.erreur;
    // Comparing the whole file also fixes the two blanks after the second number and the CR LF
    // after the last line.
    EXPECT_EQ(lire_fichier(dossier / "out.exk"),
              "0.000000  0.000000  \r\n1.050000  -0.021534  \r\n2.000000  0.120000  \r\n");
}

TEST(MeldorProgram, WithoutArgumentsReadsChiDatAndWritesFeffExk)
{
    dossier_temp dossier;
    // With no arguments the program takes chi.dat and feff.exk in its working directory, so the
    // input must be created there under exactly this name.
    ecrire_fichier(dossier / "chi.dat", "#  k chi mag phase @#\n 1.0 0.5 0.5 0.0\n 2.0 -0.25 0.25 0.0\n");
    execution r = lancer(meldor, {}, dossier.chemin());
    EXPECT_EQ(r.statut, 0) << r.erreur;
    EXPECT_EQ(r.sortie, std::string(usage) + note + converted);
    EXPECT_EQ(lire_fichier(dossier / "feff.exk"), "1.000000  0.500000  \r\n2.000000  -0.250000  \r\n");
}

TEST(MeldorProgram, WithoutArgumentsAndWithoutChiDat)
{
    dossier_temp dossier;
    execution r = lancer(meldor, {}, dossier.chemin());
    EXPECT_EQ(r.statut, 2);
    // The usage and the note come before the failure message, so they are printed even when the
    // default input turns out to be missing.
    EXPECT_EQ(r.sortie, std::string(usage) + note + "Could not read file\n");
    EXPECT_FALSE(std::filesystem::exists(dossier / "feff.exk"));
}

TEST(MeldorProgram, AnInputThatIsADirectoryCannotBeRead)
{
    dossier_temp dossier;
    // On Linux a directory can be opened for reading and fails only at the first read, so a check
    // of the open alone would take it for an empty file.
    std::filesystem::create_directory(dossier / "chi.dat");
    execution r = lancer(meldor, {"chi.dat", "out.exk"}, dossier.chemin());
    EXPECT_EQ(r.statut, 2);
    EXPECT_EQ(r.sortie, "Could not read file\n");
    EXPECT_FALSE(std::filesystem::exists(dossier / "out.exk"));
}

TEST(MeldorProgram, OneOrThreeArgumentsAreRefused)
{
    dossier_temp dossier;
    ecrire_fichier(dossier / "chi.dat", "#  k chi mag phase @#\n 1.0 0.5 0.5 0.0\n");
    // chi.dat exists and is valid, so only the number of arguments can cause the refusal.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"chi.dat"}, std::vector<std::string>{"chi.dat", "a.exk", "b.exk"}}) {
        execution r = lancer(meldor, args, dossier.chemin());
        EXPECT_EQ(r.statut, 2);
        EXPECT_EQ(r.sortie, "");  // the usage goes to standard error with the mistake
        // The searched text runs across a line break, from the end of the error message into the
        // usage, and so checks their order as well.
        EXPECT_NE(r.erreur.find("no argument at all\nusage: meldor"), std::string::npos) << r.erreur;
    }
    // One argument must not be completed with the default output name, nor may three be cut down
    // to the first two; hence feff.exk and a.exk are both looked for.
    EXPECT_FALSE(std::filesystem::exists(dossier / "a.exk"));
    EXPECT_FALSE(std::filesystem::exists(dossier / "feff.exk"));
}

TEST(MeldorProgram, NothingToConvertIsAnErrorNotAnEmptyOutput)
{
    const std::pair<const char*, const char*> cas[] = {
        {" 1.0 0.5 0.5 0.0\n 2.0 -0.25 0.25 0.0\n", "no column header"},  // data without header
        {"#  k chi mag phase @#\n", "no data line"},                       // header alone
        {"#  k chi mag phase @#\n\x01\x02 junk\n\n", "no data line"},    // nothing readable after it
    };
    for (const auto& [texte, message] : cas) {
        // Each case gets its own directory, so an output wrongly written by one case cannot be
        // blamed on the next.
        dossier_temp dossier;
        ecrire_fichier(dossier / "chi.dat", texte);
        execution r = lancer(meldor, {"chi.dat", "out.exk"}, dossier.chemin());
        EXPECT_EQ(r.statut, 2) << texte;
        EXPECT_EQ(r.sortie, "");
        EXPECT_NE(r.erreur.find(message), std::string::npos) << r.erreur;
        EXPECT_FALSE(std::filesystem::exists(dossier / "out.exk"));
    }
}

TEST(MeldorProgram, CommentsBlankLinesJunkAndAMissingFinalLineFeed)
{
    dossier_temp dossier;
    ecrire_fichier(dossier / "chi.dat",
                   "# comment before\n#  k chi mag phase @#\n"
                   " 1.0 0.5 0.5 0.0\n"
                   "# a comment among the data\n"
                   "\n"
                   "   \n"
                   " garbage here\n"
                   " 3.0\n"
                   " 2.0 -0.25 0.25 0.0");  // no line feed after the last line
    execution r = lancer(meldor, {"chi.dat", "out.exk"}, dossier.chemin());
    EXPECT_EQ(r.statut, 0) << r.erreur;
    EXPECT_EQ(lire_fichier(dossier / "out.exk"), "1.000000  0.500000  \r\n2.000000  -0.250000  \r\n");
    EXPECT_NE(r.erreur.find("2 line(s)"), std::string::npos) << r.erreur;
    EXPECT_NE(r.erreur.find("line 7"), std::string::npos) << r.erreur;
}

TEST(MeldorProgram, ValuesThatAreNotFiniteFloatsAreLeftOut)
{
    dossier_temp dossier;
    ecrire_fichier(dossier / "chi.dat",
                   "#  k chi mag phase @#\n"
                   " 1.0 0.5 0.5 0.0\n"
                   " 1.5 nan 0.0 0.0\n"
                   " inf 0.5 0.0 0.0\n"
                   " 1.7 1e300 0.0 0.0\n"
                   " 2.0 -0.25 0.25 0.0\n");
    execution r = lancer(meldor, {"chi.dat", "out.exk"}, dossier.chemin());
    EXPECT_EQ(r.statut, 0) << r.erreur;
    EXPECT_EQ(lire_fichier(dossier / "out.exk"), "1.000000  0.500000  \r\n2.000000  -0.250000  \r\n");
    EXPECT_NE(r.erreur.find("3 line(s)"), std::string::npos) << r.erreur;
    EXPECT_NE(r.erreur.find("line 3"), std::string::npos) << r.erreur;
}

TEST(MeldorProgram, HoldsEveryPointOfAFineGrid)
{
    dossier_temp dossier;
    std::string texte = "#       k          chi          mag           phase @#\n";
    const int n = 4001;  // k from 0 to 20 in steps of 0.005
    for (int i = 0; i < n; ++i) {
        char ligne[96];
        // Steps of 0.005 have three decimals, so four decimals write k without loss. Point 500 is
        // then 2.5 with 0.5, and the last point, 4000, is 20 with 4.
        std::snprintf(ligne, sizeof ligne, "  %9.4f  %13.6E  %13.6E  %13.6E\n", i * 0.005, 1e-3 * i, 0.0, 0.0);
        texte += ligne;
    }
    ecrire_fichier(dossier / "chi.dat", texte);
    execution r = lancer(meldor, {"chi.dat", "fine.exk"}, dossier.chemin());
    EXPECT_EQ(r.statut, 0) << r.erreur;
    std::vector<std::string> sortie = lignes(lire_fichier(dossier / "fine.exk"));
    ASSERT_EQ(sortie.size(), static_cast<std::size_t>(n));
    EXPECT_EQ(sortie[500], "2.500000  0.500000  \r");
    EXPECT_EQ(sortie.back(), "20.000000  4.000000  \r");
}

TEST(MeldorProgram, AnInputTooLargeForTheMemoryIsSaidPlainly)
{
#ifdef XAS_ASAN
    GTEST_SKIP() << "the address sanitizer does not run under a memory limit";
#endif
    // /dev/zero: one line without end, read under a limit of 150 MB of address space.
    dossier_temp dossier;
    // The && keeps the endless input from being read if the limit could not be set. exec replaces
    // the shell with the converter, so the status and the error text are the converter's own.
    execution r = lancer("/bin/sh", {"-c", "ulimit -v 150000 && exec " + meldor + " /dev/zero out.exk"},
                         dossier.chemin());
    // Lack of memory ends with 1, whereas the other failures tested here end with 2.
    EXPECT_EQ(r.statut, 1);
    EXPECT_EQ(r.sortie, "");
    EXPECT_EQ(r.erreur, "meldor: not enough memory\n");
    EXPECT_FALSE(std::filesystem::exists(dossier / "out.exk"));
}

TEST(MeldorProgram, OutputThatCannotBeCreated)
{
    dossier_temp dossier;
    execution r = lancer(meldor, {fixtures + "/gaas/chi.dat", "no_such_dir/out.exk"}, dossier.chemin());
    EXPECT_EQ(r.statut, 2);
    // The input is good and only the output fails, so an empty standard output shows that the
    // "converted" line is not printed ahead of a successful save.
    EXPECT_EQ(r.sortie, "");
    EXPECT_NE(r.erreur.find("cannot write no_such_dir/out.exk"), std::string::npos) << r.erreur;
}

} // namespace
