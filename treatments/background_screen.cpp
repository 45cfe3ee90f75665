// background_screen.cpp - what the two background extraction screens share: the entry
// question, the refusal messages and the pair of plots.
#include "core/workspace.h"
#include "platform/sound.h"
#include "treatments/background.h"
#include "treatments/protocol.h"
#include "ui/dialogs.h"
#include "ui/messages.h"

bool seuil_confirme() {
  // get_inf gives "*" when the history has no such block. The question matters because the 15 eV
  // limit is counted from the edge.
  if (calcul.get_inf("EDGE POSITION", 1) != "*") return true;
  if (won_fic("Edge correction not detected ", "Are you sure that you have done it?")) {
    win_message("The program risks to hang", "if the edge was not extracted...");
    return true;
  }
  win_message("Go to the edge extraction operation", "to continue");
  return false;
}

void refus_fond(int statut) {
  switch (statut) {
    case fond_sans_resultat:
      winmessage("The signal needs points below 15 eV", "and an after-edge end above 15 eV");
      break;
    case fond_egaux:
      winmessage("The pre-edge and after-edge lines", "meet: the edge step is zero");
      break;
    // Among the refusals only fond_trop_peu comes here.
    default: beep(); break;
  }
}

// signal points at tampon because bass and bassm leave their result there.
plots_fond::plots_fond(int curseurs, const char* legende_haut)
    : haut(1, 1, 1, 55, 10, 1, 14, curseurs), bas(1, 1, 12, 55, 10, 1, 14, 0), signal(&tampon) {
  haut.text_dw(legende_haut, 15);
  bas.text_dw("EXAFS Signal", 15);
  bas.active_lin();
}

void plots_fond::montrer_calcul() {
  // The second argument of ad_f is 0 to replace what the plot holds and 1 to add a curve to it.
  haut.ad_f(calcul, 0, 14);
  +haut;
}

void plots_fond::montrer_resultat(std::initializer_list<fichier*> courbes) {
  for (fichier* f : courbes) haut.ad_f(*f, 1, 13);
  haut.zoom_out();
  +haut;
  montrer_signal();
  comparer_bas = 0;
}

void plots_fond::montrer_signal() {
  bas.ad_f(*signal, 0, 12);
  if (repere) bas.ad_f(*repere, 1, 13);
  bas.zoom_out();
  +bas;
  bas_montre = true;
}

void plots_fond::retirer_resultat() {
  if (bas_montre) -bas;
  bas_montre = false;
  montrer_calcul();
}

void plots_fond::agrandir() {
  -haut;
  // Both plots go before the resize, since the enlarged upper one covers the rows from 12 down
  // where the lower one stands.
  if (bas_montre) -bas;
  bas_montre = false;
  haut.nouvel_dimension(1, 1, 1, 56, 21);
  haut.ad_f(calcul, 0, 14);
  // The cursors marked limits on the absorption, which the plot no longer shows.
  for (int i = 0; i < haut.ncr; ++i) haut.desactiv_croix(i);
  haut.text_dw("EXAFS Signal", 15);
  +haut;
}

void plots_fond::comparer(int& comparer_haut) {
  // Kept before the call, because comparation receives the flag by reference and may change it.
  const int etait = comparer_haut;
  comparation(haut, comparer_haut, calcul, nullptr);
  if (!bas_montre) return;
  if (etait) {
    bas.ad_f(*signal, 0, 12);
    if (repere) bas.ad_f(*repere, 1, 13);
    +bas;
    return;
  }
  // The comparison spectrum is looked up by type: a signal of index 4 takes compara[4], and a slot
  // counts as filled only when its own index matches its place.
  const int index = signal->indexer();
  if (index < 0 || index >= n_types || compara[index].indexer() != index) return;
  bas.ad_f(compara[index], 1, 11);
  +bas;
  // Set even if comparation left it at 0, so that the next F6 takes the branch above and removes
  // the added curve.
  comparer_haut = 1;
}

bool plots_fond::touche(int n, ecran_traitement& e, bool accepte) {
  switch (n) {
    case touche::F5:
      if (!e.test_exec || accepte) {
        beep();
        return true;
      }
      retirer_resultat();
      // Lets F9 run again and makes F4 beep until it has.
      e.test_exec = 0;
      return true;
    case touche::F6: comparer(e.comparer); return true;
    case touche::F7:
      -haut;
      if (bas_montre) -bas;
      sauv_inscrit(calcul);
      +haut;
      if (bas_montre) +bas;
      return true;
    case touche::F10:
      if (bas_montre) -bas;
      return true;
    default: return false;
  }
}
