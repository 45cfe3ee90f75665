// fit_calc.cpp - the fit run of the EXAFS formula over calcul and the checks before it.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/workspace.h"
#include "numeric/exafs.h"
#include "numeric/exafs_ornik.h"
#include "numeric/mrq.h"
#include "numeric/nr.h"
#include "treatments/fit.h"

int max_iter = 0;
int skip_trace = 0;
float xi = 0, xf = 0;

namespace {

// Standard deviation of every fit point.
constexpr float sigma_point = 0.0001f;
// A run stops after this many stalled iterations.
constexpr int stalled_max = 25;

// Number of parameters of the shells 0..nc whose flag is 0.
int free_count() {
  int m = 0;
  for (int j = 0; j < 5 * (nc + 1); j++)
    if (fixpar[j] == 0) m++;
  return m;
}

// k' of shell s at k, as the formula shifts it.
float kprime(const exafs_model& m, int s, float k, const float* a) {
  return couche_exafs(m, s, k, a).kp;
}

// Whether table t holds every k' in [lo, hi].
bool covers(const done& t, float lo, float hi) {
  const int n = t.nnpt();
  if (n < 1 || t.dimen() < 2 || !t.holds_values()) return false;
  return t.data(0, 0) <= lo && hi <= t.data(0, n - 1);
}

// The message of a table of kind (1 phase, 0 amplitude) number n that misses [lo, hi].
fit_verdict table_missing(bool is_phase, int n, const fichier& t, float lo, float hi) {
  fit_verdict v;
  v.refus = fit_refus::table;
  v.ligne1 = std::string(is_phase ? "Phase" : "Amplitude") + " file " + std::to_string(n) + " (" +
             t.nomf() + ") does not cover";
  v.ligne2 = "k' from " + ftoc(lo, 2) + " to " + ftoc(hi, 2);
  return v;
}

// The shells 0..nc checked over k from k1 to k2 (k' at both ends): k' above 0 and within
// the shell's phase and amplitude tables.
fit_verdict check_tables(const float* a, float k1, float k2) {
  const exafs_model& m = exafs_ornik();
  for (int s = 0; s <= nc; s++) {
    const float p1 = kprime(m, s, k1, a), p2 = kprime(m, s, k2, a);
    const float lo = std::min(p1, p2), hi = std::max(p1, p2);
    if (lo <= 0.0f) {  // the formula divides by k'
      fit_verdict v;
      v.refus = fit_refus::table;
      v.ligne1 = "Shell " + std::to_string(s + 1) + ": the formula needs k' > 0";
      v.ligne2 = "k' from " + ftoc(lo, 2) + " to " + ftoc(hi, 2);
      return v;
    }
    const int np = (phase[s] >= 1 && phase[s] <= 4) ? phase[s] : 1;
    const int na = (amplitude[s] >= 1 && amplitude[s] <= 4) ? amplitude[s] : 1;
    if (!covers(ph[np - 1], lo, hi)) return table_missing(true, np, ph[np - 1], lo, hi);
    if (!covers(am[na - 1], lo, hi)) return table_missing(false, na, am[na - 1], lo, hi);
  }
  return {};
}

// mrqmin keeps its work vectors from a singular step until its next initialisation. A fit
// of one point and one parameter, y = a x, initialised and closed at once, releases them, so
// that an abandoned run leaves nothing behind.
void liberer_mrqmin() {
  float x[2] = {0, 1}, y[2] = {0, 1}, sig[2] = {0, 1}, a[2] = {0, 1};
  int lista[2] = {0, 1};
  float** covar = matrix(1, 1, 1, 1);
  float** alpha = matrix(1, 1, 1, 1);
  float chi = 0, alamda = -1;
  auto droite = [](float xx, float aa[], float* ymod, float dyda[], int) {
    *ymod = aa[1] * xx;
    dyda[1] = xx;
  };
  if (mrqmin(x, y, sig, 1, a, 1, lista, 1, covar, alpha, &chi, droite, &alamda) == nr_status::ok) {
    alamda = 0;
    mrqmin(x, y, sig, 1, a, 1, lista, 1, covar, alpha, &chi, droite, &alamda);
  }
  free_matrix(alpha, 1, 1, 1, 1);
  free_matrix(covar, 1, 1, 1, 1);
}

}  // namespace

int fit_boucle(int max_iter_run, int skip, const std::function<bool(float& alamda)>& pas,
               const std::function<float()>& chi2, const std::function<void(int count)>& trace) {
  float alamda = -1.0f;
  if (!pas(alamda)) return -1;
  int count = 1;
  if (skip > 0 && count % skip == 0) trace(count);
  int stalled = 0;
  while (stalled < stalled_max && count < max_iter_run - 1) {
    const float kept = chi2();
    if (!pas(alamda)) return -1;
    count++;
    if (skip > 0 && count % skip == 0) trace(count);
    const float now = chi2();
    if (now > kept)
      stalled = 0;
    else if (std::fabs(now - kept) < 0.001f)
      stalled++;
  }
  alamda = 0.0f;
  if (!pas(alamda)) return -1;
  count++;
  trace(count);
  return count;
}

fit_plage fit_points(const fichier& f, float x1, float x2) {
  fit_plage p;
  const int n = f.nnpt();
  if (n < 1) return p;
  const int ixi = position(x1, f, 0);
  const int ixf = position(x2, f, 0);
  p.ixi = ixi;
  p.ndata = ixf - ixi - 2;
  return p;
}

fit_verdict fit_verifier(const float* a, bool run, float kmin, float kmax) {
  fit_verdict v;
  if (!run) {
    // The grid of the model curve: multiples of 0.03 from (int)(kmin / 0.03), as the
    // simulation forms it; a spectrum whose k lies beyond any grid of ints has none.
    const float h = 0.03f;
    int g = 0, n = 1;
    if (!grille_simulation(kmin, kmax, g, n)) {
      v.refus = fit_refus::table;
      v.ligne1 = "The k range of this spectrum is too wide";
      v.ligne2 = "for the grid of the simulation";
      return v;
    }
    return check_tables(a, static_cast<float>(g) * h, static_cast<float>(g + n - 1) * h);
  }
  const int mfit = free_count();
  if (mfit == 0 || max_iter < 3 || skip_trace <= 0) {
    v.refus = mfit == 0 ? fit_refus::parametres : fit_refus::reglages;
    return v;
  }
  const fit_plage p = fit_points(calcul, xi, xf);
  if (p.ndata < mfit) {
    v.refus = fit_refus::trop_peu;
    v.ligne1 = "The fit limits hold " + std::to_string(std::max(p.ndata, 0)) + " points";
    v.ligne2 = "for " + std::to_string(mfit) + " free parameters";
    return v;
  }
  return check_tables(a, calcul.data(0, p.ixi), calcul.data(0, p.ixi + p.ndata - 1));
}

int fit_fit(float* a_fit, float* chisq, const fit_progres& progres, int* appels) {
  const fit_plage p = fit_points(calcul, xi, xf);
  const int ndata = std::max(p.ndata, 0);
  const int ma = 5 * (nc + 1);
  // 1-based copies of the fit points, of the parameters and of the list of the free ones.
  std::vector<float> x(ndata + 1), y(ndata + 1), sig(ndata + 1, sigma_point);
  for (int i = 0; i < ndata; i++) {
    x[i + 1] = calcul.data(0, p.ixi + i);
    y[i + 1] = calcul.data(1, p.ixi + i);
  }
  std::vector<float> a(ma + 1);
  for (int j = 0; j < ma; j++) a[j + 1] = a_fit[j];
  std::vector<int> lista(ma + 1);
  int mfit = 0;
  for (int j = 1; j <= ma; j++)
    if (fixpar[j - 1] == 0) lista[++mfit] = j;
  float** covar = matrix(1, ma, 1, ma);
  float** alpha = matrix(1, ma, 1, ma);
  exafs_ornik();

  float chi = 0.0f;
  auto pas = [&](float& alamda) {
    return mrqmin(x.data(), y.data(), sig.data(), ndata, a.data(), ma, lista.data(), mfit, covar,
                  alpha, &chi, fder_exafs, &alamda) == nr_status::ok;
  };
  auto trace = [&](int count) {
    if (progres) progres(a.data() + 1, "Iteration: " + std::to_string(count));
  };
  const int calls = fit_boucle(max_iter, skip_trace, pas, [&] { return chi; }, trace);
  if (calls < 0) liberer_mrqmin();
  free_matrix(alpha, 1, ma, 1, ma);
  free_matrix(covar, 1, ma, 1, ma);
  for (int j = 0; j < ma; j++) a_fit[j] = a[j + 1];
  if (appels) *appels = calls < 0 ? 0 : calls;
  if (calls < 0) return 0;
  *chisq = ndata > 0 ? chi / static_cast<float>(ndata) : chi;
  return 1;
}

std::vector<std::string> fit_items_couche(const float* a, int s, const std::string& phase_ligne,
                                          const std::string& amplitude_ligne) {
  const float* p = a + 5 * s;
  return {"N of neighbors:", ftoc(p[0], 6), "Distance      :", ftoc(p[1], 6),
          "Debye-Waller  :", ftoc(p[2], 6), "Mean free path:", ftoc(p[3], 6),
          "E0 shift      :", ftoc(p[4], 6), "Phase         :", phase_ligne,
          "Amplitude     :", amplitude_ligne};
}
