// protocol.cpp - the key protocol of the treatment screens.
#include "treatments/protocol.h"

#include <utility>

#include "core/workspace.h"
#include "platform/keyboard.h"
#include "platform/picture.h"
#include "platform/sound.h"
#include "ui/bgraf.h"
#include "ui/boite.h"
#include "ui/dialogs.h"
#include "ui/messages.h"

int zone_apres_acceptation(int k, int& compte, bool nouvelle) {
  // With the limit at 9, an acceptance at k = 8 with compte = 8 and nouvelle set gives zone 9 and
  // compte 9. From then on an acceptance stays on its own zone, so 9 is the highest zone number
  // returned.
  if (compte >= sequence_max) {
    beep();
    return k;
  }
  if (nouvelle) ++compte;
  return k + 1;
}

// An empty entry still uses up a line number, which is how the tables space their rows. Fields are
// numbered apart from lines: in the smoothing table entry 3, "Order", is field 0.
void definir_lignes(boite& b, const std::vector<ligne_boite>& lignes) {
  for (std::size_t i = 0; i < lignes.size(); ++i) {
    const ligne_boite& l = lignes[i];
    b.ligne(static_cast<int>(i), l.texte, l.type, l.longueur, 1, l.couleur);
  }
}

// Only references are stored, so the plot and both boxes must outlive this object.
ecran_traitement::ecran_traitement(bgraf& plot, boite& help, boite& parameters)
    : graf1(plot), menut(help), param(parameters) {}

void ecran_traitement::ouvrir(const std::string& titre) {
  platform::name_screen(titre);
  graf1.ad_f(calcul, 0, 14);
  graf1.text_up(titre, 15);
  +graf1;
  +menut;
  +param;
}

// champ_debut and champ_fin must be set before this call, since a field left at -1 is skipped.
void ecran_traitement::placer_curseurs(int& temoin, float xi_, float xf_) {
  calcul_croix(temoin, xi_, xf_, xi, xf, calcul, yi, yf);
  montrer_curseur(0, xi, yi);
  montrer_curseur(1, xf, yf);
  if (champ_debut >= 0) param.asumf(champ_debut, xi);
  if (champ_fin >= 0) param.asumf(champ_fin, xf);
}

void ecran_traitement::montrer_curseur(int i, float x, float y) { graf1.ad_cr(i, x, y, 12, 1); }

int ecran_traitement::choisir_curseur(int i, float& x, float& y, int champ) {
  graf1.desactiv_croix(i);
  +graf1;
  // The pick works on copies, so a cancelled choice leaves the caller's x and y as they were.
  float px = x, py = y;
  if (!graf1.srg(px, py)) {
    graf1.activ_croix(i);
    return 0;
  }
  x = px;
  y = py;
  montrer_curseur(i, x, y);
  if (champ >= 0) param.asumf(champ, x);
  return 1;
}

int ecran_traitement::valider_debut_fin(float s, float f) {
  // A NaN fails f > s. prendre_abscisse may move s and f onto the range ends, but these are local
  // copies: xi and xf change only once both have passed.
  const bool valide = f > s && prendre_abscisse(calcul, s) && prendre_abscisse(calcul, f);
  if (valide) {
    xi = s;
    xf = f;
    montrer_curseur(0, xi, yi);
    montrer_curseur(1, xf, yf);
    +graf1;
  } else {
    beep();
  }
  if (champ_debut >= 0) param.asumf(champ_debut, xi);
  if (champ_fin >= 0) param.asumf(champ_fin, xf);
  return valide ? 1 : 0;
}

int ecran_traitement::lire_debut_fin(int rs, int rf) {
  // rs and rf count decimal results, not fields: on the smoothing screen resf(0) reads field 2,
  // the start, because the two integer fields before it are not counted.
  if (param.lireboite()) return valider_debut_fin(param.resf(rs), param.resf(rf));
  if (champ_debut >= 0) param.asumf(champ_debut, xi);
  if (champ_fin >= 0) param.asumf(champ_fin, xf);
  return 0;
}

int ecran_traitement::reprendre_debut_fin(int rs, int rf) {
  float s = param.resf(rs), f = param.resf(rf);
  // Equality is tested on the values as typed, before either is moved onto a range end.
  if (s == f) return 0;
  if (!prendre_abscisse(calcul, s) || !prendre_abscisse(calcul, f)) {
    beep();
    if (champ_debut >= 0) param.asumf(champ_debut, xi);
    if (champ_fin >= 0) param.asumf(champ_fin, xf);
    return -1;
  }
  xi = s;
  xf = f;
  montrer_curseur(0, xi, yi);
  montrer_curseur(1, xf, yf);
  // Unlike valider_debut_fin, a reversed pair is accepted here. The members are assigned first
  // because the exchange works on them: 8200 and 8100 end as xi = 8100 and xf = 8200, with yi and
  // yf swapped too.
  if (xi > xf) echanger_debut_fin();
  if (champ_debut >= 0) param.asumf(champ_debut, xi);
  if (champ_fin >= 0) param.asumf(champ_fin, xf);
  return 1;
}

void ecran_traitement::echanger_debut_fin() {
  std::swap(xi, xf);
  std::swap(yi, yf);
  montrer_curseur(0, xi, yi);
  montrer_curseur(1, xf, yf);
  if (champ_debut >= 0) param.asumf(champ_debut, xi);
  if (champ_fin >= 0) param.asumf(champ_fin, xf);
}

void ecran_traitement::montrer_resultat() {
  graf1.ad_f(tampon, 1, 12);
  test_exec = 1;
  +graf1;
}

void ecran_traitement::refuser() {
  graf1.ad_f(calcul, 0, 14);
  // tampon is not cleared; dropping this flag is what makes its result count as no longer waiting.
  test_exec = 0;
  +graf1;
}

int ecran_traitement::accepter(fichier* etat, const std::string& etat_nom,
                               const std::string& titre, const std::vector<std::string>& items) {
  // This must come before the plot is refilled, because it is what turns calcul into the accepted
  // result.
  const int kept = accepter_resultat(etat, etat_nom, titre, items);
  graf1.ad_f(calcul, 0, 14);
  // Runs over ncr, not just cursors 0 and 1, so that screens with more cursors are covered.
  for (int i = 0; i < graf1.ncr; ++i) graf1.desactiv_croix(i);
  graf1.zoom_out();
  +graf1;
  test_exec = 0;
  if (!kept) tout_redessiner();  // after the box that named the state file not written
  return kept;
}

int ecran_traitement::refuser_ou_passer(int k, int compte) {
  if (test_exec) {
    refuser();
    return -1;
  }
  // With compte = 3, zone 1 leads to 2 while zone 2 gives -1, as does a new zone not yet in the
  // sequence.
  if (k + 1 >= compte) return -1;
  graf1.desactiv_croix(0);
  graf1.desactiv_croix(1);
  +graf1;
  return k + 1;
}

void ecran_traitement::redessiner() { +graf1; }

void ecran_traitement::tout_redessiner() {
  +graf1;
  +menut;
  +param;
  param.actual();
}

void ecran_traitement::quitter() {
  -menut;
  -graf1;
  -param;
}

bool ecran_traitement::touche_commune(int n) {
  // Tested ahead of touche_zoom, which would otherwise be offered the key on screens without
  // automatic axes.
  if (n == touche::S_F4 && !axes_auto) return false;
  if (touche_zoom(n, graf1)) {
    if (n == touche::S_F1) {  // the manual zoom box covered part of the parameter box
      +param;
      param.actual();
    }
    return true;
  }
  switch (n) {
    case touche::F3: choisir_curseur(0, xi, yi, champ_debut); return true;
    case touche::S_F3: choisir_curseur(1, xf, yf, champ_fin); return true;
    case touche::F5:
      if (test_exec) refuser();
      return true;
    case touche::F6: comparation(graf1, comparer, test_exec); return true;
    case touche::S_F6: a_comparer(test_exec); return true;
    case touche::F7:
      -graf1;
      sauv_inscrit(calcul);
      +graf1;
      return true;
    default: return false;
  }
}

void ecran_traitement::boucle(const std::function<bool(int)>& propres) {
  for (;;) {
    const int n = lecturetouche();
    // A screen overrides a common key by returning true: smoothing's F5 can skip to the next zone,
    // where the common F5 only refuses. An empty propres is allowed.
    const bool pris = propres && propres(n);
    // Leaves the loop whatever propres returned, so a screen can react to F10 but cannot block it.
    if (n == touche::F10) break;
    if (!pris && !touche_commune(n)) noexist();
  }
  quitter();
}
