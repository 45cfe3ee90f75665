// fit.cpp - the screen of the fit with the EXAFS formula.
#include <cmath>
#include <string>
#include <vector>

#include "core/hostfs.h"
#include "core/workspace.h"
#include "numeric/exafs.h"
#include "numeric/exafs_ornik.h"
#include "platform/keyboard.h"
#include "platform/picture.h"
#include "platform/sound.h"
#include "treatments/fit.h"
#include "ui/bgraf.h"
#include "ui/boite.h"
#include "ui/dialogs.h"
#include "ui/messages.h"

namespace {

// Memory of the screen between uses (all 0 at start-up).
float a_[15];            // parameters of the three shells
int fixpar_[15];         // their fixed flags: 1 fixed, 0 free
int phase_[3];           // phase file number of each shell (0: never set)
int amplitude_[3];       // amplitude file number of each shell
int ncouch = 0;          // number of shells minus one
int max_iter_ = 0;       // iteration limit of a run
int skip_trace_ = 0;     // plot step of a run
int temoin_ = 0;         // 1 once the default flags were given
float xi_ = 0, xf_ = 0;  // fit limits

// Decimals shown for N, d, sigma^2, lambda and E0.
constexpr int decimales[5] = {1, 4, 4, 3, 2};
// Below this mean free path the lambda flag is always fixed.
constexpr float lambda_min = 0.01f;

// Number of loaded files of a workspace array of four (the last slot holding points).
int charges(const fichier* t) {
  int n = 0;
  for (int i = 0; i < 4; i++)
    if (t[i].nnpt() > 0) n = i + 1;
  return n;
}

// The list line of file n (1..4) of t: its number, ":" and its name.
std::string ligne_liste(const fichier* t, int n) {
  if (n < 1 || n > 4) return "";
  return std::to_string(n) + ":" + t[n - 1].nomf();
}

// The list box of loaded phase or amplitude files.
boite liste(int x, const std::string& titre, const fichier* t) {
  const int n = charges(t);
  boite b(x, 22, n + 1, n + 1, 0, 0, 0, 9, 0, 14);
  b.ligne(0, titre);
  for (int i = 1; i <= n; i++) b.ligne(i, ligne_liste(t, i));
  return b;
}

// The value box of shell s.
boite boite_valeurs(int s) {
  boite b(5 + 15 * s, 1, 15, 8, 2, 0, 5);
  b.ligne(0, "SHELL " + std::to_string(s + 1));
  for (int l = 1; l < 15; l++) {
    if (l % 2) b.ligne(l, "");
    else b.ligne(l, "", l <= 10 ? FIELD_FLOAT : FIELD_INT, l <= 10 ? 7 : 1);
  }
  return b;
}

// The flag box of shell s.
boite boite_drapeaux(int s) {
  boite b(15 + 15 * s, 1, 15, 10, 5, 0, 0, 9, 12, 7);
  for (int l = 0; l < 15; l++) {
    if (l % 2 == 0 && l >= 2 && l <= 10) b.ligne(l, "", FIELD_INT, 1);
    else b.ligne(l, "");
  }
  return b;
}

// The settings a run hands to the fit routines, kept so that a refused run changes nothing.
struct reglages {
  int phase[3], amplitude[3], fixpar[15], nc, max_iter, skip_trace;
  float xi, xf;
  static reglages pris() {
    reglages r;
    for (int s = 0; s < 3; s++) r.phase[s] = ::phase[s], r.amplitude[s] = ::amplitude[s];
    for (int j = 0; j < 15; j++) r.fixpar[j] = ::fixpar[j];
    r.nc = ::nc, r.max_iter = ::max_iter, r.skip_trace = ::skip_trace, r.xi = ::xi, r.xf = ::xf;
    return r;
  }
  void remettre() const {
    for (int s = 0; s < 3; s++) ::phase[s] = phase[s], ::amplitude[s] = amplitude[s];
    for (int j = 0; j < 15; j++) ::fixpar[j] = fixpar[j];
    ::nc = nc, ::max_iter = max_iter, ::skip_trace = skip_trace, ::xi = xi, ::xf = xf;
  }
};

// The fit screen of one use.
class ecran_fit {
 public:
  ecran_fit();
  void boucle();

 private:
  bgraf graf1{0, 1, 18, 48, 11, 1, 14, 2};
  boite capas{1, 1, 15, 15, 0, 0, 0, 3, 12, 7};
  std::vector<boite> cou, fix;
  boite menut{50, 1, 7};
  boite chisq{50, 12, 2, 1, 0, 0, 1, 1, 10, 7};
  boite par_fit{64, 17, 4, 2, 2, 0, 0};
  boite selc{50, 18, 2, 1, 1, 0, 0};
  boite pha = liste(50, "  PHASE  ", ph);
  boite amp = liste(64, "   AMP   ", am);

  float a[15] = {};     // the parameters being edited and fitted
  int couche_sel = 0;   // selected shell
  int simula = 0;       // a simulation is shown
  int test_exec = 0;    // a fit succeeded during this use
  float chisq2 = 0;     // its chi-square per point
  bool echec = false;   // the last run was singular

  // The curve F7 saves: the model of the last successful run (or of a simulation after it)
  // with the parameters, file numbers and shell count it was computed from.
  fichier courbe;
  float a_courbe[15] = {};
  int phase_courbe[3] = {}, amplitude_courbe[3] = {};
  int nc_courbe = 0;

  void dessiner_couche(int s);
  void ecrire_couche(int s);
  void lire_couche(int s);
  void montrer_limites();
  void montrer_chi2();
  void tout_dessiner();
  void tout_effacer();
  void courbe_de(const float* p);
  void courbe_gardee();

  void ajouter_couche();
  void enlever_couche();
  void limites();
  void editer_valeurs();
  void editer_drapeaux();
  void executer();
  void simulation();
  void sauver();
  void pi_phase();
  void choisir_couche();
  bool regle_lambda(int s);
  void quitter();
};

ecran_fit::ecran_fit() {
  platform::name_screen("fit");
  for (int s = 0; s < 3; s++) cou.push_back(boite_valeurs(s)), fix.push_back(boite_drapeaux(s));
  const char* const labels[7] = {"N", "d", "s2", "L", "Eo", "Ph", "Am"};
  for (int l = 0; l < 15; l++) capas.ligne(l, l % 2 == 0 && l >= 2 ? labels[l / 2 - 1] : "");
  const char* const aide[7] = {" F1:+Shell    F2:- Shell", " F3:Limits    F4:Accept",
                               " F5:          F6:Param fit", " F7:Save      F8:Param.",
                               " F9:Run       F10:Quit", "sF1:Pi       sF2:Sel. She",
                               "sF3:Fix/Free sF4:Simul"};
  for (int l = 0; l < 7; l++) menut.ligne(l, aide[l]);
  chisq.ligne(0, "Chi2");
  chisq.ligne(1, "", FIELD_FLOAT, 10);
  par_fit.ligne(0, "Max iter");
  par_fit.ligne(1, "", FIELD_INT, 3);
  par_fit.ligne(2, "Plot:");
  par_fit.ligne(3, "", FIELD_INT, 3);
  selc.ligne(0, "Shell:");
  selc.ligne(1, "", FIELD_INT, 1);

  // Entry.
  if (max_iter_ == 0) max_iter_ = 99, skip_trace_ = 1;
  xi = xi_ = calcul.mini(0);
  xf = xf_ = calcul.maxi(0);
  if (!temoin_) {
    for (int s = 0; s <= ncouch; s++) fixpar_[5 * s + 3] = fixpar_[5 * s + 4] = 1;
    temoin_ = 1;
  }
  for (int j = 0; j < 15; j++) a[j] = a_[j], fixpar[j] = fixpar_[j];
  for (int s = 0; s <= ncouch; s++) {
    if (phase_[s] == 0) phase_[s] = amplitude_[s] = 1;
    phase[s] = phase_[s];
    amplitude[s] = amplitude_[s];
  }
  nc = ncouch;
  graf1.ad_f(calcul, 0, 14);
  tout_dessiner();
  for (int s = 0; s <= ncouch; s++) ecrire_couche(s);
}

void ecran_fit::dessiner_couche(int s) {
  +cou[s];
  +fix[s];
  ecrire_couche(s);
}

// The working values, file numbers and flags of shell s written into its boxes.
void ecran_fit::ecrire_couche(int s) {
  for (int k = 0; k < 5; k++) cou[s].asumf(k, a[5 * s + k], decimales[k]);
  cou[s].asumi(5, phase[s]);
  cou[s].asumi(6, amplitude[s]);
  for (int k = 0; k < 5; k++) fix[s].asumi(k, fixpar[5 * s + k]);
}

// Shell s's values, file numbers and flags taken from its boxes.
void ecran_fit::lire_couche(int s) {
  for (int k = 0; k < 5; k++) a[5 * s + k] = cou[s].resf(k);
  phase[s] = cou[s].resi(0);
  amplitude[s] = cou[s].resi(1);
  for (int k = 0; k < 5; k++) fixpar[5 * s + k] = fix[s].resi(k);
}

void ecran_fit::montrer_limites() {
  const int n = calcul.nnpt();
  auto y_de = [&](float x) {
    int j = position(x, calcul, 0);
    if (j > n - 1) j = n - 1;
    return n > 0 ? calcul.data(1, j) : 0.0f;
  };
  graf1.ad_cr(0, xi_, y_de(xi_), 12, 1);
  graf1.ad_cr(1, xf_, y_de(xf_), 12, 1);
}

void ecran_fit::montrer_chi2() {
  chisq.asumf(0, chisq2, 2);
}

void ecran_fit::tout_dessiner() {
  +capas;
  for (int s = 0; s <= ncouch; s++) +cou[s], cou[s].actual(), +fix[s], fix[s].actual();
  +menut;
  chisq.que[0] = echec && test_exec ? "Chi2 last fit" : "Chi2";
  +chisq;
  if (test_exec) montrer_chi2();
  +par_fit;
  par_fit.asumi(0, max_iter_);
  par_fit.asumi(1, skip_trace_);
  +selc;
  selc.asumi(0, couche_sel + 1);
  +pha;
  +amp;
  +graf1;
  montrer_limites();
}

void ecran_fit::tout_effacer() {
  -capas;
  for (int s = 0; s <= ncouch; s++) -cou[s], -fix[s];
  -menut;
  -chisq;
  -par_fit;
  -selc;
  -pha;
  -amp;
  -graf1;
}

// tampon becomes the model of the parameters p between the fit limits; the plot shows it
// beside calcul with the view reset.
void ecran_fit::courbe_de(const float* p) {
  simula_EXAFS(p, xi, xf);
  graf1.ad_f(calcul, 0, 14);
  graf1.ad_f(tampon, 1, 12);
  graf1.zoom_out();
}

// The model now in tampon becomes the curve F7 saves, with the working parameters.
void ecran_fit::courbe_gardee() {
  copifichier(courbe, tampon);
  for (int j = 0; j < 15; j++) a_courbe[j] = a[j];
  for (int s = 0; s < 3; s++) phase_courbe[s] = phase[s], amplitude_courbe[s] = amplitude[s];
  nc_courbe = nc;
}

void ecran_fit::ajouter_couche() {
  if (ncouch >= 2) {
    beep();
    return;
  }
  const int s = ++ncouch;
  nc = ncouch;
  if (phase_[s] != 0) {
    for (int k = 0; k < 5; k++) a[5 * s + k] = a_[5 * s + k], fixpar[5 * s + k] = fixpar_[5 * s + k];
    phase[s] = phase_[s];
    amplitude[s] = amplitude_[s];
  } else {
    // The previous shell as its boxes show it, every value but E0 moved by 0.001.
    for (int k = 0; k < 5; k++) {
      a[5 * s + k] = cou[s - 1].resf(k) + (k < 4 ? 0.001f : 0.0f);
      fixpar[5 * s + k] = fix[s - 1].resi(k);
    }
    phase[s] = amplitude[s] = 1;
  }
  dessiner_couche(s);
}

void ecran_fit::enlever_couche() {
  if (ncouch == 0) {
    beep();
    return;
  }
  -cou[ncouch];
  -fix[ncouch];
  ncouch--;
  nc = ncouch;
  +fix[ncouch];  // its right edge lay under the erased box
  fix[ncouch].actual();
  if (couche_sel > ncouch) {
    couche_sel--;
    selc.asumi(0, couche_sel + 1);
  }
}

void ecran_fit::limites() {
  graf1.desactiv_croix(0);
  graf1.desactiv_croix(1);
  +graf1;
  float x1 = xi_, y1 = 0, x2 = xf_, y2 = 0;
  // A cancelled pick shows both cursors again at the limits kept.
  if (!graf1.srg(x1, y1)) {
    montrer_limites();
    return;
  }
  graf1.ad_cr(0, x1, y1, 12, 1);
  if (!graf1.srg(x2, y2)) {
    montrer_limites();
    return;
  }
  graf1.ad_cr(1, x2, y2, 12, 1);
  // An upper pick below the lower one: the two limits are put in order.
  xi_ = std::fmin(x1, x2);
  xf_ = std::fmax(x1, x2);
  graf1.ad_cr(0, xi_, x1 <= x2 ? y1 : y2, 12, 1);
  graf1.ad_cr(1, xf_, x1 <= x2 ? y2 : y1, 12, 1);
  +graf1;
}

// The lambda rule of shell s: a mean free path below 0.01 whose flag is free is fixed in
// the flag box and in the flags kept, with a beep. True when the flag was changed.
bool ecran_fit::regle_lambda(int s) {
  if (cou[s].resf(3) < lambda_min && fix[s].resi(3) == 0) {
    fix[s].asumi(3, 1);
    fixpar_[5 * s + 3] = fixpar[5 * s + 3] = 1;  // kept fixed on leaving too
    beep();
    return true;
  }
  return false;
}

void ecran_fit::editer_valeurs() {
  const int s = couche_sel;
  cou[s].lireboite();
  regle_lambda(s);
  if (cou[s].resi(0) < 1 || cou[s].resi(0) > charges(ph)) {
    cou[s].asumi(5, phase[s]);
    beep();
  }
  if (cou[s].resi(1) < 1 || cou[s].resi(1) > charges(am)) {
    cou[s].asumi(6, amplitude[s]);
    beep();
  }
  for (int k = 0; k < 5; k++) a[5 * s + k] = cou[s].resf(k);
}

void ecran_fit::editer_drapeaux() {
  const int s = couche_sel;
  fix[s].lireboite();
  regle_lambda(s);
  for (int k = 0; k < 5; k++) {
    if (fix[s].resi(k) < 0 || fix[s].resi(k) > 1) {
      fix[s].asumi(k, 1);
      beep();
    }
    fixpar_[5 * s + k] = fixpar[5 * s + k] = fix[s].resi(k);
  }
}

void ecran_fit::executer() {
  const reglages avant = reglages::pris();
  float a_avant[15];
  for (int j = 0; j < 15; j++) a_avant[j] = a[j];
  for (int s = 0; s <= ncouch; s++) lire_couche(s);
  nc = ncouch;
  xi = xi_;
  xf = xf_;
  max_iter = max_iter_;
  skip_trace = skip_trace_;
  const fit_verdict v = fit_verifier(a, true);
  if (v.refus != fit_refus::aucun) {
    avant.remettre();
    for (int j = 0; j < 15; j++) a[j] = a_avant[j];
    if (v.ligne1.empty())
      beep();
    else
      winmessage(v.ligne1, v.ligne2);
    return;
  }
  simula = 0;
  float essai[15];
  for (int j = 0; j < 15; j++) essai[j] = a[j];
  float chi = 0;
  const int ok = fit_fit(essai, &chi, [&](const float* p, const std::string& caption) {
    courbe_de(p);
    graf1.text_up(caption, 15);
    +graf1;
  });
  if (!ok) {
    beep(), beep(), beep();
    echec = true;
    // The plot shows the last step of the failed run: its caption says what F7 would save.
    graf1.text_up(test_exec ? "Singular: F7 saves last fit" : "Singular system", 15);
    +graf1;
    montrer_limites();
    if (test_exec) {
      -chisq;
      chisq.que[0] = "Chi2 last fit";
      +chisq;
      montrer_chi2();
    }
    return;
  }
  for (int j = 0; j < 5 * (nc + 1); j++) a[j] = a_[j] = essai[j];
  for (int s = 0; s <= ncouch; s++) ecrire_couche(s);
  chisq2 = chi;
  test_exec = 1;
  if (echec) {
    -chisq;
    chisq.que[0] = "Chi2";
    +chisq;
  }
  echec = false;
  montrer_chi2();
  courbe_gardee();
}

void ecran_fit::simulation() {
  for (int s = 0; s <= ncouch; s++) {
    for (int k = 0; k < 5; k++) a[5 * s + k] = cou[s].resf(k);
    phase[s] = cou[s].resi(0);
    amplitude[s] = cou[s].resi(1);
  }
  nc = ncouch;
  for (int s = 0; s <= ncouch; s++)
    if (a[5 * s + 1] < 0.001f) {
      beep();
      return;
    }
  if (simula) {
    graf1.ad_f(calcul, 0, 14);
    graf1.text_up("", 15);
    simula = 0;
    +graf1;
    return;
  }
  const float kmin = calcul.mini(0), kmax = calcul.maxi(0);
  const fit_verdict v = fit_verifier(a, false, kmin, kmax);
  if (v.refus != fit_refus::aucun) {
    winmessage(v.ligne1, v.ligne2);
    return;
  }
  simula_EXAFS(a, kmin, kmax);
  graf1.ad_f(calcul, 0, 14);
  graf1.ad_f(tampon, 1, 12);
  graf1.text_up("Simulation", 15);
  graf1.zoom_out();
  +graf1;
  simula = 1;
  if (test_exec && !echec) courbe_gardee();
}

void ecran_fit::sauver() {
  if (!test_exec) {
    beep();
    return;
  }
  // The history of calcul is kept aside: the blocks written here belong to the saved curve.
  const std::string inf = calcul.inf_path();
  std::string historique;
  const bool garde = read_file(inf, historique);
  fichier copie;
  copifichier(copie, calcul);
  copifichier(calcul, courbe);
  for (int s = 0; s <= nc_courbe; s++)
    calcul.ad_inf_lines("SHELL " + std::to_string(s + 1),
                        fit_items_couche(a_courbe, s, ligne_liste(ph, phase_courbe[s]),
                                         ligne_liste(am, amplitude_courbe[s])));
  tout_effacer();
  sauv(calcul);
  copifichier(calcul, copie);
  if (garde) calcul.ecrire_inf(historique);
  tout_dessiner();
}

void ecran_fit::pi_phase() {
  const int n = cou[couche_sel].resi(0);
  if (n < 1 || n > charges(ph)) {
    beep();
    return;
  }
  // Phase files have the two columns k and phi: pi is added to column 1.
  done& t = ph[n - 1];
  t = t + 3.141592653589793f;
}

void ecran_fit::choisir_couche() {
  selc.lireboite();
  const int n = selc.resi(0);
  if (n < 1 || n > ncouch + 1) {
    selc.asumi(0, couche_sel + 1);
    beep();
    return;
  }
  couche_sel = n - 1;
}

void ecran_fit::quitter() {
  for (int j = 0; j < 15; j++) a_[j] = a[j], fixpar_[j] = fixpar[j];
  for (int s = 0; s < 3; s++) phase_[s] = phase[s], amplitude_[s] = amplitude[s];
  ncouch = nc;
  max_iter_ = max_iter;
  skip_trace_ = skip_trace;
  xi_ = xi;
  xf_ = xf;
  tout_effacer();
}

void ecran_fit::boucle() {
  for (;;) {
    switch (lecturetouche()) {
      case touche::F1: ajouter_couche(); break;
      case touche::F2: enlever_couche(); break;
      case touche::F3: limites(); break;
      case touche::F6:
        par_fit.lireboite();
        max_iter_ = par_fit.resi(0);
        skip_trace_ = par_fit.resi(1);
        break;
      case touche::F7: sauver(); break;
      case touche::F8: editer_valeurs(); break;
      case touche::F9: executer(); break;
      case touche::F10: quitter(); return;
      case touche::S_F1: pi_phase(); break;
      case touche::S_F2: choisir_couche(); break;
      case touche::S_F3: editer_drapeaux(); break;
      case touche::S_F4: simulation(); break;
      case touche::S_F5:
        zoom(graf1);
        break;
      case touche::S_F6:
        graf1.zoom_out();
        +graf1;
        break;
      default: beep(); break;  // F4, F5 and the keys without function
    }
  }
}

}  // namespace

void fit() {
  ecran_fit e;
  e.boucle();
}
