// traitement.cpp - the treatment menu, the admission of operations by file type and the way
// back to a state set aside.
#include "shell/traitement.h"

#include "core/workspace.h"
#include "platform/sound.h"
#include "shell/menus.h"
#include "shell/help.h"
#include "fourier/filtre.h"
#include "fourier/tf.h"
#include "fourier/tfi.h"
#include "treatments/background.h"
#include "treatments/calibration.h"
#include "treatments/deglitch.h"
#include "treatments/edge.h"
#include "treatments/fit.h"
#include "treatments/limit.h"
#include "treatments/normalisation.h"
#include "treatments/operation1.h"
#include "treatments/smoothing.h"
#include "treatments/spline.h"
#include "treatments/protocol.h"
#include "treatments/straighten.h"
#include "ui/boite.h"
#include "ui/dialogs.h"
#include "ui/messages.h"

// Runs the treatment menu as a loop that keeps deciding apart from doing. admission_choix turns a
// choice and the type index of calcul into an action without touching the screen, and traitement
// carries that action out. An operation starts through lancer, either at once or by way of analis,
// which may first have to replace calcul by a state set aside. That restore must succeed before
// the operation is called.
const char* const texte_non_permis[2] = {"This operation is not allowed", "for your treatment file"};
const char* const texte_pha_amp[2] = {"This operation needs",
                                      "a PHA (phase) file and an AMP (amplitude) file"};
const char* const texte_pas_etat[2] = {"No file", " for this operation "};

admission admission_choix(int choice, int t, int numphas, int numamp) {
  using a = admission_action;
  // The bound and the state name travel together: analis compares the bound with the type index,
  // and traitement looks the state up by its name.
  auto par_etat = [](int bound, const char* etat) { return admission{a::analis, bound, etat}; };
  auto seul = [](admission_action action) { return admission{action, 0, ""}; };
  switch (choice) {
    case 0: return seul(a::quit);
    case 1: return seul(a::run);                                  // limit
    case 2: return seul(a::run);                                  // energy calibration
    // Types up to 5 run. No state is named for this choice, so from 6 on it is refused outright
    // instead of offering a replacement.
    case 3: return seul(t < 6 ? a::run : a::refuse_type);         // deglitch
    case 4: return par_etat(5, "pre_lis");                    // smoothing
    case 5: return seul(t == -1 ? a::beep : a::run);              // one-file operations
    case 6: return seul(a::help);
    case 7: return par_etat(3, "pre_rdr");                    // straighten
    case 8: return par_etat(3, "pre_nor");                    // two-point normalisation
    case 9: return par_etat(3, "pre_edge");                   // edge
    case 10: return par_etat(3, "pre_lbas");                  // after-edge background
    // Choices 10, 11 and 17 name the same state, so past bound 3 they offer the same spectrum to
    // go back to.
    case 11: return par_etat(3, "pre_lbas");                  // pre- and after-edge backgrounds
    case 12: return seul(a::run);                                 // two-section baseline
    // A bound alone is only an upper limit, so the lower one is made by switching to -1. Type 4 or
    // 5 passes bound 5; type 3 fails 3 <= -1 and type 7 fails 7 <= 5, and both go on to the state.
    case 13: return par_etat(t >= 4 ? 5 : -1, "pre_tf");      // Fourier transform
    case 14:                                                  // inverse transform
    case 15: return par_etat(t >= 6 ? 8 : -1, "pre_tfi");     // Fourier filter
    case 16:  // fit: the chi(k) of an inverse transform (.ti1 to .ti3) or a fitted curve
      if (!((t >= 9 && t <= 11) || t == 15)) return seul(a::refuse_type);
      // The type is tested before the files, so a spectrum of the wrong type is reported as such
      // even when the phase and amplitude files are absent too.
      return seul(numphas > 0 && numamp > 0 ? a::run : a::refuse_files);
    case 17: return par_etat(3, "pre_lbas");                  // spline background
    default: return seul(a::unknown);
  }
}

// The type is tested first, so an admitted spectrum runs whatever the state holds. With condition
// 3, t = 2 runs; t = 5 gives no_file for a state of 0 points and ask_replace for one of 200.
analis_etape analis_decision(int t, int condition, int etat_points) {
  if (t <= condition) return analis_etape::run;
  if (etat_points <= 0) return analis_etape::no_file;
  return analis_etape::ask_replace;
}

namespace {

// Runs the screen of a choice the admission let through.
void lancer(int choice) {
  // Choices 0 and 6 have actions of their own in traitement and do not get here.
  switch (choice) {
    case 1: limit(calcul); break;
    case 2: fcali(calcul, calibre); break;
    case 3: deglitch(); break;
    case 4: fliss(); break;
    case 5: operation1(); break;
    case 7: fredres(); break;
    case 8: fnormalisation(); break;
    case 9: fseuil(); break;
    case 10: flignebas(); break;
    case 11: flignebas2(); break;
    case 12: ligne_base_dic(); break;
    case 13: fft(); break;
    case 14: ffti(); break;
    case 15: filtre(); break;
    case 16: fit(); break;
    case 17: fspline(); break;
    default: winexistant(); break;
  }
}

}  // namespace

void traitement() {
  aide_ecran = [](const std::string& nom) { onlhelp(help_file(nom)); };
  for (;;) {
    // The admission is worked out afresh on each turn, because the operation just run or a restore
    // may have changed the type of calcul.
    const int choice = mtraiter();
    const admission adm = admission_choix(choice, calcul.indexer(), numphas, numamp);
    switch (adm.action) {
      case admission_action::quit: return;
      case admission_action::run: lancer(choice); break;
      case admission_action::analis:
        // The result of etat_par_nom is dereferenced at once, so each state name given in
        // admission_choix must be one it knows.
        analis(adm.bound, *etat_par_nom(adm.etat), adm.etat, [choice] { lancer(choice); });
        break;
      case admission_action::refuse_type:
        winmessage(texte_non_permis[0], texte_non_permis[1]);
        break;
      case admission_action::refuse_files: winmessage(texte_pha_amp[0], texte_pha_amp[1]); break;
      case admission_action::beep: beep(); break;
      case admission_action::help: onlhelp(help_file("M_treat.hlp")); break;
      case admission_action::unknown: winexistant(); break;
    }
  }
}

// func is called at most once: directly for an admitted type, or after both the user's consent and
// a successful restore. The return value does not tell whether it ran.
int analis(int condition, fichier& pre, const std::string& text,
           const std::function<void()>& func) {
  switch (analis_decision(calcul.indexer(), condition, pre.nnpt())) {
    case analis_etape::run: func(); break;
    case analis_etape::no_file: winmessage(texte_pas_etat[0], texte_pas_etat[1]); break;
    case analis_etape::ask_replace:
      // Consent has to come before essai_remplir, which puts the state in the place of calcul.
      if (!atention_remplace_calcul(pre)) break;
      if (calcul.essai_remplir(pre, text))
        func();
      else
        winmessage("The state set aside could not", "be read back from the working directory");
      break;
  }
  return 1;
}

int atention_remplace_calcul(fichier& pre) {
  // An answer other than 1 or 2 counts as a refusal, so a mistyped 7 keeps calcul just as 0 does.
  switch (option(calcul.nom_ext(), pre.nom_ext())) {
    case 1: return 1;
    case 2: sauv(calcul); return 1;  // replaced whether or not the save was completed
    default: return 0;
  }
}

int option(const std::string& n_cal, const std::string& n_pre) {
  boite b(0, 0, 12, 11, 1, 0, 0);
  b.ligne(0, "Attention !", FIELD_NONE, 0, 2, 4);
  b.ligne(1, "");
  b.ligne(2, "Your file can not access");
  b.ligne(3, "the selected operation");
  b.ligne(4, "You can replace the file " + n_cal);
  b.ligne(5, "and use the file named " + n_pre);
  b.ligne(6, "");
  b.ligne(7, "0: Quit", FIELD_NONE, 0, 1, 11);
  b.ligne(8, "1: Replace", FIELD_NONE, 0, 1, 11);
  b.ligne(9, "2: Save " + n_cal + " and have access to this operation", FIELD_NONE, 0, 1, 11);
  b.ligne(10, "");
  b.ligne(11, "Your choice...", FIELD_INT, 1);
  +b;
  const int r = b.lireboite() ? b.resi(0) : 0;
  -b;
  return r;
}
