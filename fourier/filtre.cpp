// filtre.cpp - the "FFT Filter" screen: one band of distances taken out of the signal.
#include <string>

#include "core/workspace.h"
#include "fourier/commun.h"
#include "fourier/filtre.h"
#include "fourier/tf.h"
#include "platform/sound.h"
#include "treatments/protocol.h"
#include "ui/bgraf.h"
#include "ui/boite.h"

namespace {
// Start and end of the last acceptance, and whether they were ever set.
float xi_ = 0, xf_ = 0;
int test_ = 0;
}  // namespace

// F9 computes into tampon and shows it, then F4 accepts it or F5 goes back to the transform; in
// between, e.test_exec holds off a second execution and the choice of cursors.
void filtre() {
  bgraf graf1(1, 2);
  boite menut(1, 22, 5);
  menut.ligne(0, "F1:Zoom     F6:Compare    SF1:Manual Zoom");
  menut.ligne(1, "F2:Unoom    F7:Save       SF3:Pos One");
  menut.ligne(2, "F3:Pos Zero F8:Parameters SF3:To compare");
  menut.ligne(3, "F4:Accept   F9:Execute");
  menut.ligne(4, "F5:Refuse   F10:Scape");
  boite param(59, 1, 10, 8, 0, 0, 2, 1, 4, 7);
  param.ligne(0, "");
  param.ligne(1, "Parameters", FIELD_NONE, 0, 1, 10);
  param.ligne(2, "");
  param.ligne(3, "Start");
  param.ligne(4, "");
  param.ligne(5, "", FIELD_FLOAT, 8);
  param.ligne(6, "");
  param.ligne(7, "End");
  param.ligne(8, "");
  param.ligne(9, "", FIELD_FLOAT, 8);

  ecran_traitement e(graf1, menut, param);
  e.champ_debut = 0;
  e.champ_fin = 1;
  vue_fourier vue(e);
  e.ouvrir("FFT Filter");
  e.placer_curseurs(test_, xi_, xf_);
  // Kept apart from e.xi and e.xf because F8 can change those while a result is on screen; the
  // acceptance has to log the band that was really removed.
  float executes[2] = {0, 0};  // start and end of the result shown

  e.boucle([&](int n) {
    const bool transformee = est_transformee(calcul);
    switch (n) {
      case touche::F3:
      case touche::S_F3:
        // The cursors pick R values: refused while the plot shows a k signal.
        if (!transformee || e.test_exec) beep();
        return !transformee || e.test_exec;
      case touche::F4:
        if (!e.test_exec) return true;
        // The stored cursors are dropped, so a later revenir has none to light again.
        vue.oublier();
        e.accepter(&pre_tfi, "pre_tfi", "FFT FILTER",
                   {"START:", ftoc(executes[0], 2), "END:", ftoc(executes[1], 2)});
        xi_ = executes[0];
        xf_ = executes[1];
        return true;
      case touche::F5:
        if (e.test_exec) vue.revenir();
        return true;
      case touche::F6: vue.comparer(); return true;
      case touche::F8:
        if (param.lireboite()) {
          float s = param.resf(0), f = param.resf(1);
          // s and f are copies: when either is refused, the limits and the cursors keep their old
          // values.
          if (prendre_abscisse(calcul, s) && prendre_abscisse(calcul, f)) {
            e.xi = s;
            e.xf = f;
            graf1.cr[0].posx = s;
            graf1.cr[1].posx = f;
            // While a result is shown the plot's axis is k, so the new R positions are only
            // stored; the cursors appear there once revenir lights them.
            if (!e.test_exec) {
              e.montrer_curseur(0, e.xi, e.yi);
              e.montrer_curseur(1, e.xf, e.yf);
              +graf1;
            }
          } else {
            beep();
          }
        }
        // Reached after a cancel or a refusal too, so the fields go back to the limits in force.
        param.asumf(0, e.xi);
        param.asumf(1, e.xf);
        return true;
      case touche::F9:
        if (e.xi == e.xf || e.test_exec) return true;
        if (!transformee) {
          beep();
          return true;
        }
        // The rows of the band are walked upwards from start to end: 3.0 to 1.0 would clear
        // nothing, so the limits become 1.0 to 3.0.
        if (e.xi > e.xf) {
          e.echanger_debut_fin();
        }
        if (!filtre(pas_tf, e.xi, e.xf)) {
          beep();
          return true;
        }
        executes[0] = e.xi;
        executes[1] = e.xf;
        vue.montrer_resultat();
        return true;
      default: return false;
    }
  });
}
