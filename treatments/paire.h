// paire.h - a pair of start and end cursors with their two fields, for the screens that set
// two intervals at once (pre-edge and after-edge backgrounds, two-section baseline).
#pragma once

#include <utility>

#include "core/workspace.h"
#include "treatments/protocol.h"
#include "ui/bgraf.h"
#include "ui/boite.h"
#include "ui/dialogs.h"

// One interval: cursors `curseur` (start) and `curseur + 1` (end) of the screen's plot, and
// the fields that show their abscissas.
struct paire_curseurs {
  int curseur = 0;
  int champ_debut = -1, champ_fin = -1;
  float x0 = 0, y0 = 0;  // start
  float x1 = 0, y1 = 0;  // end

  // The cursors drawn where they stand and the fields showing them.
  void montrer(ecran_traitement& e) const {
    e.montrer_curseur(curseur, x0, y0);
    e.montrer_curseur(curseur + 1, x1, y1);
    e.param.asumf(champ_debut, x0);
    e.param.asumf(champ_fin, x1);
  }
  // The first places on calcul from the remembered ones (calcul_croix), then shown.
  void placer(ecran_traitement& e, int& temoin, float x0_, float x1_) {
    calcul_croix(temoin, x0_, x1_, x0, x1, calcul, y0, y1);
    montrer(e);
  }
  // The start, then the end, chosen with the mouse; a cancelled choice ends it.
  void choisir(ecran_traitement& e) {
    if (e.choisir_curseur(curseur, x0, y0, champ_debut))
      e.choisir_curseur(curseur + 1, x1, y1, champ_fin);
  }
  // Start and end exchanged with their ordinates, cursors and fields.
  void echanger(ecran_traitement& e) {
    std::swap(x0, x1);
    std::swap(y0, y1);
    montrer(e);
  }
};
