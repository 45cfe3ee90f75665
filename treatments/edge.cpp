// edge.cpp - the "Edge Determination" screen.
#include "treatments/edge.h"

#include "core/workspace.h"
#include "platform/sound.h"
#include "treatments/protocol.h"
#include "ui/bgraf.h"
#include "ui/boite.h"
#include "ui/dialogs.h"
#include "ui/messages.h"

namespace {
// The edge of the last execution (also where the cursor opens) and whether it was ever set.
float xi_ = 0;
int test_ = 0;
}  // namespace

// The working position lives in e.xi, and F9 alone copies it into xi_, so a position tried and
// abandoned is not remembered for the next opening.
void fseuil() {
  bgraf graf1(1, 1);
  boite menut(1, 22, 5);
  menut.ligne(0, "F1:Zoom      F6:Compare   SF1:Manual Zoom");
  menut.ligne(1, "F2:Unzoom    F7:Save      SF6: To compare");
  menut.ligne(2, "F3:Pos Edge  F8:Parameters");
  menut.ligne(3, "F4:          F9:Execute (Accept)");
  menut.ligne(4, "F5:          F10:Quit");
  boite seuil(58, 1, 6, 5, 0, 0, 1, 1, 4, 7);
  seuil.ligne(0, "");
  seuil.ligne(1, "Parameters", FIELD_NONE, 0, 1, 10);
  seuil.ligne(2, "");
  seuil.ligne(3, calcul.indexer() == 3 ? "Position (eV)" : "Position (pix)");
  seuil.ligne(4, "");
  seuil.ligne(5, "", FIELD_FLOAT, 8);

  // The derivative must be ready before the cursor is placed, because calcul_croix is given tampon
  // and not calcul. The same abscissa is passed for both ends, as this screen has a single cursor.
  copiderive(tampon, calcul);
  ecran_traitement e(graf1, menut, seuil);
  e.champ_debut = 0;
  e.ouvrir("Edge Determination");
  graf1.ad_f(tampon, 1, 12);
  calcul_croix(test_, xi_, xi_, e.xi, e.xi, tampon, e.yi, e.yi);
  e.montrer_curseur(0, e.xi, e.yi);
  e.redessiner();
  seuil.asumf(0, e.xi);

  e.boucle([&](int n) {
    switch (n) {
      case touche::F8: {
        // The typed value stays in v until prendre_abscisse admits it; on a refusal or a cancelled
        // box, e.xi is unchanged and is written back into the field.
        float v = e.xi;
        if (seuil.lireboite()) {
          v = seuil.resf(0);
          if (prendre_abscisse(calcul, v)) {
            e.xi = v;
            e.montrer_curseur(0, e.xi, e.yi);
            e.redessiner();
          } else {
            beep();
          }
        }
        seuil.asumf(0, e.xi);
        return true;
      }
      case touche::F9:
        // A second run would subtract the edge again from abscissas already referred to it.
        if (e.test_exec) return true;
        // The state is set aside before decaler overwrites the abscissas of calcul; afterwards
        // pre_edge would hold shifted energies.
        if (!set_aside_state(pre_edge, "pre_edge")) e.tout_redessiner();  // after its box
        xi_ = e.xi;
        decaler(calcul, xi_);
        graf1.desactiv_croix(0);
        graf1.ad_f(calcul, 0, 14);
        graf1.zoom_out();
        e.redessiner();
        calcul.ad_inf("EDGE POSITION", 1, "Position", ftoc(xi_, 2));
        e.test_exec = 1;
        return true;
      case touche::F4:
      case touche::F5:
      case touche::S_F3: noexist(); return true;
      default: return false;
    }
  });
}
