// deglitch.cpp - the "Deglitching" screen and its remembered sequence of glitches.
#include "treatments/deglitch.h"

#include "core/workspace.h"
#include "platform/sound.h"
#include "treatments/protocol.h"
#include "ui/bgraf.h"
#include "ui/boite.h"
#include "ui/dialogs.h"

namespace {
// Drives the bridging of successive glitches, with limits kept in file-level arrays that outlive
// the screen. The index k selects the current entry: entrer loads its limits into the cursors and
// the box, execution computes a result from the cursors, and acceptance stores them back before
// moving on. Execution must come before acceptance, since test_exec guards both steps.
constexpr int glitches_max = 10;
// The limits of each glitch at its last acceptance, whether its cursors were ever placed,
// and the total number of glitches in the sequence.
float xi_[glitches_max], xf_[glitches_max];
int test_[glitches_max];
int num_glitches_ = 0;

// Fields of the parameter box: total, current glitch (from 1), start, end.
constexpr int champ_total = 0, champ_glitch = 1, champ_debut = 2, champ_fin = 3;
}  // namespace

void deglitch() {
  // Leaving lowers the total, so a sequence of one ends at 0; this brings it back to one glitch on
  // the next opening.
  if (num_glitches_ <= 0) num_glitches_ = 1;
  bgraf graf1(1, 2);
  boite menut(1, 22, 5);
  menut.ligne(0, "F1:Zoom     F6:Compare   SF1:Manual Zoom");
  menut.ligne(1, "F2:Unzoom   F7:Save      SF6:To compare");
  menut.ligne(2, "F3:Limits   F8:Parameters");
  menut.ligne(3, "F4:Accept   F9:Execute");
  menut.ligne(4, "F5:Refuse   F10:Scape");
  boite degl(59, 1, 19, 15, 2, 0, 2, 1, 4, 7);
  // The order of the four value lines gives the field numbers champ_total to champ_fin; moving one
  // of them means changing those constants too.
  definir_lignes(degl, {{""}, {"Parameters", FIELD_NONE, 0, 10}, {""}, {"Total Num"},
                       {"glitches"}, {""}, {"", FIELD_INT, 1}, {""}, {"Num. glitch"}, {""},
                       {"", FIELD_INT, 1}, {""}, {"Start"}, {""}, {"", FIELD_FLOAT, 8}, {""},
                       {"End"}, {""}, {"", FIELD_FLOAT, 8}});

  ecran_traitement e(graf1, menut, degl);
  e.champ_debut = champ_debut;
  e.champ_fin = champ_fin;
  e.ouvrir("Deglitching");

  int k = 0;  // the current glitch
  auto entrer = [&](int g) {
    k = g;
    e.placer_curseurs(test_[k], xi_[k], xf_[k]);
    degl.asumi(champ_total, num_glitches_);
    degl.asumi(champ_glitch, k + 1);
  };
  entrer(0);

  e.boucle([&](int n) {
    switch (n) {
      case touche::F3:
        // Both cursors are hidden before picking. The end is asked for only once the start has
        // been picked; if the first pick fails, cursor 1 is shown again.
        graf1.desactiv_croix(0);
        graf1.desactiv_croix(1);
        e.redessiner();
        if (e.choisir_curseur(0, e.xi, e.yi, champ_debut))
          e.choisir_curseur(1, e.xf, e.yf, champ_fin);
        else
          graf1.activ_croix(1);
        return true;
      case touche::F8: {
        if (!degl.lireboite()) {
          degl.asumi(champ_total, num_glitches_);
          degl.asumi(champ_glitch, k + 1);
          return true;
        }
        const int total = degl.resi(0), numero = degl.resi(1);
        // Both numbers are checked before either is kept: total 3 with glitch 4 restores the old
        // fields and beeps. Passing the test also implies a total of at least 1.
        if (numero < 1 || numero > total) {
          degl.asumi(champ_total, num_glitches_);
          degl.asumi(champ_glitch, k + 1);
          beep();
          return true;
        }
        num_glitches_ = total;
        k = numero - 1;
        return true;
      }
      case touche::F9:
        // A waiting result blocks another execution until it has been dealt with, and the limits
        // must first be taken back successfully from the box.
        if (e.test_exec || e.reprendre_debut_fin() != 1) return true;
        deglitch(e.xi, e.xf);
        e.montrer_resultat();
        return true;
      case touche::F4:
        if (!e.test_exec) return true;
        // The limits are stored while k still names the accepted glitch, because entrer below
        // changes k and places the cursors anew.
        xi_[k] = e.xi;
        xf_[k] = e.xf;
        e.accepter(nullptr, "", "DEGLITCH", {"START:", ftoc(e.xi, 2), "END:", ftoc(e.xf, 2)});
        entrer(zone_apres_acceptation(k, num_glitches_, k + 1 == num_glitches_));
        e.redessiner();
        return true;
      case touche::F5: {
        // A negative number means there is no glitch to move to, so k and the cursors stay.
        const int suivante = e.refuser_ou_passer(k, num_glitches_);
        if (suivante >= 0) entrer(suivante);
        return true;
      }
      case touche::S_F3: noexist(); return true;
      case touche::F10: --num_glitches_; return true;
      default: return false;
    }
  });
}
