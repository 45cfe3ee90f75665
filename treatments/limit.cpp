// limit.cpp - the "Limits Selection" screen.
#include "treatments/limit.h"

#include "core/workspace.h"
#include "platform/sound.h"
#include "treatments/protocol.h"
#include "ui/bgraf.h"
#include "ui/boite.h"

namespace {
// Cursor positions at the last acceptance, and whether they were ever set.
float xi_ = 0, xf_ = 0;
int temoin_ = 0;
}  // namespace

// The key handler returns true for a key it has dealt with and false to leave it to the common
// protocol, so the zoom, cursor and comparison keys need no case here.
void limit(fichier& arg) {
  bgraf graf1(1, 2);
  boite menut(1, 22, 5);
  menut.ligne(0, "F1:Zoom   F6:Compare    SF1:Manual Zoom");
  menut.ligne(1, "F2:Unzoom F7:Save       SF3:End");
  menut.ligne(2, "F3:Start  F8:Parameters SF4:Auto Axes");
  menut.ligne(3, "F4:Accept F9:Execute    SF6:To compare");
  menut.ligne(4, "F5:Refuse F10:Quit");
  boite param(59, 1, 8, 6, 0, 0, 2, 1, 4, 7);
  param.ligne(0, "Parameters", FIELD_NONE, 0, 1, 10);
  param.ligne(1, "");
  param.ligne(2, "Start");
  param.ligne(3, "");
  param.ligne(4, "", FIELD_FLOAT, 8);
  param.ligne(5, "End");
  param.ligne(6, "");
  param.ligne(7, "", FIELD_FLOAT, 8);

  ecran_traitement e(graf1, menut, param);
  e.axes_auto = true;
  e.champ_debut = 0;
  e.champ_fin = 1;
  e.ouvrir("Limits Selection");
  e.placer_curseurs(temoin_, xi_, xf_);

  e.boucle([&](int n) {
    switch (n) {
      case touche::F8: e.lire_debut_fin(); return true;
      case touche::F9:
        if (e.test_exec || e.xi == e.xf) {
          beep();
          return true;
        }
        // Ordering the ends before the cut also orders the history block: cursors at 8 and 3 are
        // limited from 3 to 8, and F4 then writes 3 as START.
        if (e.xi > e.xf) e.echanger_debut_fin();
        limiter(arg, e.xi, e.xf);
        e.montrer_resultat();
        return true;
      case touche::F4:
        if (!e.test_exec) return true;
        // Kept at file level so that the next opening can pass them to placer_curseurs.
        xi_ = e.xi;
        xf_ = e.xf;
        e.accepter(nullptr, "", "LIMITATION", {"START:", ftoc(e.xi, 2), "END:", ftoc(e.xf, 2)});
        return true;
      default: return false;
    }
  });
}
