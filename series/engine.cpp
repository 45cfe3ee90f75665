// engine.cpp - one spectrum of a series: read as ornik reads it, the recipe replayed through
// the computations the treatment screens call, then fitted as tavro fits.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/hostfs.h"
#include "core/workspace.h"
#include "fitter/json.h"
#include "fitter/parametres.h"
#include "fitter/tavro.h"
#include "fourier/filtre.h"
#include "fourier/tf.h"
#include "fourier/tfi.h"
#include "numeric/exafs_tavro.h"
#include "series/series.h"
#include "treatments/background.h"
#include "treatments/deglitch.h"
#include "treatments/edge.h"
#include "treatments/limit.h"
#include "treatments/normalisation.h"
#include "treatments/operation1.h"
#include "treatments/protocol.h"
#include "treatments/smoothing.h"
#include "treatments/spline.h"
#include "treatments/straighten.h"

namespace {

// The fit's settings read once from the parameter file (the tables are in pha and amp).
fit_setup fit_settings;

// A step that stops the spectrum: its message.
struct refus {
  std::string why;
};

// The ordinate of f at abscissa x as a screen's cursor takes it: the first point at or
// beyond x, the last one for a position beyond the table.
float ordonnee(const fichier& f, float x) {
  return f.data(1, std::min(position(x, f, 0), f.nnpt() - 1));
}

// A typed abscissa taken within calcul's range as the screens take it; refused further out.
float abscisse(float x, const char* what) {
  if (!prendre_abscisse(calcul, x)) {
    char t[160];
    std::snprintf(t, sizeof t, "%s %.2f lies outside the spectrum (%.2f to %.2f)", what, x,
                  calcul.nnpt() > 0 ? calcul.mini(0) : 0.0f,
                  calcul.nnpt() > 0 ? calcul.maxi(0) : 0.0f);
    throw refus{t};
  }
  return x;
}

// A start and an end as the screens read them before they execute: both taken within the
// range, equal ones refused, put in increasing order.
void debut_fin(float& s, float& f) {
  if (s == f) throw refus{"the start and the end are equal"};
  s = abscisse(s, "the start");
  f = abscisse(f, "the end");
  if (s > f) std::swap(s, f);
}

// The result in tampon accepted as the screen accepts it (no state set aside: a series has
// no restore), with the block the screen writes.
void accepter(const std::string& titre, const std::vector<std::string>& items) {
  accepter_resultat(nullptr, "", titre, items);
}

std::string f2(float v) { return ftoc(v, 2); }

// The edge of the spectrum in calcul: its derivative maximum, as shown in the edge field
// with two decimals and read back from there.
float edge_from_derivative() {
  fichier d;
  copiderive(d, calcul);
  if (d.nnpt() < 2) throw refus{"too few points for a derivative"};
  int best = 0;
  for (int i = 1; i < d.nnpt(); ++i)
    if (d.data(1, i) > d.data(1, best)) best = i;
  char t[64];
  std::snprintf(t, sizeof t, "%.2f", static_cast<double>(d.data(0, best)));
  return std::strtof(t, nullptr);
}

// One recipe step on calcul.
void replay(const recipe_step& s, const series_config& c, series_result& r) {
  const std::vector<float>& v = s.values;
  switch (s.kind) {
    case recipe_kind::limitation: {
      float a = v[0], b = v[1];
      debut_fin(a, b);
      limiter(calcul, a, b);
      accepter(s.title, {"START:", f2(a), "END:", f2(b)});
      return;
    }
    case recipe_kind::deglitch: {
      float a = v[0], b = v[1];
      debut_fin(a, b);
      deglitch(a, b);
      accepter(s.title, {"START:", f2(a), "END:", f2(b)});
      return;
    }
    case recipe_kind::smoothing: {
      const int ordre = static_cast<int>(v[0]), passes = static_cast<int>(v[1]);
      float a = v[2], b = v[3];
      debut_fin(a, b);
      if (!lissage(ordre, passes, a, b)) throw refus{"fewer than two points in the zone"};
      accepter(s.title, {"Order", f2(static_cast<float>(ordre)), "N of times",
                         f2(static_cast<float>(passes)), "Start", f2(a), "End", f2(b)});
      return;
    }
    case recipe_kind::edge: {
      float e0 = c.edge == edge_choice::derivative ? edge_from_derivative() : v[0];
      e0 = abscisse(e0, "the edge");
      r.edge = e0;
      r.has_edge = true;
      decaler(calcul, e0);
      calcul.ad_inf("EDGE POSITION", 1, "Position", f2(e0));
      return;
    }
    case recipe_kind::normalisation: {
      float a = v[0], b = v[1];
      debut_fin(a, b);
      switch (normalisation(a, b)) {
        case normalisation_refus::aucun: break;
        case normalisation_refus::abscisses_egales: throw refus{"two equal abscissas"};
        case normalisation_refus::valeurs_egales: throw refus{"the two reference values are equal"};
        case normalisation_refus::non_fini: throw refus{"a value is not finite"};
      }
      const float pas = ordonnee(calcul, b) - ordonnee(calcul, a);
      accepter(s.title, {"Start:", f2(a), "End:", f2(b), "Step:", ftoc(pas, 6)});
      return;
    }
    case recipe_kind::straighten: {
      float a = v[0], b = v[1];
      if (a == b) throw refus{"the start and the end are equal"};
      a = abscisse(a, "the start");
      b = abscisse(b, "the end");
      // Every coefficient fitted (a history does not record coefficients held), the curve
      // kept at the ordinate of the start cursor.
      float coef[4] = {0, 0, 0, 0};
      const int libres[4] = {0, 0, 0, 0};
      if (!redres(a, b, ordonnee(calcul, a), coef, libres))
        throw refus{"fewer points than free coefficients"};
      accepter(s.title, {"START:", f2(a), "END:", f2(b)});
      return;
    }
    case recipe_kind::baseline: {
      float x[4] = {v[0], v[1], v[2], v[3]};
      for (int k = 0; k < 4; k += 2)
        if (x[k] == x[k + 1]) throw refus{"a section's start and end are equal"};
      for (float& xk : x) xk = abscisse(xk, "a section limit");
      float coef[4] = {0, 0, 0, 0};
      const int libres[4] = {0, 0, 0, 0};
      if (!redres(x[0], x[1], x[2], x[3], coef, libres))
        throw refus{"fewer points than free coefficients"};
      accepter(s.title, {"START1:", f2(x[0]), "END1:", f2(x[1]), "START2:", f2(x[2]), "END2:",
                         f2(x[3])});
      return;
    }
    case recipe_kind::background1:
    case recipe_kind::background2: {
      const bool deux = s.kind == recipe_kind::background2;
      // BACKGROUND 1: order, start, end; BACKGROUND 2: the pre-edge ones, then the after-edge.
      const int o1 = static_cast<int>(v[0]);
      float d1 = v[1], f1 = v[2];
      debut_fin(d1, f1);
      int o2 = 0;
      float d2 = 0, f2_ = 0;
      if (deux) {
        o2 = static_cast<int>(v[3]);
        d2 = v[4], f2_ = v[5];
        debut_fin(d2, f2_);
      }
      int ix_15 = 0, dimdata = 0;
      int statut = etendue_exafs(calcul, deux ? f2_ : f1, ix_15, dimdata);
      if (statut == fond_fait)
        statut = deux ? bassm(d1, f1, o1, d2, f2_, o2, ix_15, dimdata)
                      : bass(d1, f1, o1, ix_15, dimdata);
      if (statut == fond_sans_resultat) throw refus{"no point of the signal from 15 eV to the end"};
      if (statut == fond_trop_peu) throw refus{"an interval holds fewer points than coefficients"};
      if (statut == fond_egaux) throw refus{"the two polynomials meet over the signal"};
      if (deux)
        accepter(s.title, {"Pre_edge_order", f2(static_cast<float>(o1)), "Start", f2(d1), "End",
                           f2(f1), "After_edge_order", f2(static_cast<float>(o2)), "Start",
                           f2(d2), "End", f2(f2_)});
      else
        accepter(s.title, {"Order", f2(static_cast<float>(o1)), "Start", f2(d1), "End", f2(f1)});
      return;
    }
    case recipe_kind::spline_background: {
      // Rbkg, k weight, Kmin, Kmax, the pre-edge and the normalisation ranges, as the screen
      // reads them from its box.
      param_spline p;
      p.rbkg = v[0];
      p.kw = static_cast<int>(std::lround(v[1]));
      p.kmin = v[2], p.kmax = v[3], p.pre1 = v[4], p.pre2 = v[5], p.norm1 = v[6], p.norm2 = v[7];
      spline_resultat res;
      const int statut = spline__(p, res);
      if (statut != spline_fait) {
        std::string l1, l2;
        texte_refus_spline(statut, l1, l2);
        throw refus{l1 + " " + l2};
      }
      accepter(s.title, items_spline(p, res));
      return;
    }
    case recipe_kind::operation: {
      // Recorded as y multiplied, y added, x multiplied, x added.
      if (!transformation_lineaire(v[2], v[3], v[0], v[1]))
        throw refus{"an offset of y is refused for a file of more than two columns"};
      accepter(s.title, {"Y Multiplied by:", f2(v[0]), "added to y:", f2(v[1]),
                         "X Multiplied by:", f2(v[2]), "added to x:", f2(v[3])});
      return;
    }
    case recipe_kind::fourier: {
      const int grille = mis_pas_ct(pas_tf, calcul.indexer() == 4 ? 1 : 0);
      if (grille == 0) throw refus{"too few points for the grid of the transform"};
      if (grille < 0) throw refus{"the k range is too wide for the grid of the transform"};
      const int ordre = std::clamp(static_cast<int>(v[0]), 1, 3);
      fenetre_tf f;
      f.numw = static_cast<int>(v[1]);
      float x[4] = {v[2], v[3], v[4], v[5]};
      if (!(x[0] < x[1] && x[1] < x[2] && x[2] < x[3]))
        throw refus{"the window limits are not in increasing order"};
      for (float& xk : x) xk = abscisse(xk, "a window limit");
      f.x1 = x[0], f.x2 = x[1], f.x3 = x[2], f.x4 = x[3];
      f.tau = v[6];
      switch (tf__(f, pas_tf, ordre)) {
        case refus_tf::aucun: break;
        case refus_tf::ordre: throw refus{"the limits are not in order or the power is not 1 to 3"};
        case refus_tf::largeur: throw refus{"a flank of the window has no width on the grid"};
        case refus_tf::tableau: throw refus{"the window ends beyond the transform's 2048 points"};
        case refus_tf::non_fini: throw refus{"a value of the transform is not finite"};
      }
      std::vector<std::string> items = {"Order", f2(static_cast<float>(ordre)), "Window",
                                        noms_fenetre[f.numw]};
      for (int i = 0; i < 4; ++i) {
        items.push_back("LIMIT " + std::to_string(i + 1));
        items.push_back(f2(x[i]));
      }
      items.push_back("TAU");
      items.push_back(f2(f.tau));
      accepter(s.title, items);
      return;
    }
    case recipe_kind::inverse_tf: {
      if (v[0] == v[3]) throw refus{"the first and last limits are equal"};
      if (!est_transformee(calcul)) throw refus{"the spectrum is not a transform"};
      float x[4] = {v[0], v[1], v[2], v[3]};
      for (float& xk : x) xk = abscisse(xk, "a limit");
      if (!tfi__(x, 2))
        throw refus{"the limits do not lie on the flanks of a peak, or a value is not finite"};
      accepter(s.title, {"START_1:", f2(x[0]), "START_2:", f2(x[1]), "END_1:", f2(x[2]),
                         "END_2:", f2(x[3])});
      return;
    }
    case recipe_kind::fft_filter: {
      if (!est_transformee(calcul)) throw refus{"the spectrum is not a transform"};
      float a = v[0], b = v[1];
      debut_fin(a, b);
      if (!filtre(pas_tf, a, b)) throw refus{"the band leaves no row"};
      accepter(s.title, {"START:", f2(a), "END:", f2(b)});
      return;
    }
  }
}

// The file of a source read into calcul as ornik reads it: an experimental file of three
// columns by the reading mode, or a treatment file by its extension, its history created
// empty and, for a treatment file, replaced by the ".inf" saved beside it when there is one.
// (ornik takes that ".inf" for an experimental file too; in a series the ".inf" beside a
// raw spectrum is most often the recipe itself, whose blocks would then come twice.)
void lire_source(const series_config& c, const series_source& src) {
  calcul.ini_inf();
  if (!src.unread.empty()) throw refus{src.unread};
  if (src.in_memory) {
    const std::size_t n = src.E.size();
    const bool intensites = !src.I0.empty() || !src.I.empty();
    if (n == 0) throw refus{"holds no point"};
    if (intensites ? (src.I0.size() != n || src.I.size() != n) : src.absorption.size() != n)
      throw refus{"its columns are not of the same length"};
    if (intensites && c.mode != 5 && c.mode != 6)
      throw refus{"intensities need the reading mode 5 or 6"};
    float** rows = matriz(2, static_cast<int>(n));
    for (std::size_t j = 0; j < n; ++j) {
      rows[0][j] = src.E[j];
      rows[1][j] = intensites ? absorption_colonnes(c.mode, src.I0[j], src.I[j]) : src.absorption[j];
    }
    calcul.lecnomtot(src.name);
    calcul.data(rows, 2, static_cast<int>(n));
    free_matriz(rows);
    calcul.indexer(3);
    return;
  }
  const std::string path = resolve_path(src.name);
  std::string erreur;
  done lu;
  int index = 3;
  if (c.mode == 5 || c.mode == 6) {
    if (!read_data_file(path, 3, lu, erreur)) throw refus{erreur};
    if (lu.nnpt() <= 0) throw refus{"holds no point"};
    const int n = lu.nnpt();
    float** rows = matriz(2, n);
    for (int j = 0; j < n; ++j) {
      rows[0][j] = lu.data(0, j);
      rows[1][j] = absorption_colonnes(c.mode, lu.data(1, j), lu.data(2, j));
    }
    calcul.lecnomtot(path);
    calcul.data(rows, 2, n);
    free_matriz(rows);
  } else {
    index = type_from_extension(path);
    if (index < 0) throw refus{"its extension names no file type (give --mode)"};
    if (index <= 2) throw refus{"a pixel or experimental file needs --mode"};
    if (!read_data_file(path, f_dim_dat(index), lu, erreur)) throw refus{erreur};
    if (lu.nnpt() <= 0) throw refus{"holds no point"};
    calcul.lecnomtot(path);
    calcul.data(lu.data(), f_dim_dat(index), lu.nnpt());
  }
  calcul.indexer(index);
  if (c.mode == 0) calcul.recup_info();
}

// The fit of the treated spectrum in calcul with the run's parameter file, its values taken
// as tavro takes them from the saved file ("%f"), the tables read once.
void ajuster(const series_config& c, series_result& r) {
  if (calcul.dimen() != 2) throw refus{"the treated spectrum is not a signal of two columns"};
  std::vector<float> valeurs;
  std::string erreur;
  if (!parse_data_text(format_data_text(calcul), 2, "treated spectrum", valeurs, erreur))
    throw refus{erreur};
  const int n = static_cast<int>(valeurs.size() / 2);
  if (n < 2) throw refus{"the treated spectrum holds fewer than two points"};
  float** rows = matriz(2, n);
  for (int j = 0; j < n; ++j) {
    rows[0][j] = valeurs[2 * j];
    rows[1][j] = valeurs[2 * j + 1];
    if (!std::isfinite(rows[0][j]) || !std::isfinite(rows[1][j])) {
      free_matriz(rows);
      throw refus{"the treated spectrum holds a value that is not a finite number"};
    }
    if (j > 0 && rows[0][j] < rows[0][j - 1]) {
      free_matriz(rows);
      throw refus{"the k column of the treated spectrum does not increase"};
    }
  }
  done experimental;
  experimental.data(rows, 2, n);
  free_matriz(rows);

  fit_install(fit_settings);
  std::vector<std::string> historia;
  read_lines(calcul.inf_path(), historia);
  std::vector<float> k;
  if (fit_one(experimental, calcul.indexer() == 4, r.spectrum, historia, fit_settings, false, k, erreur) != 1)
    throw refus{erreur};
  const fit_statistics& st = last_fit;
  r.fitted = true;
  r.shells = fit_settings.nshell;
  for (int j = 0; j < 15; ++j) {
    r.value[j] = aa_fit[j];
    r.free[j] = st.free[j];
    r.uncertainty[j] = st.uncertainty[j];
  }
  r.chi2 = st.chi2;
  r.iterations = st.iterations;
  r.points = st.points;
  r.free_parameters = st.free_parameters;
  r.reduced_chi2 = st.reduced_chi2;
  r.r_factor = st.r_factor;
  const std::vector<std::string>& par = c.fit_par;
  const std::string& dir = par[p_directory];
  auto nom = [&dir](const std::string& f) { return host_path(dir + f); };
  const std::vector<std::string> files = {r.spectrum, "", nom(par[p_phase1]), nom(par[p_phase2]),
                                          nom(par[p_phase3]), nom(par[p_amplitude1]),
                                          nom(par[p_amplitude2]), nom(par[p_amplitude3])};
  r.fit_json = fit_json(c.fit_file, par, files, st, false);
}

// The spectrum after step n (block titre) kept as its data file and its history.
void garder(int n, const std::string& titre, series_result& r) {
  char base[64];
  std::snprintf(base, sizeof base, "%02d_", n);
  std::string nom = base;
  for (char ch : titre)
    nom += (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a')
           : (ch >= '0' && ch <= '9') ? ch : '_';
  while (nom.back() == '_') nom.pop_back();
  std::string histoire;
  read_file(calcul.inf_path(), histoire);
  r.intermediate.emplace_back(nom + nomext(calcul.indexer()), format_data_text(calcul));
  r.intermediate.emplace_back(nom + ".inf", std::move(histoire));
}

}  // namespace

bool prepare_series(series_config& c, std::string& why) {
  if (!read_recipe(c.recipe_file, c.steps, why)) return false;
  if (c.mode != 0 && c.mode != 5 && c.mode != 6) {
    why = "--mode " + std::to_string(c.mode) +
          ": a series reads three-column files (5: ln(I0/I), 6: I0/I) or treatment files";
    return false;
  }
  if (c.edge == edge_choice::derivative && !c.steps.has_edge) {
    why = c.recipe_file + ": --edge derivative needs an EDGE POSITION block in the recipe";
    return false;
  }
  if (c.fit_file.empty()) return true;
  const recipe_kind last = c.steps.steps.back().kind;
  if (last == recipe_kind::fourier) {
    why = c.recipe_file + ": the recipe ends with a transform, which is not a signal to fit";
    return false;
  }
  if (!file_exists(c.fit_file)) {
    why = c.fit_file + ": cannot be read";
    return false;
  }
  fill_par(c.fit_par, num_par_tavro, c.fit_file);
  // Without a "directory" line the tables are named from the parameter file's directory
  // (tavro's default directory, c:\tmp\, means nothing to a series).
  if (c.fit_par[p_directory] == val_par_tavro[p_directory]) {
    const std::size_t slash = c.fit_file.find_last_of('/');
    c.fit_par[p_directory] = slash == std::string::npos ? "" : c.fit_file.substr(0, slash + 1);
  }
  if (fit_start(c.fit_par, fit_settings) != 0) {
    why = c.fit_file + ": not a usable parameter file (see above)";
    return false;
  }
  // The phase and amplitude tables, read once for the whole series.
  const std::string& dir = c.fit_par[p_directory];
  const int cle_pha[3] = {p_phase1, p_phase2, p_phase3};
  const int cle_amp[3] = {p_amplitude1, p_amplitude2, p_amplitude3};
  for (int k = 0; k < fit_settings.nshell; ++k) {
    std::string motivo;
    if (!leer_tabla(host_path(dir + c.fit_par[cle_pha[k]]), pha[k], motivo) ||
        !leer_tabla(host_path(dir + c.fit_par[cle_amp[k]]), amp[k], motivo)) {
      why = c.fit_file + ": " + motivo;
      return false;
    }
  }
  fit_tables_ready(fit_settings);
  return true;
}

series_result treat_one(const series_config& c, const series_source& source, std::size_t number) {
  series_result r;
  r.number = number;
  r.spectrum = source.name;
  r.step = "reading";
  bool lu = false;
  try {
    lire_source(c, source);
    lu = true;
    int n = 0;
    for (const recipe_step& s : c.steps.steps) {
      r.step = s.title;
      replay(s, c, r);
      if (c.keep_treated) garder(++n, s.title, r);
    }
    if (!c.fit_file.empty()) {
      r.step = "fit";
      ajuster(c, r);
    }
    r.ok = true;
    r.step.clear();
  } catch (const refus& e) {
    r.reason = e.why;
  }
  if (c.keep_treated && lu) {
    r.treated_text = format_data_text(calcul);
    r.treated_ext = nomext(calcul.indexer());
    read_file(calcul.inf_path(), r.treated_history);
  }
  return r;
}
