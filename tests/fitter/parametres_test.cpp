// Reading tavro's parameter file: keys, defaults, separators, repeated keys, long input.
#include "fitter/parametres.h"
#include "lancer.h"

#include <gtest/gtest.h>

namespace {

// Reads a parameter file holding the given text.
std::vector<std::string> lire(const std::string& texte)
{
    // The directory and its file vanish when this function returns, so the values must be complete
    // in par by then. A wrong return code is reported but does not stop the test, and par is still
    // handed back.
    dossier_temp dossier;
    ecrire_fichier(dossier / "param.inp", texte);
    std::vector<std::string> par;
    EXPECT_EQ(fill_par(par, num_par_tavro, (dossier / "param.inp").string()), 1);
    return par;
}

TEST(ParameterFile, EmptyFileGivesEveryDefault)
{
    std::vector<std::string> par = lire("");
    // ASSERT rather than EXPECT: the loop below indexes par, and a shorter vector would be read
    // out of bounds.
    ASSERT_EQ(par.size(), 54u);
    // Values are kept as text, so the spelling counts: the default of e1 is "0.0" while that of
    // pi1 is "0".
    const std::vector<std::pair<indice_par, std::string>> attendus = {
        {p_directory, "c:\\tmp\\"}, {p_in_file, "gaas.ti3"},   {p_phase1, "gaas.pha"},
        {p_pi1, "0"},               {p_amplitude1, "gaas.amp"}, {p_phase3, "gaas.pha"},
        {p_amplitude3, "gaas.amp"}, {p_out_file, "test1.ti3"}, {p_shells, "1"},
        {p_l123, "100"},            {p_n1, "4"},               {p_d1, "2.5"},
        {p_s1, "0.001"},            {p_e1, "0.0"},             {p_n2, "2"},
        {p_d2, "2.6"},              {p_s2, "0.002"},           {p_d3, "2.7"},
        {p_fl123, "1"},             {p_fn1, "0"},              {p_fd1, "0"},
        {p_fs1, "0"},               {p_fe1, "1"},              {p_fn2, "1"},
        {p_fe3, "1"},               {p_stop_fit, "2"},         {p_max_iter, "200"},
        {p_kmin, "3"},              {p_kmax, "11"},            {p_kweight, "0"},
    };
    for (const auto& [indice, valeur] : attendus)
        EXPECT_EQ(par[indice], valeur) << nom_parametros_tavro[indice];
}

TEST(ParameterFile, KeysInFileOrder)
{
    // The enum constants serve as indices into the table of names, so both must keep the same
    // order; these samples reveal a shift.
    EXPECT_STREQ(nom_parametros_tavro[p_directory], "directory");
    EXPECT_STREQ(nom_parametros_tavro[p_out_file], "out_file");
    EXPECT_STREQ(nom_parametros_tavro[p_fl123], "fl123");
    EXPECT_STREQ(nom_parametros_tavro[p_max_iter], "max_iter");
    // No key begins another key, so a line can only belong to one key.
    for (int i = 0; i < num_par_tavro; ++i) {
        // Both orders of a pair are tried, since beginning another key works one way only. rfind
        // with position 0 looks only at the start and returns 0 when the name begins there.
        for (int j = 0; j < num_par_tavro; ++j) {
            if (i != j) {
                EXPECT_NE(std::string(nom_parametros_tavro[j]).rfind(nom_parametros_tavro[i], 0), 0u)
                    << nom_parametros_tavro[i] << " begins " << nom_parametros_tavro[j];
            }
        }
    }
}

struct cas_ligne {
    const char* texte;
    indice_par indice;
    const char* valeur;
};

TEST(ParameterFile, OneLineGivesItsValue)
{
    // In "d1  2.45" the key takes two characters and the separator one, so the value is " 2.45".
    // Keys match in either case, and "=" separates as well as a blank.
    const cas_ligne cas[] = {
        {"d1 2.45\n", p_d1, "2.45"},
        {"D1=2.45\n", p_d1, "2.45"},
        {"d1  2.45\n", p_d1, " 2.45"},         // one separator only: the second blank stays
        {"SHELLS 2\n", p_shells, "2"},
        {"d1\n", p_d1, ""},                     // key alone: empty value
        {"d1 2.45\r\n", p_d1, "2.45"},          // DOS line end
        {"d1 2.45", p_d1, "2.45"},              // last line without a line feed
        {"in_file gaas.exk\r", p_in_file, "gaas.exk"},  // a DOS last line: its CR is no part of the name
        {"n1 3\nn1 5\n", p_n1, "5"},            // the last line of a key counts
        {"#n1 5\n", p_n1, "4"},                 // comment: ignored, default kept
        {"  n1 5\n", p_n1, "4"},                // the key must open the line
        {"directory /data/gaas\nin_file x.exk\n", p_directory, "/data/gaas"},
    };
    // Each case is read from a file of its own, so no value carries over and an ignored line shows
    // the default, "4" for n1.
    for (const cas_ligne& c : cas)
        EXPECT_EQ(lire(c.texte)[c.indice], c.valeur) << c.texte;
}

TEST(ParameterFile, CountsTheLinesThatMatchAKey)
{
    dossier_temp dossier;
    ecrire_fichier(dossier / "p.inp", "n1 3\nremark\n\nN1 5\nshells 1\n# d1 2\n");
    std::vector<std::string> par;
    // Starts at a value no count can have, so a count left unset would show.
    int trouves = -1;
    lectura_fic_parametros((dossier / "p.inp").string(), num_par_tavro, nom_parametros_tavro, par,
                           trouves, val_par_tavro);
    // Three lines match: "n1 3", "N1 5" and "shells 1". A repeated key counts each time although
    // only its last value stays; the remark, the empty line and the comment do not count.
    EXPECT_EQ(trouves, 3);
    EXPECT_EQ(par[p_n1], "5");
}

TEST(ParameterFile, LongLinesLongValuesAndManyLinesAreKeptWhole)
{
    // 302 characters with the two slashes, long enough to reveal a fixed-size buffer for the line
    // or the value.
    std::string repertoire = "/" + std::string(300, 'r') + "/";
    std::string texte;
    // About 68 KB of lines without a key come first, so the two keys are found only if reading
    // goes on to the end.
    for (int i = 0; i < 500; ++i)
        texte += "remark line " + std::to_string(i) + " " + std::string(120, 'x') + "\n";
    texte += "directory " + repertoire + "\n";
    texte += "n1 " + std::string(60, '7') + "\n";
    std::vector<std::string> par = lire(texte);
    EXPECT_EQ(par[p_directory], repertoire);
    // Sixty digits fit no integer type; they survive because the value stays text.
    EXPECT_EQ(par[p_n1], std::string(60, '7'));
}

TEST(ParameterFile, BinaryJunkMatchesNoKey)
{
    std::string junk;
    // 37 is odd, so each run of 256 steps gives every byte value once, and 4096 steps give each 16
    // times. Zero bytes and line feeds are among them, so the junk also breaks into lines at odd
    // places.
    for (int i = 0; i < 4096; ++i)
        junk += static_cast<char>((i * 37) & 0xff);
    // The leading line feed ends the last junk line; without it d1 would not open its line and
    // would not be recognised.
    junk += "\nd1 2.45\n";
    std::vector<std::string> par = lire(junk);
    EXPECT_EQ(par[p_d1], "2.45");
    // n1 still has its default, so the junk set nothing there.
    EXPECT_EQ(par[p_n1], "4");
}

} // namespace
