// normalisation.cpp - the "Normalisation" screen.
#include "treatments/normalisation.h"

#include "core/workspace.h"
#include "treatments/protocol.h"
#include "ui/bgraf.h"
#include "ui/boite.h"
#include "ui/messages.h"

namespace {
// Cursor positions at the last acceptance, and whether they were ever set.
float xi_ = 0, xf_ = 0;
int test_ = 0;

// The message of a refused normalisation.
void dire_refus(normalisation_refus r) {
  switch (r) {
    case normalisation_refus::abscisses_egales:
      winmessage("Two points with the same abscissa", "near a position: no interpolation");
      break;
    case normalisation_refus::valeurs_egales:
      winmessage("The curve has the same value", "at Pos. 0 and at Pos. 1");
      break;
    case normalisation_refus::non_fini:
      winmessage("The normalised values would", "not be finite numbers");
      break;
    // Listed so that the switch names every enumerator; there is nothing to tell when the
    // normalisation was done.
    case normalisation_refus::aucun: break;
  }
}
}  // namespace

// Draws the optional guide first, then places the cursors and hands the keys to the loop. F9 only
// prepares a result; the remembered positions change when F4 accepts it.
void fnormalisation() {
  bgraf graf1(1, 2);
  boite menut(1, 22, 5);
  menut.ligne(0, "F1:Zoom   F6:Compare    SF1:Manual Zoom");
  menut.ligne(1, "F2:Unzoom F7:Save       SF3:Pos 1");
  menut.ligne(2, "F3:Pos 0  F8:Parameters SF6:To compare");
  menut.ligne(3, "F4:Accept F9:Execute");
  menut.ligne(4, "F5:Refuse F10:Quit");
  boite normal(59, 1, 10, 8, 0, 0, 2, 1, 4, 7);
  definir_lignes(normal, {{""}, {"Parametres", FIELD_NONE, 0, 10}, {""}, {"Pos. 0"}, {""},
                         {"", FIELD_FLOAT, 8}, {""}, {"Pos. 1"}, {""}, {"", FIELD_FLOAT, 8}});

  ecran_traitement e(graf1, menut, normal);
  e.champ_debut = 0;
  e.champ_fin = 1;
  e.ouvrir("Normalisation");

  // The guide over the range calcul was last straightened on.
  float xdebut = 0, xfin = 0;
  // A history without a usable range gives false, and the screen then opens without a guide.
  if (plage_redressee(calcul, xdebut, xfin)) {
    float a[4] = {0, 0, 0, 0};
    // A flag of 0 means free, so all four coefficients are fitted and the zeros in a are not kept
    // as constraints.
    const int lista_[4] = {0, 0, 0, 0};
    if (look_for_1(xdebut, xfin, a, lista_)) {
      graf1.ad_f(ligne_b, 1, 9);
      // Called after the curve is added, so that the range is worked out with the guide included.
      graf1.zoom_out();
      e.redessiner();
    }
  }
  e.placer_curseurs(test_, xi_, xf_);

  e.boucle([&](int n) {
    switch (n) {
      case touche::F8: e.lire_debut_fin(); return true;
      case touche::F9: {
        if (e.test_exec || e.reprendre_debut_fin() != 1) return true;
        // The two positions are not interchangeable, so they are not sorted as the limit screen
        // does: the first maps to 0 and the second to 1, and exchanging them would turn each
        // normalised value v into 1 - v.
        const normalisation_refus r = normalisation(e.xi, e.xf);
        if (r != normalisation_refus::aucun) {
          // After a refusal the result is never shown, and the screen is redrawn because the
          // message was put over it.
          dire_refus(r);
          e.tout_redessiner();
          return true;
        }
        graf1.zoom_out();
        e.montrer_resultat();
        return true;
      }
      case touche::F4:
        if (!e.test_exec) return true;
        xi_ = e.xi;
        xf_ = e.xf;
        e.accepter(&pre_nor, "pre_nor", "NORMALISATION",
                   {"Start:", ftoc(e.xi, 2), "End:", ftoc(e.xf, 2), "Step:", ftoc(e.yf - e.yi, 6)});
        return true;
      default: return false;
    }
  });
}
