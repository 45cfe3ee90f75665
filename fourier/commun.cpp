// commun.cpp - the views shared by the Fourier screens.
#include "fourier/commun.h"

#include "core/workspace.h"
#include "ui/bgraf.h"
#include "ui/dialogs.h"

// Switches the plot between calcul with its cursors and one curve alone. montrer notes each lit
// cursor before putting it out; revenir lights just those again, empties the list and clears
// test_exec.
fichier& vue_fourier::tampon_() { return tampon; }

void vue_fourier::montrer(fichier& f, int couleur) {
  bgraf& g = e_.graf1;
  for (int i = 0; i < g.ncr; ++i)
    if (g.cr[i].status) {
      ranges_.push_back(i);
      g.desactiv_croix(i);
    }
  g.ad_f(f, 0, couleur);
  g.zoom_out();
  +g;
}

void vue_fourier::revenir() {
  bgraf& g = e_.graf1;
  g.ad_f(calcul, 0, 14);
  g.zoom_out();
  for (int i : ranges_) g.cr[i].status = 1;
  ranges_.clear();
  e_.test_exec = 0;
  +g;
}

void vue_fourier::comparer() {
  comparation(e_.graf1, e_.comparer, e_.test_exec ? tampon : calcul, nullptr);
}
