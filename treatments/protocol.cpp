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
  test_exec = 0;
  +graf1;
}

int ecran_traitement::accepter(fichier* etat, const std::string& etat_nom,
                               const std::string& titre, const std::vector<std::string>& items) {
  const int kept = accepter_resultat(etat, etat_nom, titre, items);
  graf1.ad_f(calcul, 0, 14);
  for (int i = 0; i < graf1.ncr; ++i) graf1.desactiv_croix(i);
  graf1.zoom_out();
  +graf1;
  test_exec = 0;
  if (!kept) winmessage("The previous state could not be", "written to the working directory");
  return kept;
}

void ecran_traitement::redessiner() { +graf1; }

void ecran_traitement::quitter() {
  -menut;
  -graf1;
  -param;
}

bool ecran_traitement::touche_commune(int n) {
  if (n == touche::S_F4 && !axes_auto) return false;
  if (touche_zoom(n, graf1)) return true;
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
    const bool pris = propres && propres(n);
    if (n == touche::F10) break;
    if (!pris && !touche_commune(n)) noexist();
  }
  quitter();
}
