/*
 * Lets a least-squares fit of k-space data run on rows of their Fourier transform. The data are
 * put on the transform's k grid, then preparation builds the transform plan, picks the rows
 * between the R limits and lays out x, y and sigma counted from 1. The model function then answers
 * one residual at a time from a cache of the transformed model and derivatives, refilled when the
 * parameters change. Regridding must come before preparation, and preparation before the first
 * model call, because the data pointer and the cache are shared by the whole file.
 */
#include "fitter/espace_r.h"

#include "numeric/exafs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// The data modele_r fits, and its transforms at the last parameters it was asked for.
const donnees_r* donnees = nullptr;
struct cache_r {
    std::vector<float> a;               // the parameters a[1..ma] of the values below
    std::vector<float> f;               // the model's residual values, 0-based
    std::vector<std::vector<float>> d;  // d[j - 1][i]: d f_i / d a_j
} cache;

// The values of the signal y at the fitted rows of its transform: real parts, then
// imaginary parts, into out[0 .. 2 rows - 1]; false when a value is not finite.
bool aux_lignes(const donnees_r& d, const std::vector<float>& y, std::vector<float>& out)
{
    // With rows {10, 11, 12}, out gets six values: real parts at 0 to 2, imaginary parts at 3 to
    // 5. It is filled even when false is returned.
    std::vector<float> re, im;
    const bool fini = applique_tf(d.plan, y.data(), re, im) == refus_tf::aucun;
    const std::size_t n = d.lignes.size();
    out.resize(2 * n);
    for (std::size_t i = 0; i < n; ++i) {
        out[i] = re[static_cast<std::size_t>(d.lignes[i])];
        out[n + i] = im[static_cast<std::size_t>(d.lignes[i])];
    }
    return fini;
}

// Refills the cache for a[1..ma]. The transform is linear, so transforming the k-space derivative
// of a parameter gives the derivative of the residuals.
void calculer(float a[], int ma)
{
    const donnees_r& d = *donnees;
    const std::size_t npt = d.k.size();
    std::vector<float> y(npt, 0.0f);
    std::vector<std::vector<float>> dy(static_cast<std::size_t>(ma), std::vector<float>(npt, 0.0f));
    std::vector<float> dyda(static_cast<std::size_t>(ma) + 1);
    // Points outside i1..i4 keep the value 0, while the arrays keep the full grid length so that p
    // indexes them directly.
    for (int p = d.plan.i1; p <= d.plan.i4; ++p) {
        float v = 0;
        fder_exafs(d.k[static_cast<std::size_t>(p)], a, &v, dyda.data(), ma);
        y[static_cast<std::size_t>(p)] = v;
        for (int j = 1; j <= ma; ++j)
            dy[static_cast<std::size_t>(j - 1)][static_cast<std::size_t>(p)] = dyda[static_cast<std::size_t>(j)];
    }
    // A value that is not finite stays so in the transform: the fit's chi-square then says it.
    aux_lignes(d, y, cache.f);
    cache.d.resize(static_cast<std::size_t>(ma));
    for (int j = 1; j <= ma; ++j) {
        std::vector<float>& dj = cache.d[static_cast<std::size_t>(j - 1)];
        // A fixed parameter needs no transform; its column is zeros so that modele_r can still
        // read ma columns.
        if (fixpar[j - 1] != 0)
            dj.assign(cache.f.size(), 0.0f);
        else
            aux_lignes(d, dy[static_cast<std::size_t>(j - 1)], dj);
    }
    cache.a.assign(a + 1, a + ma + 1);
}

} // namespace

bool regriller_r(const done& experimental, bool energie, const std::string& nom, donnees_r& d)
{
    const int kept = regrille_k(experimental.col(0), experimental.col(1), experimental.nnpt(), pas_tf, energie,
                                d.k, d.chi);
    if (kept > 0)
        return true;
    if (kept < 0)
        std::fprintf(stderr, "tavro: the k range of %s spans more than %.0f steps of the transform grid\n",
                     nom.c_str(), grille_tf_max);
    else
        std::fprintf(stderr, "tavro: %s holds too few points on the transform grid of %.2f A-1\n", nom.c_str(),
                     pas_tf);
    return false;
}

bool preparer_espace_r(donnees_r& d, const fit_space& e, int kweight, float k_lo, float k_hi)
{
    const int kept = static_cast<int>(d.k.size());
    const fenetre_tf& w = e.window;
    // front() and back() need a grid that is not empty, which a successful regriller_r gives. A
    // window beyond these bounds is refused, not clipped.
    const float bas = std::max(k_lo, d.k.front()), haut = std::min(k_hi, d.k.back());
    if (w.x1 < bas || w.x4 > haut) {
        std::fprintf(stderr,
                     "tavro: the window %g to %g reaches beyond the k range %g to %g that the data and the phase "
                     "and amplitude tables share\n",
                     w.x1, w.x4, bas, haut);
        return false;
    }
    const refus_tf r = prepare_tf(d.k.data(), kept, w, pas_tf, kweight, d.plan);
    if (r != refus_tf::aucun) {
        std::fprintf(stderr, "tavro: the window %g %g %g %g cannot be used: %s\n", w.x1, w.x2, w.x3, w.x4,
                     r == refus_tf::largeur ? "a flank holds no point of the grid" : "the transform refuses it");
        return false;
    }
    d.lignes.clear();
    const double dr = pas_r(pas_tf);
    for (int m = 0; m < lignes_tf; ++m) {
        const float rm = static_cast<float>(m * dr);
        if (rm >= e.rmin && rm <= e.rmax)
            d.lignes.push_back(m);
    }
    if (d.lignes.empty()) {
        std::fprintf(stderr, "tavro: no row of the transform lies between R = %g and %g A\n", e.rmin, e.rmax);
        return false;
    }
    std::vector<float> valeurs;
    if (!aux_lignes(d, d.chi, valeurs)) {
        std::fprintf(stderr, "tavro: the transform of the data is not finite\n");
        return false;
    }
    const int n = d.points();
    d.x.assign(static_cast<std::size_t>(n) + 1, 0.0f);
    d.y.assign(static_cast<std::size_t>(n) + 1, 0.0f);
    double somme = 0;
    // poids and kn are counted from i1, hence p - i1.
    for (int p = d.plan.i1; p <= d.plan.i4; ++p) {
        const double f = static_cast<double>(d.plan.poids[static_cast<std::size_t>(p - d.plan.i1)]) *
                         d.plan.kn[static_cast<std::size_t>(p - d.plan.i1)];
        somme += f * f;
    }
    // Every residual gets the same sigma: a sum of 8 gives 0.001 * sqrt(4) = 0.002.
    d.sig.assign(static_cast<std::size_t>(n) + 1, static_cast<float>(0.001 * std::sqrt(somme / 2)));
    for (int i = 1; i <= n; ++i) {
        d.x[static_cast<std::size_t>(i)] = static_cast<float>(i);
        d.y[static_cast<std::size_t>(i)] = valeurs[static_cast<std::size_t>(i - 1)];
    }
    // modele_r reads d through this pointer, so d must outlive the fit. The cache is emptied
    // because equal starting parameters would otherwise return the values of earlier data.
    donnees = &d;
    cache = cache_r{};
    return true;
}

void modele_r(float x, float a[], float* y, float dyda[], int ma)
{
    // The comparison is exact, so calls for successive points with unchanged parameters share one
    // calculation.
    if (cache.a.size() != static_cast<std::size_t>(ma) || !std::equal(cache.a.begin(), cache.a.end(), a + 1))
        calculer(a, ma);
    // x is the residual's number from 1, as preparer_espace_r stored it: 1 reads index 0.
    const std::size_t i = static_cast<std::size_t>(x) - 1;
    *y = cache.f[i];
    for (int j = 1; j <= ma; ++j)
        dyda[j] = cache.d[static_cast<std::size_t>(j - 1)][i];
}
