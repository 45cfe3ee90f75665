// tavro's fit statistics, its JSON summary and its fitted k range and weighting, on the
// real GaAs spectrum with the FEFF tables, checked against independent estimates
// (tests/fixtures/fitter/make_references.py).
#include "json_lecture.h"
#include "lancer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>

namespace {

const std::string fixtures = FIXTURE_DIR;
const std::string tavro = TAVRO_BIN;

using valeurs = std::vector<std::pair<std::string, std::string>>;

// The named lines of the reference file: name followed by numbers.
std::map<std::string, std::vector<double>> references()
{
    std::map<std::string, std::vector<double>> r;
    std::istringstream texte(lire_fichier(fixtures + "/fitter/gaas_fit_reference.txt"));
    for (std::string ligne; std::getline(texte, ligne);) {
        if (ligne.empty() || ligne[0] == '#')
            continue;
        std::istringstream l(ligne);
        std::string nom;
        l >> nom;
        for (double v; l >> v;)
            r[nom].push_back(v);
    }
    return r;
}

// A tavro run on the GaAs spectrum (N, R, sigma^2, E0 free; lambda 100 fixed) with more
// keys, in a fresh directory, writing fit.json there.
struct run_gaas {
    dossier_temp dossier;
    execution r;
    json_value json;
    bool json_lu = false;
    explicit run_gaas(const valeurs& autres, const std::vector<std::string>& extra_args = {"--json", "fit.json"})
    {
        valeurs v = {{"directory", fixtures + "/gaas/"}, {"in_file", "gaas_larch.exk"},
                     {"phase1", "gaas_feff.pha"},      {"amplitude1", "gaas_feff.amp"},
                     {"out_file", "gaas_out.fit"},     {"l123", "100"},
                     {"fe1", "0"}};
        v.insert(v.end(), autres.begin(), autres.end());
        std::string texte;
        for (const auto& [cle, valeur] : v)
            texte += cle + " " + (cle == "out_file" ? (dossier / valeur).string() : valeur) + "\n";
        // The directory is put before the output name: an absolute name goes back to the root.
        texte += "out_file ../../../../../../../../../../../.." + (dossier / "gaas_out.fit").string() + "\n";
        ecrire_fichier(dossier / "gaas.inp", texte);
        std::vector<std::string> args = {"gaas.inp"};
        args.insert(args.end(), extra_args.begin(), extra_args.end());
        r = lancer(tavro, args, dossier.chemin());
        json_lu = parse_json(lire_fichier(dossier / "fit.json"), json);
    }
};

// The numbers of the line after "title" in the text, up to the line's end.
std::vector<double> nombres_apres(const std::string& texte, const std::string& titre)
{
    std::vector<double> v;
    std::size_t p = texte.find(titre);
    if (p == std::string::npos)
        return v;
    std::istringstream l(texte.substr(p + titre.size(), texte.find('\n', p + titre.size()) - p - titre.size()));
    for (std::string mot; l >> mot;)
        v.push_back(mot == "fixed" ? NAN : std::strtod(mot.c_str(), nullptr));
    return v;
}

// The uncertainty printed for the parameter of key `cle` ("  d1    2.447275 +/- 0.006526"):
// NaN when it is "undefined", -1 when the parameter is not listed.
double incertitude(const std::string& stats, const std::string& cle)
{
    std::string debut = "\n  " + cle + std::string(6 - cle.size(), ' ');
    std::size_t p = stats.find(debut);
    if (p == std::string::npos)
        return -1;
    std::size_t pm = stats.find(" +/- ", p);
    if (pm == std::string::npos)
        return -1;
    std::string u = stats.substr(pm + 5, stats.find('\n', pm) - pm - 5);
    return u == "undefined" ? NAN : std::strtod(u.c_str(), nullptr);
}

// The part of tavro's output from the statistics block on.
std::string statistiques(const execution& r)
{
    std::size_t p = r.sortie.find("FIT STATISTICS:\n");
    return p == std::string::npos ? "" : r.sortie.substr(p);
}

TEST(TavroStatistics, GaAsUncertaintiesAndCorrelationsAgreeWithAnIndependentEstimate)
{
    auto ref = references();
    run_gaas run({});
    ASSERT_EQ(run.r.statut, 0) << run.r.erreur;
    const std::string stats = statistiques(run.r);
    ASSERT_FALSE(stats.empty()) << run.r.sortie;
    // The block follows the results table, which keeps its last line.
    EXPECT_NE(run.r.sortie.find("\nNum iterations: "), std::string::npos);
    EXPECT_LT(run.r.sortie.find("\nNum iterations: "), run.r.sortie.find("FIT STATISTICS:"));
    EXPECT_NE(stats.find("Points: 161   Free parameters: 4   k range (A-1): 3.000 to 11.000   k weight: 0\n"),
              std::string::npos)
        << stats;

    // N, R, sigma^2, E0; lambda is fixed and not listed.
    const std::vector<double>& attendu = ref["uncertainty"];
    ASSERT_EQ(attendu.size(), 4u);
    const char* const cles[4] = {"n1", "d1", "s1", "e1"};
    for (int j = 0; j < 4; ++j)
        EXPECT_NEAR(incertitude(stats, cles[j]), attendu[j], 0.2 * attendu[j]) << cles[j] << "\n" << stats;
    EXPECT_EQ(incertitude(stats, "l123"), -1);
    // The results table stays the only one a script finds: no line of it is repeated.
    const std::string& s = run.r.sortie;
    EXPECT_EQ(s.find("Shell 1:"), s.rfind("Shell 1:"));
    EXPECT_EQ(s.find("     N        d(A)"), s.rfind("     N        d(A)"));
    EXPECT_EQ(s.find("\nchi2: "), s.rfind("\nchi2: "));

    // The two strong correlations, and no other.
    std::vector<double> ns = nombres_apres(stats, "\n  n1    s1   ");
    std::vector<double> de = nombres_apres(stats, "\n  d1    e1   ");
    ASSERT_EQ(ns.size(), 1u) << stats;
    ASSERT_EQ(de.size(), 1u) << stats;
    EXPECT_NEAR(ns[0], ref["correlation_n1_s1"][0], 0.02);
    EXPECT_NEAR(de[0], ref["correlation_d1_e1"][0], 0.02);
    EXPECT_EQ(stats.find("n1    d1"), std::string::npos);

    // Reduced chi-square: the chi2 of the results table over 161 - 4 points.
    std::vector<double> chi2 = nombres_apres(run.r.sortie, "\n\n\nchi2: ");
    std::vector<double> reduit = nombres_apres(stats, "Reduced chi2: ");
    ASSERT_EQ(chi2.size(), 1u);
    ASSERT_EQ(reduit.size(), 1u);
    EXPECT_NEAR(reduit[0], chi2[0] / 157, 1e-3 * reduit[0]);
}

// The R-factor's denominator, sum k^2n chi^2 / 0.001^2 over the fitted points of the file.
double norme(int n)
{
    double s = 0;
    for (const std::string& l : lignes(lire_fichier(fixtures + "/gaas/gaas_larch.exk"))) {
        double k = 0, chi = 0;
        if (std::sscanf(l.c_str(), "%lf %lf", &k, &chi) == 2 && k >= 3 - 1e-6 && k <= 11 + 1e-6)
            s += std::pow(k, 2 * n) * chi * chi / 1e-6;
    }
    return s;
}

TEST(TavroStatistics, JsonSummaryHoldsTheInputsAndEverythingPrinted)
{
    run_gaas run({});
    ASSERT_EQ(run.r.statut, 0) << run.r.erreur;
    ASSERT_TRUE(run.json_lu) << lire_fichier(run.dossier / "fit.json");
    const json_value& j = run.json;
    EXPECT_EQ(j["program"].str, "tavro");
    EXPECT_EQ(j["parameter_file"].str, "gaas.inp");
    EXPECT_EQ(j["parameters"]["in_file"].str, "gaas_larch.exk");
    EXPECT_EQ(j["parameters"]["kweight"].str, "0");
    EXPECT_EQ(j["inputs"]["in_file"].str, fixtures + "/gaas/gaas_larch.exk");
    EXPECT_EQ(j["inputs"]["phase"].items.size(), 1u);
    EXPECT_EQ(j["inputs"]["shells"].num, 1);
    EXPECT_EQ(j["inputs"]["start"][0]["R"].num, 2.5);
    EXPECT_TRUE(j["inputs"]["fixed"][0]["lambda"].b);
    EXPECT_FALSE(j["inputs"]["fixed"][0]["E0"].b);
    EXPECT_TRUE(j["fit_file_saved"].b);

    // The same numbers as the console shows.
    const json_value& res = j["results"];
    std::vector<double> table = nombres_apres(run.r.sortie, "FIT PARAMETERS:\n     N        d(A)     sigma(A2)    "
                                                            "Lambda(A)     E0(eV)\n\nShell 1:\n");
    ASSERT_EQ(table.size(), 5u);
    const char* const cles[5] = {"N", "R", "sigma2", "lambda", "E0"};
    for (int c = 0; c < 5; ++c)
        EXPECT_NEAR(res["shells"][0][cles[c]].num, table[c], 1e-6 + 1e-6 * std::fabs(table[c])) << cles[c];
    EXPECT_NEAR(res["uncertainties"][0]["R"].num, incertitude(statistiques(run.r), "d1"), 1e-6);
    EXPECT_EQ(res["uncertainties"][0]["lambda"].kind, json_value::null);
    EXPECT_EQ(res["points"].num, 161);
    EXPECT_EQ(res["free_parameters"].num, 4);
    EXPECT_EQ(res["free"].items.size(), 4u);
    EXPECT_EQ(res["free"][3].str, "e1");
    EXPECT_NEAR(res["reduced_chi2"].num, res["chi2"].num / 157, 1e-6 * res["chi2"].num);
    EXPECT_NEAR(res["r_factor"].num, res["chi2"].num / norme(0), 1e-4 * res["r_factor"].num);
    ASSERT_EQ(res["correlation_matrix"].items.size(), 4u);
    EXPECT_EQ(res["correlation_matrix"][2][2].num, 1.0);
    EXPECT_EQ(res["correlation_matrix"][1][3].num, res["correlation_matrix"][3][1].num);
    ASSERT_EQ(res["strong_correlations"].items.size(), 2u);
    EXPECT_EQ(res["strong_correlations"][1]["a"].str, "d1");
    EXPECT_EQ(res["strong_correlations"][1]["b"].str, "e1");
    EXPECT_NEAR(res["strong_correlations"][1]["r"].num, 0.865, 0.02);
}

TEST(TavroStatistics, KSquaredWeightedFitAgreesWithAnIndependentOne)
{
    auto ref = references();
    run_gaas run(valeurs{{"kweight", "2"}});
    ASSERT_EQ(run.r.statut, 0) << run.r.erreur;
    ASSERT_TRUE(run.json_lu);
    const json_value& res = run.json["results"];
    const std::vector<double>& k2 = ref["fit_kweight2"];
    ASSERT_EQ(k2.size(), 4u);
    EXPECT_NEAR(res["shells"][0]["R"].num, k2[1], 0.002);
    EXPECT_NEAR(res["shells"][0]["N"].num, k2[0], 0.1);
    EXPECT_EQ(res["kweight"].num, 2);
    // chi-square and R-factor are the weighted sums.
    EXPECT_NEAR(res["r_factor"].num, res["chi2"].num / norme(2), 1e-4 * res["r_factor"].num);
    EXPECT_NE(statistiques(run.r).find("k weight: 2\n"), std::string::npos);

    // The curve written is the unweighted model: of the size of chi (below 0.05 in magnitude
    // over 3 to 11), not of k^2 chi (up to 2).
    double plus_grand = 0;
    for (const std::string& l : lignes(lire_fichier(run.dossier / "gaas_out.fit"))) {
        double k = 0, y = 0;
        if (std::sscanf(l.c_str(), "%lf %lf", &k, &y) == 2)
            plus_grand = std::max(plus_grand, std::fabs(y));
    }
    EXPECT_GT(plus_grand, 0.01);
    EXPECT_LT(plus_grand, 0.1);
}

TEST(TavroStatistics, WithoutTheNewKeysTheResultsAreTodays)
{
    run_gaas sans({});
    run_gaas avec(valeurs{{"kmin", "3"}, {"kmax", "11"}, {"kweight", "0"}, {"space", "k"}, {"rmin", "1"},
                          {"window", "0"}, {"unknown_key", "5"}});
    ASSERT_EQ(sans.r.statut, 0);
    ASSERT_EQ(avec.r.statut, 0);
    EXPECT_EQ(sans.r.sortie, avec.r.sortie);
    EXPECT_EQ(lire_fichier(sans.dossier / "gaas_out.fit"), lire_fichier(avec.dossier / "gaas_out.fit"));
}

TEST(TavroFitRange, ShorterAndLongerRanges)
{
    struct cas {
        const char* kmin;
        const char* kmax;
        double premier, dernier; // first and last k of the fitted curve
        int points;
    };
    // The spectrum runs from 0 to 14.9 in steps of 0.05, the tables from 0 to 20.
    const cas liste[] = {{"4", "9", 4.0, 9.0, 101}, {"2.5", "14", 2.5, 14.0, 231}, {"3", "30", 3.0, 14.9, 239}};
    for (const cas& c : liste) {
        run_gaas run(valeurs{{"kmin", c.kmin}, {"kmax", c.kmax}});
        ASSERT_EQ(run.r.statut, 0) << run.r.erreur;
        ASSERT_TRUE(run.json_lu);
        EXPECT_NEAR(run.json["results"]["k_first"].num, c.premier, 1e-4) << c.kmin;
        EXPECT_NEAR(run.json["results"]["k_last"].num, c.dernier, 1e-4) << c.kmax;
        EXPECT_EQ(run.json["results"]["points"].num, c.points) << c.kmin;
        std::vector<std::string> courbe = lignes(lire_fichier(run.dossier / "gaas_out.fit"));
        ASSERT_FALSE(courbe.empty());
        EXPECT_NEAR(std::strtod(courbe.front().c_str(), nullptr), c.premier, 0.011) << c.kmin;
        EXPECT_NEAR(std::strtod(courbe.back().c_str(), nullptr), c.dernier, 0.011) << c.kmax;
    }
}

TEST(TavroFitRange, RangesAndWeightsThatCannotBeUsedAreRefused)
{
    struct cas {
        valeurs v;
        std::string sortie; // standard output
        std::string erreur; // part of standard error
    };
    const std::string sans = "No overlap between exp file and phases and amplitudes\n";
    const cas liste[] = {
        {{{"kmin", "11"}, {"kmax", "3"}}, "", "\"kmin\" (11) must be below \"kmax\" (3)"},
        {{{"kmin", "5"}, {"kmax", "5"}}, "", "must be below"},
        {{{"kmin", "nan"}}, "", "\"kmin\" is nan; it must be a finite number"},
        {{{"kmax", "inf"}}, "", "\"kmax\" is inf"},
        {{{"kmin", "16"}, {"kmax", "25"}}, sans, "lies outside the k range"},
        {{{"kmin", "0"}}, "", "\"kmin\" is 0; it must be above 0"},
        {{{"kmin", "-5"}, {"kmax", "-1"}}, "", "must be above 0"},
        {{{"kweight", "-1"}}, "", "\"kweight\" is -1; it must be a whole number from 0 to 10"},
        {{{"kweight", "1.5"}}, "", "whole number"},
        {{{"kweight", "11"}}, "", "whole number"},
    };
    for (const cas& c : liste) {
        run_gaas run(c.v);
        EXPECT_EQ(run.r.statut, 2) << c.v.front().second;
        EXPECT_EQ(run.r.sortie, c.sortie) << c.v.front().second;
        EXPECT_NE(run.r.erreur.find(c.erreur), std::string::npos) << run.r.erreur;
        EXPECT_FALSE(std::filesystem::exists(run.dossier / "gaas_out.fit"));
        EXPECT_FALSE(std::filesystem::exists(run.dossier / "fit.json"));
    }
}

TEST(TavroStatistics, AsManyPointsAsFreeParametersLeaveTheScatterUndetermined)
{
    // 5.00, 5.05, 5.10: three points for N, R, sigma^2 (E0 fixed).
    run_gaas run(valeurs{{"fe1", "1"}, {"kmin", "5"}, {"kmax", "5.1"}});
    ASSERT_EQ(run.r.statut, 0) << run.r.erreur;
    const std::string stats = statistiques(run.r);
    EXPECT_NE(stats.find("Points: 3   Free parameters: 3"), std::string::npos) << stats;
    EXPECT_NE(stats.find("Reduced chi2: not determined"), std::string::npos) << stats;
    EXPECT_TRUE(std::isnan(incertitude(stats, "n1"))) << stats;
    EXPECT_TRUE(std::isnan(incertitude(stats, "s1"))) << stats;
    ASSERT_TRUE(run.json_lu);
    EXPECT_EQ(run.json["results"]["reduced_chi2"].kind, json_value::null);
    EXPECT_EQ(run.json["results"]["uncertainties"][0]["N"].kind, json_value::null);
}

TEST(TavroStatistics, EveryParameterFixed)
{
    run_gaas run(valeurs{{"fn1", "1"}, {"fd1", "1"}, {"fs1", "1"}, {"fe1", "1"}});
    ASSERT_EQ(run.r.statut, 0) << run.r.erreur;
    const std::string stats = statistiques(run.r);
    EXPECT_NE(stats.find("Free parameters: 0"), std::string::npos) << stats;
    EXPECT_NE(stats.find("No free parameter: no uncertainties."), std::string::npos) << stats;
    ASSERT_TRUE(run.json_lu);
    EXPECT_EQ(run.json["results"]["free"].items.size(), 0u);
    EXPECT_EQ(run.json["results"]["correlation_matrix"].items.size(), 0u);
}

TEST(TavroJson, OptionAnywhereOnTheCommandLineAndItsFailures)
{
    // Before the parameter file.
    run_gaas avant({}, {});
    {
        execution r = lancer(tavro, {"--json", "first.json", "gaas.inp"}, avant.dossier.chemin());
        EXPECT_EQ(r.statut, 0) << r.erreur;
        json_value j;
        EXPECT_TRUE(parse_json(lire_fichier(avant.dossier / "first.json"), j));
        EXPECT_EQ(j["results"]["points"].num, 161);
    }
    // As --json=FILE, after the parameter file.
    {
        execution r = lancer(tavro, {"gaas.inp", "--json=second.json"}, avant.dossier.chemin());
        EXPECT_EQ(r.statut, 0) << r.erreur;
        json_value j;
        EXPECT_TRUE(parse_json(lire_fichier(avant.dossier / "second.json"), j));
    }
    // Without a file name after it: nothing runs.
    execution r = lancer(tavro, {"gaas.inp", "--json"}, avant.dossier.chemin());
    EXPECT_EQ(r.statut, 2);
    EXPECT_EQ(r.sortie, "");
    EXPECT_NE(r.erreur.find("tavro: --json needs a value\nusage: tavro"), std::string::npos) << r.erreur;
    // A file that cannot be written: the fit and its curve are there, the status says it.
    r = lancer(tavro, {"gaas.inp", "--json", "no_such_dir/fit.json"}, avant.dossier.chemin());
    EXPECT_EQ(r.statut, 2);
    EXPECT_NE(r.sortie.find("\nFit file saved\n"), std::string::npos);
    EXPECT_NE(r.erreur.find("cannot write no_such_dir/fit.json: No such file or directory"), std::string::npos)
        << r.erreur;
}

// Names and values are bytes as users have them (Latin-1 names from old machines, quotes,
// backslashes, control characters in a file name): every summary is valid JSON for a strict
// parser, the bytes that are not UTF-8 read back as U+FFFD and the rest as they were.
TEST(TavroJson, AnyBytesInNamesAndValuesGiveValidJson)
{
    struct cas {
        std::string parametres;  // the parameter file's name
        std::string spectre;     // the experimental file's name
        std::string n1;          // the text of the key n1 (a number first)
    };
    const cas liste[] = {
        {"param\xe8tres.inp", "gaas\xe9.exk", "4.4"},
        {"q\"uo\\te.inp", "quote\"s.exk", "4.4 \"quoted\" \\ text"},
        {"ctl\x01\x1f\x7f.inp", "tab\tname.exk", "4.4\tand a tab"},
        {"utf8-\xc3\xa9-and-bad-\xc3(.inp", "\xff\xfe.exk", "4.4 \xe9t\xe9"},
        {"emoji-\xf0\x9f\x98\x80.inp", "overlong\xc0\xaf.exk", "4.4 \xed\xa0\x80"},
    };
    // The name as a strict JSON parser gives it back: valid UTF-8 sequences kept, every
    // other byte one U+FFFD.
    auto attendu = [](const std::string& octets) {
        std::string u;
        for (std::size_t i = 0; i < octets.size();) {
            const unsigned char c = static_cast<unsigned char>(octets[i]);
            std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 && c >= 0xc2 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 && c <= 0xf4 ? 4 : 0;
            bool valide = n > 0 && i + n <= octets.size();
            for (std::size_t k = 1; valide && k < n; ++k)
                valide = (static_cast<unsigned char>(octets[i + k]) & 0xc0) == 0x80;
            if (valide && n == 3) {  // no surrogates, no overlong forms
                const unsigned char d = static_cast<unsigned char>(octets[i + 1]);
                valide = !(c == 0xe0 && d < 0xa0) && !(c == 0xed && d >= 0xa0);
            }
            if (valide && n == 4) {
                const unsigned char d = static_cast<unsigned char>(octets[i + 1]);
                valide = !(c == 0xf0 && d < 0x90) && !(c == 0xf4 && d >= 0x90);
            }
            if (valide) {
                u += octets.substr(i, n);
                i += n;
            } else {
                u += "\xef\xbf\xbd";
                ++i;
            }
        }
        return u;
    };
    for (const cas& c : liste) {
        dossier_temp d;
        const std::string gaas = fixtures + "/gaas/";
        std::filesystem::copy_file(gaas + "gaas_larch.exk", d / c.spectre);
        for (const char* table : {"gaas_feff.pha", "gaas_feff.amp"})
            std::filesystem::copy_file(gaas + table, d / table);
        ecrire_fichier(d / c.parametres, "directory " + d.chemin().string() + "/\nin_file " + c.spectre +
                                             "\nphase1 gaas_feff.pha\namplitude1 gaas_feff.amp\n"
                                             "out_file out.fit\nfe1 0\nn1 " + c.n1 + "\n");
        const execution r = lancer(tavro, {c.parametres, "--json", "fit.json"}, d.chemin());
        ASSERT_EQ(r.statut, 0) << c.parametres << ": " << r.erreur;
        const std::string texte = lire_fichier(d / "fit.json");
        nlohmann::json j;
        ASSERT_NO_THROW(j = nlohmann::json::parse(texte)) << texte.substr(0, 200);
        EXPECT_EQ(j["parameter_file"], attendu(c.parametres));
        EXPECT_EQ(j["parameters"]["in_file"], attendu(c.spectre));
        EXPECT_EQ(j["parameters"]["n1"], attendu(c.n1));
        EXPECT_EQ(j["inputs"]["in_file"], attendu(d.chemin().string() + "/" + c.spectre));
        EXPECT_NEAR(j["results"]["shells"][0]["R"].get<double>(), 2.447, 0.003);
        // Our own reader agrees that it is one JSON value.
        json_value v;
        EXPECT_TRUE(parse_json(texte, v));
    }
}

} // namespace

// The fit in R space of the GaAs signal (Hanning 3 4 10 11, k^2, R 1.5 to 2.8 A).
const valeurs gaas_r = {{"space", "r"}, {"rmin", "1.5"}, {"rmax", "2.8"}, {"kweight", "2"},
                        {"wk1", "3"},   {"wk2", "4"},    {"wk3", "10"},  {"wk4", "11"}};

TEST(TavroRSpace, GaAsFirstShellItsStatisticsAndItsJson)
{
    run_gaas r(gaas_r);
    run_gaas k({});
    ASSERT_EQ(r.r.statut, 0) << r.r.erreur;
    ASSERT_TRUE(r.json_lu && k.json_lu);
    const std::string stats = statistiques(r.r);
    EXPECT_NE(stats.find("Fit space: R 1.50 to 2.80 A; window Hanning 3.00 4.00 10.00 11.00; k weight 2\n"),
              std::string::npos) << stats;
    // 2 (10.5 - 3.5) (2.8 - 1.5) / pi + 2
    EXPECT_NE(stats.find("Independent points: 7.79 (k 3.50-10.50, R 1.50-2.80)\n"), std::string::npos) << stats;
    const json_value& res = r.json["results"];
    // The same shell as the fit in k space of the unfiltered signal.
    EXPECT_NEAR(res["shells"][0]["R"].num, k.json["results"]["shells"][0]["R"].num, 0.003);
    EXPECT_NEAR(res["shells"][0]["N"].num, k.json["results"]["shells"][0]["N"].num, 0.5);
    EXPECT_EQ(res["space"].str, "r");
    EXPECT_EQ(res["rmin"].num, 1.5);
    EXPECT_NEAR(res["rmax"].num, 2.8, 1e-6);
    EXPECT_EQ(res["window"]["name"].str, "Hanning");
    EXPECT_EQ(res["window"]["limits"][2].num, 10);
    // The real and the imaginary part of the 25 rows from 1.53 to 2.76 A.
    EXPECT_EQ(res["points"].num, 50);
    const double idp = 2 * 7 * 1.3 / M_PI + 2;
    EXPECT_NEAR(res["independent_points"].num, idp, 1e-5);
    EXPECT_NEAR(res["uncertainty_scale"].num, std::sqrt(50 / idp), 1e-5);
    EXPECT_NEAR(res["reduced_chi2"].num, res["chi2"].num * (idp / 50) / (idp - 4), 1e-5 * res["chi2"].num);
    EXPECT_EQ(k.json["results"]["space"].str, "k");
    EXPECT_EQ(k.json["results"]["window"].kind, json_value::null);
    EXPECT_EQ(k.json["results"]["independent_points"].num, 161);
    EXPECT_EQ(k.json["results"]["uncertainty_scale"].num, 1);

    // The curve written is the model chi(k), unfiltered, over the whole k range of the data
    // that the tables cover, on the transform's grid.
    std::istringstream fit(lire_fichier(r.dossier / "gaas_out.fit"));
    double k0 = 0, kn = 0, y = 0, plus_grand = 0;
    int n = 0;
    for (std::string l; std::getline(fit, l); ++n) {
        std::sscanf(l.c_str(), "%lf %lf", n == 0 ? &k0 : &kn, &y);
        plus_grand = std::max(plus_grand, std::fabs(y));
    }
    EXPECT_LT(k0, 0.1);
    EXPECT_GT(kn, 14);
    EXPECT_NEAR(kn - k0, (n - 1) * 0.03, 0.01);
    EXPECT_GT(plus_grand, 0.01);
}

TEST(TavroRSpace, KeysThatCannotBeUsedAreRefused)
{
    const struct {
        valeurs v;
        const char* message;
    } cas[] = {
        {{{"space", "q"}}, "\"space\" is q"},
        {{{"kweight", "0"}}, "\"kweight\" is 0; in R space"},
        {{{"window", "4"}}, "\"window\" is 4"},
        {{{"wk2", "2.5"}}, "the window limits 3 2.5 10 11 must increase"},
        {{{"rmin", "3"}}, "\"rmin\" (3) must be"},
        {{{"tau", "0"}}, "\"tau\" is 0"},
        {{{"wk4", "30"}}, "the window 3 to 30 reaches beyond"},
        {{{"rwidth", "-1"}}, "\"rwidth\" is -1"},
        {{{"wk1", "1e39"}}, "beyond the range of a float"},
        {{{"wk2", "3.0000000001"}, {"wk1", "3"}}, "the window limits 3 3 10 11 must increase"},
    };
    for (const auto& c : cas) {
        valeurs v = gaas_r;
        v.insert(v.end(), c.v.begin(), c.v.end());
        run_gaas r(v);
        EXPECT_EQ(r.r.statut, 2) << c.message;
        EXPECT_NE(r.r.erreur.find(c.message), std::string::npos) << r.r.erreur;
    }
}

TEST(TavroRSpace, MoreFreeParametersThanIndependentPointsKeepTheFitWithoutUncertainties)
{
    // 2 x 7 x 0.1 / pi + 2 = 2.45 independent points for 4 free parameters.
    valeurs v = gaas_r;
    v.insert(v.end(), {{"rmin", "2.0"}, {"rmax", "2.1"}});
    run_gaas r(v);
    ASSERT_EQ(r.r.statut, 0) << r.r.erreur;
    const std::string stats = statistiques(r.r);
    EXPECT_NE(stats.find("Reduced chi2: not determined (more free parameters than independent points)"),
              std::string::npos) << stats;
    EXPECT_TRUE(std::isnan(incertitude(stats, "d1"))) << stats;
    ASSERT_TRUE(r.json_lu);
    EXPECT_EQ(r.json["results"]["reduced_chi2"].kind, json_value::null);
    EXPECT_EQ(r.json["results"]["uncertainties"][0]["R"].kind, json_value::null);
    EXPECT_EQ(r.json["results"]["uncertainty_scale"].kind, json_value::null);
    EXPECT_TRUE(r.json["fit_file_saved"].b);
}

// A k-space fit of a filtered signal: the filter of its history (or "rwidth") sets the
// independent points, and the uncertainties grow by sqrt(points / independent points).
TEST(TavroStatistics, AFilteredSignalHoldsFewerIndependentPoints)
{
    dossier_temp d;
    for (const char* f : {"gaas_feff.pha", "gaas_feff.amp"})
        std::filesystem::copy_file(fixtures + "/gaas/" + f, d / f);
    std::filesystem::copy_file(fixtures + "/gaas/gaas_larch.exk", d / "gaas.ti2");
    std::filesystem::copy_file(fixtures + "/gaas/gaas_larch.exk", d / "sans.ti2");
    ecrire_fichier(d / "gaas.inf", "\r\nFOURIER T.\r\nOrder\r\n2\r\nWindow\r\nHanning\r\nLIMIT 1\r\n3.00\r\n"
                                   "\r\nINVERSE TF\r\nSTART_1:\r\n1.55\r\nSTART_2:\r\n1.65\r\n"
                                   "END_1:\r\n2.60\r\nEND_2:\r\n2.75\r\n");
    const std::string dir = d.chemin().string() + "/";
    run_gaas historique(valeurs{{"directory", dir}, {"in_file", "gaas.ti2"}});
    run_gaas largeur(valeurs{{"directory", dir}, {"in_file", "sans.ti2"}, {"rwidth", "1.075"}});
    run_gaas libre(valeurs{{"directory", dir}, {"in_file", "sans.ti2"}});
    ASSERT_TRUE(historique.json_lu && largeur.json_lu && libre.json_lu) << historique.r.erreur;
    const std::string stats = statistiques(historique.r);
    // 2 x 8 x (2.675 - 1.6) / pi + 2
    EXPECT_NE(stats.find("Independent points: 7.47 (k 3.00-11.00, R 1.60-2.67)\n"), std::string::npos) << stats;
    EXPECT_NE(statistiques(largeur.r).find("Independent points: 7.47 (k 3.00-11.00, R 0.00-1.08)\n"),
              std::string::npos) << statistiques(largeur.r);
    EXPECT_EQ(statistiques(libre.r).find("Independent points"), std::string::npos);
    const double idp = 2 * 8 * 1.075 / M_PI + 2, scale = std::sqrt(161 / idp);
    for (const run_gaas* r : {&historique, &largeur}) {
        const json_value& res = r->json["results"];
        EXPECT_NEAR(res["independent_points"].num, idp, 1e-4);
        EXPECT_NEAR(res["reduced_chi2"].num, res["chi2"].num * (idp / 161) / (idp - 4), 1e-5 * res["chi2"].num);
        for (const char* p : {"N", "R", "sigma2", "E0"}) {
            const double u0 = libre.json["results"]["uncertainties"][0][p].num;
            EXPECT_NEAR(res["uncertainties"][0][p].num, u0 * scale, 1e-4 * u0 * scale) << p;
        }
    }
}
