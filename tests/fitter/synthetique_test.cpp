// tavro judged on spectra whose answer is known: NiO by FEFF 8.5 (tests/fixtures/feff85_nio;
// rock salt, a = 4.177 A: 6 O at 2.0885 A, 12 Ni at 2.9536 A, S02 0.8 and SIG2 0.005 in
// feff.inp), made into raw transmission spectra by synthetique.h, taken by ornik through the
// edge and the pre- and after-edge backgrounds (and for the k-space fit the transform and
// the inverse transform of the first two shells), then fitted by tavro with the phase and
// amplitude of FEFF's paths (meldor). The truth: R1 = 2.0885 A, N1 = 6 x 0.8 = 4.8.
#include "json_lecture.h"
#include "lancer.h"
#include "synthetique.h"

#include "../support/ornik_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numeric>

namespace {

namespace fs = std::filesystem;
const fs::path feff = fs::path(FIXTURE_DIR) / "feff85_nio";
constexpr double r1_vrai = 2.0885, n1_vrai = 6 * 0.8;

std::string sauver(const std::string& nom) { return "key Enter\nline " + nom + "\n"; }

// From the title: nio.dat read as E, I0, I (absorption ln(I0 / I)); the edge at 8333 eV;
// pre-edge -150 .. -30 eV degree 1, after-edge 30 .. 960 eV degree 3, chi saved as
// nio_chi.eex; the k^2 Hanning 3 4 12 13 transform; the inverse transform of the first two
// shells between the limits given, saved as nio.ti2.
std::string chaine(const std::string& limites)
{
    return "key Space\nline 2\nline 1\nline 5\nline ./\nline nio\nkey Esc\nline 3\n"
           "line 9\nkey F8\nline 8333\nkey F9\nkey F10\n"
           "line 11\nkey F8\nline 1\nline -150\nline -30\nline 3\nline 30\nline 960\nkey F9\nkey F4\nkey F7\n" +
           sauver("nio_chi") + "key F10\n" +
           "line 13\nkey F8\nline 2\nline 3\nline 4\nline 12\nline 13\nkey F9\nkey F4\nkey F10\n"
           "line 14\nkey F8\n" + limites + "key F9\nkey F4\nkey F7\n" + sauver("nio") +
           "key F10\nline 0\nline 0\nline y\n";
}
// The limits of the inverse transform, in the order tried: the screen refuses limits that
// do not stand on a rising and a falling flank of the modulus, which the noise moves, and
// the user then moves them.
const char* const limites_tfi[] = {"line 1.25\nline 1.35\nline 2.9\nline 3.1\n",
                                   "line 1.45\nline 1.55\nline 2.85\nline 2.95\n",
                                   "line 1.5\nline 1.6\nline 2.8\nline 2.9\n"};

// The two-shell fit (N, R, sigma^2, E0 of each shell free; the mean free path is in FEFF's
// amplitude) of in_file, with the space's keys.
std::string parametres(const std::string& in_file, const std::string& espace)
{
    return "directory ./\nin_file " + in_file +
           "\nphase1 nio1.pha\namplitude1 nio1.amp\nphase2 nio2.pha\namplitude2 nio2.amp\n"
           "out_file fit.fit\nshells 2\nl123 1000000\nfl123 1\n"
           "n1 5\nd1 2.1\ns1 0.004\ne1 0\nfe1 0\nn2 10\nd2 2.95\ns2 0.006\ne2 0\n"
           "fn2 0\nfd2 0\nfs2 0\nfe2 0\nkmin 4\nkmax 12\nkweight 2\n" + espace;
}
const std::string espace_r = "space r\nrmin 1\nrmax 3\n";

struct ajustement {
    bool fait = false;
    double r1 = 0, n1 = 0, s1 = 0, u_r1 = 0, u_n1 = 0, idp = 0;
};

ajustement tavro(const fs::path& dir, const std::string& nom, const std::string& texte)
{
    ecrire_fichier(dir / (nom + ".inp"), texte);
    const execution e = lancer(TAVRO_BIN, {nom + ".inp", "--json", nom + ".json"}, dir);
    EXPECT_EQ(e.statut, 0) << e.sortie << e.erreur;
    json_value j;
    ajustement a;
    if (e.statut != 0 || !parse_json(lire_fichier(dir / (nom + ".json")), j))
        return a;
    const json_value& s = j["results"]["shells"][0];
    const json_value& u = j["results"]["uncertainties"][0];
    a = {true, s["R"].num, s["N"].num, s["sigma2"].num, u["R"].num, u["N"].num,
         j["results"]["independent_points"].num};
    return a;
}

// One spectrum through ornik, then tavro in R space (on nio_chi.eex) and in k space (on
// nio.ti2); each try of the inverse transform's limits in a start directory of its own.
struct essai {
    ajustement r, k;
};
essai un_spectre(const std::string& nom, bool bruit, unsigned seed)
{
    const std::vector<ligne_spectre> spectre =
        spectre_synthetique((feff / "chi.dat").string(), 1e5, bruit, seed);
    std::vector<ornik_test::ornik_run> runs;  // each keeps its directory while it lives
    std::string start;
    for (const char* l : limites_tfi) {
        start = ornik_test::run_dir(nom + "_" + std::to_string(runs.size()));
        ecrire_spectre(start + "nio.dat", spectre);
        for (int p : {1, 2}) {
            const std::string src = (feff / ("feff000" + std::to_string(p) + ".dat")).string();
            const execution m = lancer(MELDOR_BIN, {"--path", src, "nio" + std::to_string(p)}, start);
            EXPECT_EQ(m.statut, 0) << m.erreur;
        }
        runs.push_back(ornik_test::run_in(start, chaine(l)));
        EXPECT_EQ(runs.back().status, 0) << runs.back().err;
        if (fs::exists(start + "nio.ti2"))
            break;
    }
    EXPECT_TRUE(fs::exists(start + "nio_chi.eex") && fs::exists(start + "nio.ti2")) << nom;
    essai e;
    e.r = tavro(start, "r", parametres("nio_chi.eex", espace_r));
    e.k = tavro(start, "k", parametres("nio.ti2", ""));
    return e;
}

double moyenne(const std::vector<double>& v) { return std::accumulate(v.begin(), v.end(), 0.0) / v.size(); }
double ecart_type(const std::vector<double>& v)
{
    const double m = moyenne(v);
    double s = 0;
    for (double x : v)
        s += (x - m) * (x - m);
    return std::sqrt(s / (v.size() - 1));
}

TEST(SyntheticNiO, NoiseFreeFirstShellInRSpace)
{
    const essai e = un_spectre("nio_net", false, 0);
    ASSERT_TRUE(e.r.fait && e.k.fait);
    std::printf("noise-free: R space R1 %.4f N1 %.3f s2 %.5f (idp %.2f); k space R1 %.4f N1 %.3f\n", e.r.r1, e.r.n1,
                e.r.s1, e.r.idp, e.k.r1, e.k.n1);
    EXPECT_NEAR(e.r.r1, r1_vrai, 0.008);
}

TEST(SyntheticNiO, TwentyNoiseDrawsAndTheirStatedUncertainties)
{
    std::vector<double> rr, nr, urr, unr, rk, nk, urk, unk;
    for (unsigned seed = 1; seed <= 20; ++seed) {
        const essai e = un_spectre("nio_" + std::to_string(seed), true, seed);
        ASSERT_TRUE(e.r.fait && e.k.fait) << "seed " << seed;
        rr.push_back(e.r.r1), nr.push_back(e.r.n1), urr.push_back(e.r.u_r1), unr.push_back(e.r.u_n1);
        rk.push_back(e.k.r1), nk.push_back(e.k.n1), urk.push_back(e.k.u_r1), unk.push_back(e.k.u_n1);
    }
    std::printf("R space: mean R1 %.4f (truth %.4f), spread %.4f, mean stated %.4f (ratio %.2f); "
                "N1 mean %.3f spread %.3f stated %.3f (ratio %.2f)\n",
                moyenne(rr), r1_vrai, ecart_type(rr), moyenne(urr), moyenne(urr) / ecart_type(rr), moyenne(nr),
                ecart_type(nr), moyenne(unr), moyenne(unr) / ecart_type(nr));
    std::printf("k space: mean R1 %.4f, spread %.4f, mean stated %.4f (ratio %.2f); "
                "N1 mean %.3f spread %.3f stated %.3f (ratio %.2f)\n",
                moyenne(rk), ecart_type(rk), moyenne(urk), moyenne(urk) / ecart_type(rk), moyenne(nk), ecart_type(nk),
                moyenne(unk), moyenne(unk) / ecart_type(nk));
    EXPECT_NEAR(moyenne(rr), r1_vrai, 0.015);
    // The stated uncertainties of the fit in R space hold: between half and twice the spread.
    // (Those of the k-space fit of the filtered signal are printed above; see
    // docs/guide-batch.md for what they came to.)
    for (const auto& [dit, vu] : {std::pair{moyenne(urr), ecart_type(rr)}, {moyenne(unr), ecart_type(nr)}}) {
        EXPECT_GT(dit, 0.5 * vu);
        EXPECT_LT(dit, 2 * vu);
    }
}

// FEFF's chi(k) sampled every 0.05 A^-1 from k = 1.981 and from 2.009: the transform's grid
// of multiples of its step makes both the same signal, and the same distance.
TEST(SyntheticNiO, TheSameSignalFromTwoFirstAbscissaeFitsToTheSameDistance)
{
    std::vector<double> k, chi;
    ASSERT_TRUE(lire_chi_feff((feff / "chi.dat").string(), k, chi));
    dossier_temp d;
    for (const char* nom : {"nio1", "nio2"}) {
        const std::string src = (feff / (std::string("feff000") + nom[3] + ".dat")).string();
        ASSERT_EQ(lancer(MELDOR_BIN, {"--path", src, nom}, d.chemin()).statut, 0);
    }
    std::vector<double> r1;
    for (double k0 : {1.981, 2.009}) {
        std::string texte;
        char ligne[64];
        for (double kk = k0; kk < 18; kk += 0.05) {
            std::snprintf(ligne, sizeof ligne, "%.4f  %.7f\n", kk, chi_interpole(k, chi, kk));
            texte += ligne;
        }
        ecrire_fichier(d / "chi.exk", texte);
        const ajustement a = tavro(d.chemin(), "r" + std::to_string(r1.size()), parametres("chi.exk", espace_r));
        ASSERT_TRUE(a.fait);
        r1.push_back(a.r1);
    }
    std::printf("first abscissa 1.981: R1 %.5f; 2.009: R1 %.5f\n", r1[0], r1[1]);
    EXPECT_NEAR(r1[0], r1[1], 0.0005);
}

} // namespace
