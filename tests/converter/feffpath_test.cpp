// meldor --path: phase and amplitude tables from a FEFF path file, through the not-a-knot
// spline, checked against the shared GaAs tables and by a tavro fit with both.
#include "converter/feffpath.h"
#include "converter/spline.h"
#include "../fitter/json_lecture.h"
#include "../fitter/lancer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace {

// Checks the path from a FEFF file to phase and amplitude tables at three levels: the spline
// alone, the reader and table builder called directly, and the meldor and tavro programs run in a
// temporary directory. Most inputs are the GaAs path file or text edits of it, so the labels and
// number spacing the tests search for must stay in that fixture. Results are held against exact
// functions, shared tables, a second fit and FEFF's own chi. Refusals are checked by exit status,
// message and the absence of output files.
const std::string fixtures = FIXTURE_DIR;
const std::string meldor = MELDOR_BIN;
const std::string tavro = TAVRO_BIN;
const std::string feff0001 = fixtures + "/gaas/feff0001.dat";

TEST(NotAKnotSpline, ReproducesACubicOnAnUnevenGrid)
{
    // A not-a-knot spline is exact for every cubic, whatever the spacing.
    auto f = [](double x) { return 0.5 - 1.5 * x + 0.25 * x * x - 0.125 * x * x * x; };
    const std::vector<double> x = {-1.0, -0.2, 0.0, 0.7, 2.0, 2.1, 4.5, 5.0};
    std::vector<double> y;
    for (double v : x)
        y.push_back(f(v));
    cubic_spline s;
    ASSERT_TRUE(s.build(x, y));
    // The range runs past the end knots at -1.0 and 5.0, so the values outside the data must
    // follow the same cubic too.
    for (double t = -1.5; t <= 5.5; t += 0.05)
        EXPECT_NEAR(s(t), f(t), 1e-12) << t;
}

TEST(NotAKnotSpline, FewPointsAndRefusedAbscissae)
{
    // The same object is built again and again, so each successful build must replace the points
    // of the one before. At x = 2 the parabola gives 1 + 4 = 5; at x = 0.5 the line gives 1 + 1 =
    // 2.
    cubic_spline s;
    ASSERT_TRUE(s.build({0.0, 1.0, 3.0}, {1.0, 2.0, 10.0})); // the parabola 1 + x^2
    EXPECT_NEAR(s(2.0), 5.0, 1e-12);
    ASSERT_TRUE(s.build({0.0, 2.0}, {1.0, 5.0}));            // the line 1 + 2x
    EXPECT_NEAR(s(0.5), 2.0, 1e-12);
    // Four refusals: a repeated abscissa, one that goes back, a single point, and arrays of
    // unequal length.
    EXPECT_FALSE(s.build({0.0, 1.0, 1.0, 2.0}, {0, 0, 0, 0}));
    EXPECT_FALSE(s.build({0.0, 2.0, 1.0, 3.0}, {0, 0, 0, 0}));
    EXPECT_FALSE(s.build({0.0}, {0.0}));
    EXPECT_FALSE(s.build({0.0, 1.0}, {0.0}));
}

TEST(FeffPathFile, HeaderReadByItsLabels)
{
    feff_path p;
    std::string erreur;
    ASSERT_TRUE(read_feff_path(feff0001, p, erreur)) << erreur;
    EXPECT_EQ(p.nleg, 2);
    EXPECT_DOUBLE_EQ(p.degeneracy, 4.0);
    EXPECT_DOUBLE_EQ(p.reff, 2.4479);
    // The size is asserted, not just expected, because the lines below index into the vector.
    ASSERT_EQ(p.atoms.size(), 2u);
    EXPECT_EQ(p.atoms[0].symbol, "As");
    EXPECT_EQ(p.atoms[0].iz, 33);
    EXPECT_EQ(p.atoms[0].note, "absorbing atom");
    EXPECT_EQ(p.atoms[1].symbol, "Ga");
    EXPECT_DOUBLE_EQ(p.atoms[1].x, -1.4133);
    ASSERT_EQ(p.k.size(), 49u);
    // 0 and 20 are exact in binary, so plain equality can be used here.
    EXPECT_EQ(p.k.front(), 0.0);
    EXPECT_EQ(p.k.back(), 20.0);
    // Index 1 is the second k point. Checking three columns on one row shows that each label was
    // matched to its own column.
    EXPECT_DOUBLE_EQ(p.real_2phc[1], 6.0946);
    EXPECT_DOUBLE_EQ(p.red[1], 1.047);
    EXPECT_DOUBLE_EQ(p.lambda[1], 10.309);
}

// The fixture rewritten: more header lines, the columns in another order, k from -0.000.
TEST(FeffPathFile, OtherLineAndColumnOrderGivesTheSameTables)
{
    std::vector<std::string> l = lignes(lire_fichier(feff0001));
    std::string texte = "an added title line\n";
    bool points = false;
    for (const std::string& ligne : l) {
        // The column header divides the file: lines before it are copied as they are, lines after
        // it are points to be reordered.
        if (ligne.find("real[2*phc]") != std::string::npos) {
            texte += "    lambda   k  phase[feff] red factor real[2*phc]   mag[feff]  real[p]@#\n";
            points = true;
            continue;
        }
        if (!points) {
            texte += ligne + "\n";
            continue;
        }
        double v[7];
        ASSERT_EQ(std::sscanf(ligne.c_str(), "%lf %lf %lf %lf %lf %lf %lf", &v[0], &v[1], &v[2], &v[3], &v[4],
                              &v[5], &v[6]),
                  7);
        char autre[200];
        // The values follow the new header: lambda is v[5], k is v[0], then v[3], v[4], v[1], v[2]
        // and v[6]. The digits printed must be those of the fixture, or the 1e-9 comparison below
        // would fail. The temporary from to_string lives until the whole call ends, so its c_str
        // stays valid.
        std::snprintf(autre, sizeof autre, " %.4E %s %.4E %.4E %.4E %.4E %.4E\n", v[5],
                      v[0] == 0 ? "-0.000" : std::to_string(v[0]).c_str(), v[3], v[4], v[1], v[2], v[6]);
        texte += autre;
    }
    dossier_temp dossier;
    ecrire_fichier(dossier / "feff0001.dat", texte);
    feff_path a, b;
    std::string erreur;
    ASSERT_TRUE(read_feff_path(feff0001, a, erreur)) << erreur;
    ASSERT_TRUE(read_feff_path((dossier / "feff0001.dat").string(), b, erreur)) << erreur;
    std::vector<double> ka, pa, aa, kb, pb, ab;
    path_phase_amplitude(a, ka, pa, aa);
    path_phase_amplitude(b, kb, pb, ab);
    // From 0 to 20 in steps of 0.01 there are 20 / 0.01 + 1 = 2001 rows.
    ASSERT_EQ(ka.size(), 2001u);
    ASSERT_EQ(kb.size(), ka.size());
    for (std::size_t i = 0; i < ka.size(); ++i) {
        ASSERT_NEAR(pb[i], pa[i], 1e-9) << ka[i];
        ASSERT_NEAR(ab[i], aa[i], 1e-9) << ka[i];
    }
}

// The two-column table of a data file.
std::vector<std::pair<double, double>> table(const std::filesystem::path& nom)
{
    std::vector<std::pair<double, double>> t;
    for (const std::string& l : lignes(lire_fichier(nom))) {
        double k = 0, v = 0;
        // A line that does not begin with two numbers is dropped without a word, so a damaged row
        // shows only as a smaller table. That is why the callers assert the size.
        if (std::sscanf(l.c_str(), "%lf %lf", &k, &v) == 2)
            t.push_back({k, v});
    }
    return t;
}

TEST(MeldorPath, GaAsTablesEqualTheSharedOnes)
{
    dossier_temp dossier;
    execution r = lancer(meldor, {"--path", feff0001, "gaas"}, dossier.chemin());
    ASSERT_EQ(r.statut, 0) << r.erreur;
    EXPECT_EQ(r.erreur, "");
    EXPECT_NE(r.sortie.find("R_eff (A):   2.4479\n"), std::string::npos) << r.sortie;
    EXPECT_NE(r.sortie.find("Degeneracy:  4.000\n"), std::string::npos);
    EXPECT_NE(r.sortie.find("  As  Z=33      0.0000     0.0000     0.0000  absorbing atom\n"), std::string::npos);
    EXPECT_NE(r.sortie.find("  Ga  Z=31     -1.4133    -1.4133     1.4133\n"), std::string::npos);

    // Data-file format, 0 to 20 in steps of 0.01.
    const std::string texte = lire_fichier(dossier / "gaas.pha");
    // A row is 8 + 2 + 8 + 2 characters and the two of the line end, 22 in all, so 44 characters
    // cover the first two rows exactly.
    EXPECT_EQ(texte.substr(0, 44), "0.000000  0.630900  \r\n0.010000  0.582025  \r\n");
    const auto pha = table(dossier / "gaas.pha"), amp = table(dossier / "gaas.amp");
    const auto ref_pha = table(fixtures + "/gaas/gaas_feff.pha"), ref_amp = table(fixtures + "/gaas/gaas_feff.amp");
    ASSERT_EQ(pha.size(), 2001u);
    ASSERT_EQ(amp.size(), ref_amp.size());
    ASSERT_EQ(pha.size(), ref_pha.size());
    int compares = 0;
    for (std::size_t i = 0; i < pha.size(); ++i) {
        // Near k = 20 neighbouring floats lie about 1.9e-6 apart, so rounding costs up to 0.95e-6
        // and printing six decimals up to 0.5e-6 more; 2e-6 covers both.
        ASSERT_NEAR(pha[i].first, 0.01 * static_cast<double>(i), 2e-6); // k as a float
        ASSERT_EQ(amp[i].first, pha[i].first);
        // The margin of 1e-9 keeps the end points 2 and 18 themselves in the comparison.
        if (pha[i].first < 2 - 1e-9 || pha[i].first > 18 + 1e-9)
            continue;
        ++compares;
        EXPECT_NEAR(pha[i].second, ref_pha[i].second, 1e-3) << pha[i].first;
        // The phase is held to an absolute 0.001, the amplitude to a thousandth of its reference
        // value, so small amplitudes are checked as strictly as large ones.
        EXPECT_NEAR(amp[i].second, ref_amp[i].second, 1e-3 * std::fabs(ref_amp[i].second)) << amp[i].first;
    }
    // (18 - 2) / 0.01 + 1 = 1601. The count proves that the range test above did not skip rows it
    // should compare.
    EXPECT_EQ(compares, 1601);
}

TEST(MeldorPath, TavroFitsTheSameWithMeldorsTables)
{
    dossier_temp dossier;
    ASSERT_EQ(lancer(meldor, {"--path", feff0001, "mine"}, dossier.chemin()).statut, 0);
    json_value resultat[2];
    const std::string noms[2][2] = {{(dossier / "mine.pha").string(), (dossier / "mine.amp").string()},
                                    {fixtures + "/gaas/gaas_feff.pha", fixtures + "/gaas/gaas_feff.amp"}};
    // Pass 0 fits with meldor's tables, pass 1 with the shared ones. The second pass overwrites
    // p.inp and f.fit; only the summaries r0.json and r1.json have names of their own.
    for (int t = 0; t < 2; ++t) {
        const std::string p = "directory \nin_file " + fixtures + "/gaas/gaas_larch.exk\nphase1 " + noms[t][0] +
                              "\namplitude1 " + noms[t][1] + "\nout_file " + (dossier / "f.fit").string() +
                              "\nl123 100\nfe1 0\n";
        ecrire_fichier(dossier / "p.inp", p);
        execution r = lancer(tavro, {"p.inp", "--json", "r" + std::to_string(t) + ".json"}, dossier.chemin());
        ASSERT_EQ(r.statut, 0) << r.erreur;
        ASSERT_TRUE(parse_json(lire_fichier(dossier / ("r" + std::to_string(t) + ".json")), resultat[t]));
    }
    // The two fits are compared with each other and not with the crystal, so this test speaks for
    // the tables and not for the quality of the fit.
    for (const char* cle : {"N", "R", "sigma2", "E0"})
        EXPECT_NEAR(resultat[0]["results"]["shells"][0][cle].num, resultat[1]["results"]["shells"][0][cle].num, 1e-3)
            << cle;
}

// FEFF 8.5's own chi(k) of the same path (S02 = 1, sigma^2 = 0) is
// N / R^2 * A(k) / k * sin(2kR + phi(k)) with meldor's tables, at the k points of the path
// file (between them FEFF interpolates in its own way).
TEST(MeldorPath, Feff85TablesGiveFeffsOwnChi)
{
    const std::string dir = fixtures + "/feff85/";
    dossier_temp dossier;
    execution r = lancer(meldor, {"--path", dir + "feff0001.dat", "p1"}, dossier.chemin());
    ASSERT_EQ(r.statut, 0) << r.erreur;
    EXPECT_NE(r.sortie.find("R_eff (A):   2.4479\n"), std::string::npos) << r.sortie;
    const auto pha = table(dossier / "p1.pha"), amp = table(dossier / "p1.amp");
    ASSERT_EQ(pha.size(), 2001u);
    feff_path path;
    std::string erreur;
    ASSERT_TRUE(read_feff_path(dir + "feff0001.dat", path, erreur)) << erreur;
    EXPECT_EQ(path.k.front(), 0.0); // written "-0.000"
    int compares = 0;
    for (const std::string& l : lignes(lire_fichier(dir + "chi.dat"))) {
        double k = 0, chi = 0;
        // sscanf must fill k before the range is tested, so the order of these conditions matters.
        // The lower limit also keeps k = 0 away from the division by k below.
        if (l.empty() || l[0] == '#' || std::sscanf(l.c_str(), "%lf %lf", &k, &chi) != 2 || k < 2 || k > 18)
            continue;
        bool du_fichier = false;
        // A row of chi.dat counts only when its k is also a point of the path file, to within
        // 1e-6.
        for (double kf : path.k)
            du_fichier = du_fichier || std::fabs(kf - k) < 1e-6;
        if (!du_fichier)
            continue;
        // Row i of the tables holds k = 0.01 i, so k = 2.2 is row 220. Rounding is needed because
        // a quotient just under a whole number would be cut to the row before. With k at most 18
        // the index stays at or below 1800, inside the 2001 rows.
        const std::size_t i = static_cast<std::size_t>(std::lround(k / 0.01));
        // 4 stands for N and 2.4479 for R, the R_eff that meldor printed above.
        const double modele = 4 / (2.4479 * 2.4479) * amp[i].second / k * std::sin(2 * k * 2.4479 + pha[i].second);
        EXPECT_NEAR(modele, chi, 1e-4) << k;
        ++compares;
    }
    // Without this count the test would pass with nothing compared if the two k grids had no point
    // in common.
    EXPECT_GT(compares, 20);
}

TEST(MeldorPath, WhatIsNotAPathFileIsRefused)
{
    dossier_temp dossier;
    const std::string texte = lire_fichier(feff0001);
    // Takes out the first occurrence of the piece. The piece must be in the fixture: otherwise
    // find gives npos and erase throws std::out_of_range. The replace calls below depend on their
    // search text in the same way.
    auto sans = [&texte](const std::string& morceau) {
        std::string t = texte;
        t.erase(t.find(morceau), morceau.size());
        return t;
    };
    // Each file below gets a single defect, so that the message expected for it can be traced to
    // that defect.
    ecrire_fichier(dossier / "no_lambda.dat", sans("   lambda"));
    ecrire_fichier(dossier / "no_reff.dat", sans("nleg, deg, reff, rnrmav(bohr), edge"));
    std::string mauvais = texte;
    mauvais.replace(mauvais.find(" 0.200 "), 7, " 0.2x0 ");
    ecrire_fichier(dossier / "bad_point.dat", mauvais);
    std::string recule = texte;
    // 0.400 becomes 0.100, which lies below the 0.200 of the row before.
    recule.replace(recule.find(" 0.400 "), 7, " 0.100 ");
    ecrire_fichier(dossier / "backwards.dat", recule);
    // The cut falls just before k = 0.600 and leaves 0, 0.2 and 0.4: three points, one fewer than
    // the spline of a path needs.
    ecrire_fichier(dossier / "short.dat", texte.substr(0, texte.find(" 0.600 ")));
    std::string enorme = texte;
    // 6.5704E+99 is a good double but far above the largest float, about 3.4e38. The reader can
    // take it, and the refusal has to come when the tables are made.
    enorme.replace(enorme.find("6.5704E-02"), 10, "6.5704E+99");
    ecrire_fichier(dossier / "huge.dat", enorme);
    // The tables run from 0 to the last k: a last k far away, or all k below 0.
    std::string loin = texte;
    // 1e+20 is a valid number and still above the k before it, so only the upper limit of 100 can
    // refuse it.
    loin.replace(loin.find(" 20.000 "), 8, " 1e+20 ");
    ecrire_fichier(dossier / "far.dat", loin);
    // R_eff beyond any path, or below 0: tables of zeros or infinities, refused.
    for (const auto& [nom, reff] : {std::pair<const char*, const char*>{"reff_huge.dat", " 1e39 "}, {"reff_negative.dat", " -2.4479 "}, {"reff_zero.dat", " 0 "}}) {
        // Each pass starts from the untouched text, so the values of R_eff do not pile up in one
        // file.
        std::string t = texte;
        t.replace(t.find(" 2.4479 "), 8, reff);
        ecrire_fichier(dossier / nom, t);
    }
    // The atoms' label "x y z pot at#" missing: not the header FEFF writes.
    ecrire_fichier(dossier / "no_atoms.dat", sans("   pot at#"));
    // Keeps everything up to the first point, found by its k and the start of its next value.
    const std::string entete = texte.substr(0, texte.find("  0.000  6.1002"));
    std::string negatif = entete;
    // Four rows satisfy the minimum number of points and k rises from -4 to -1, so what is left to
    // refuse is the last k, which is not above 0.
    for (const char* k : {"-4", "-3", "-2", "-1"})
        negatif += std::string("  ") + k + "  6.1E+00  1.0E-01 -5.4E+00  1.0E+00  1.0E+01  1.7E+00\n";
    ecrire_fichier(dossier / "negative.dat", negatif);
    struct cas {
        // args is the command line; erreur is a piece that must occur somewhere in the error
        // output, not the whole message.
        std::vector<std::string> args;
        std::string erreur;
    };
    // Bare file names are looked up in the temporary directory, where meldor is run. The last
    // three cases concern the command line and the output path instead of the contents of a file.
    const cas liste[] = {
        {{"--path", fixtures + "/gaas/chi.dat", "out"}, "is not a FEFF path file (it has no line \"nleg, deg, reff, ...\" and no column header"},
        {{"--path", "no_lambda.dat", "out"}, "no_lambda.dat is not a FEFF path file (its column header has no \"lambda\" column)"},
        {{"--path", "no_reff.dat", "out"}, "no_reff.dat is not a FEFF path file (it has no line \"nleg, deg, reff, ...\")"},
        {{"--path", "bad_point.dat", "out"}, "bad_point.dat, line 15: not a point of 6 numbers"},
        {{"--path", "backwards.dat", "out"}, "backwards.dat, line 16: k is not above"},
        {{"--path", "short.dat", "out"}, "holds 3 k point(s); a path needs at least four"},
        {{"--path", "missing.dat", "out"}, "cannot read missing.dat"},
        {{"--path", "huge.dat", "out"}, "huge.dat: the phase or amplitude at k = 0.00 lies beyond the range of a float"},
        {{"--path", "far.dat", "out"}, "far.dat: the last k is 1e+20; it must be above 0 and at most 100 A^-1"},
        {{"--path", "negative.dat", "out"}, "negative.dat: the last k is -1; it must be above 0 and at most 100 A^-1"},
        {{"--path", "reff_huge.dat", "out"}, "reff_huge.dat, line 9: R_eff is 1e+39 A; it must be above 0 and at most 100 A"},
        {{"--path", "reff_negative.dat", "out"}, "reff_negative.dat, line 9: R_eff is -2.4479 A; it must be above 0"},
        {{"--path", "reff_zero.dat", "out"}, "reff_zero.dat, line 9: R_eff is 0 A"},
        {{"--path", "no_atoms.dat", "out"}, "no_atoms.dat, line 13: the column header comes without a line \"x y z pot at#\""},
        {{"--path", "."}, "meldor: --path takes the path file and one NAME for NAME.pha and NAME.amp\nusage: meldor"},
        {{"--path", feff0001, "out", "extra"}, "meldor: --path takes the path file and one NAME"},
        {{"--path", feff0001, "no_such_dir/out"}, "cannot write no_such_dir/out.pha: No such file or directory"},
    };
    for (const cas& c : liste) {
        execution r = lancer(meldor, c.args, dossier.chemin());
        // args[1] labels a failure, so each case needs at least two arguments; the shortest one
        // has exactly two.
        EXPECT_EQ(r.statut, 2) << c.args[1];
        EXPECT_NE(r.erreur.find(c.erreur), std::string::npos) << r.erreur;
        // The cases share one directory and the name out, so a table written by one refused run
        // would also make the later cases fail.
        EXPECT_FALSE(std::filesystem::exists(dossier / "out.pha"));
        EXPECT_FALSE(std::filesystem::exists(dossier / "out.amp"));
    }
}

} // namespace
