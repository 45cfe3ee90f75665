// tfi.cpp - the "Inverse FFT" screen: four R limits around one shell, the filter curve, the
// inverse transform and the phase and amplitude extraction.
#include <string>

#include "core/workspace.h"
#include "fourier/commun.h"
#include "fourier/tf.h"
#include "fourier/tfi.h"
#include "platform/sound.h"
#include "treatments/protocol.h"
#include "ui/bgraf.h"
#include "ui/boite.h"
#include "ui/dialogs.h"
#include "ui/messages.h"

namespace {

// The slot an extracted table goes to: the next of the four while count is below 4
// (count raised), then the fourth again, count staying at 4. (Read files rotate over the
// first three; an extraction may fill the fourth.)
int slot_extraite(int& count) { return count < 4 ? count++ : 3; }


// Limits and cursor ordinates of the last acceptance (Start 1, Start 2, End 1, End 2).
float x_[4] = {0, 0, 0, 0}, y_[4] = {0, 0, 0, 0};
int test_ = 0;  // the screen was used (set by its first calcul_croix)
// The correction values last typed.
int nvoisins_ = 1;
float distance_ = 2.0f;

boite boite_parametres() {
  boite b(59, 1, 18, 14, 0, 0, 4, 1, 4, 7);
  const char* noms[4] = {"Start 1", "Start 2", "End 1", "End 2"};
  b.ligne(0, "");
  b.ligne(1, "Parameters", FIELD_NONE, 0, 1, 10);
  for (int i = 0; i < 4; ++i) {
    b.ligne(2 + 4 * i, "");
    b.ligne(3 + 4 * i, noms[i]);
    b.ligne(4 + 4 * i, "");
    b.ligne(5 + 4 * i, "", FIELD_FLOAT, 8);
  }
  return b;
}

// The phase and amplitude of the shell between the limits x: the correction box, the
// extraction on its own scratch files, the amplitude then the phase offered for saving and
// put in the next am and ph slots. calcul and tampon do not change.
void phas_amp(float pas, const float x[4]) {
  boite b(1, 1, 5, 3, 1, 0, 1);
  b.ligne(0, "Correction Values");
  b.ligne(1, "");
  b.ligne(2, "Num.Neighbors", FIELD_INT, 2);
  b.ligne(3, "");
  b.ligne(4, "Distance", FIELD_FLOAT, 7);
  +b;
  b.asumi(0, nvoisins_);
  b.asumf(1, distance_, 3);
  const int ok = b.lireboite();
  -b;
  if (!ok) return;
  nvoisins_ = b.resi(0);
  distance_ = b.resf(0);
  fichier amp, pha;
  switch (phase_amplitude(calcul, x, nvoisins_, distance_, pas, amp, pha)) {
    case refus_pa::aucun: break;
    case refus_pa::voisins: beep(); return;
    case refus_pa::limites:
      winmessage("Start 2 and End 1 must lie on the", "rising and falling flanks of a peak");
      return;
    case refus_pa::non_fini:
      winmessage("The phase or the amplitude", "would not be a number: not extracted");
      return;
  }
  sauv(amp);
  fichier& a = am[slot_extraite(numamp)];
  copifichier(a, amp);
  a.ini_inf();
  sauv(pha);
  fichier& p = ph[slot_extraite(numphas)];
  copifichier(p, pha);
  p.ini_inf();
}

}  // namespace

void ffti() {
  bgraf graf1(1, 4);
  boite menut(1, 22, 5);
  menut.ligne(0, "F1:Zoom   F6:Compare    SF1:Manual Zoom");
  menut.ligne(1, "F2:Unzoom F7:Save       SF3:End");
  menut.ligne(2, "F3:Start  F8:Parameters SF4:Phas/Amp");
  menut.ligne(3, "F4:Accept F9:Execute    SF5:See Filter");
  menut.ligne(4, "F5:Refuse F10:Quit      SF6:To compare");
  boite param = boite_parametres();
  ecran_traitement e(graf1, menut, param);
  vue_fourier vue(e);
  e.ouvrir("Inverse FFT");

  // One remembered state for the four limits: the first pair set at the first use takes
  // the whole R range, and before any acceptance the second pair keeps its zeros.
  float x[4], y[4];
  calcul_croix(test_, x_[0], x_[2], x[0], x[2], calcul, y[0], y[2]);
  calcul_croix(test_, x_[1], x_[3], x[1], x[3], calcul, y[1], y[3]);
  auto ecrire = [&] {
    for (int i = 0; i < 4; ++i) param.asumf(i, x[i]);
  };
  for (int i = 0; i < 4; ++i) e.montrer_curseur(i, x[i], y[i]);
  ecrire();
  auto lire = [&](float v[4]) {
    for (int i = 0; i < 4; ++i) v[i] = param.resf(i);
  };
  // calcul with the comparison curve when it is on, and the filter of the limits in the box.
  auto montrer_filtre = [&] {
    float v[4];
    lire(v);
    graf1.ad_f(calcul, 0, 14);
    const int n = calcul.indexer() - 5;
    if (e.comparer && compara[n + 8].indexer() == n + 8 && compara[n + 8].nnpt() > 0)
      graf1.ad_f(compara[n + 8], 1, 9);
    const int r = tfi__(v, 1);
    if (r) graf1.ad_f(tampon, 1, 12);
    +graf1;
    return r;
  };
  if (est_transformee(calcul) && !montrer_filtre()) beep();

  float executees[4] = {0, 0, 0, 0};  // the limits of the result shown
  // F3 / SF3: the pair of cursors first, second chosen in turn, then their order checked.
  auto choisir = [&](int premier, int second, bool debut) {
    const float ax[2] = {x[premier], x[second]}, ay[2] = {y[premier], y[second]};
    graf1.desactiv_croix(premier);
    graf1.desactiv_croix(second);
    for (int i : {premier, second}) {
      if (!e.choisir_curseur(i, x[i], y[i], i)) break;
    }
    graf1.activ_croix(premier);
    graf1.activ_croix(second);
    const bool faux = debut ? x[0] > x[1] || x[0] > x[2] || x[1] > x[2]
                            : x[2] > x[3] || x[2] < x[1] || x[3] < x[1];
    if (faux) {
      beep();
      x[premier] = ax[0], x[second] = ax[1];
      y[premier] = ay[0], y[second] = ay[1];
      e.montrer_curseur(premier, x[premier], y[premier]);
      e.montrer_curseur(second, x[second], y[second]);
      ecrire();
      +graf1;
      return;
    }
    if (!montrer_filtre()) beep();
  };

  e.boucle([&](int n) {
    const bool transformee = est_transformee(calcul);
    switch (n) {
      case touche::F3:
      case touche::S_F3:
        // The cursors pick R values: refused while the plot shows a k signal.
        if (!transformee || e.test_exec)
          beep();
        else if (n == touche::F3)
          choisir(0, 1, true);
        else
          choisir(2, 3, false);
        return true;
      case touche::F4:
        if (!e.test_exec) return true;
        vue.oublier();
        e.accepter(&pre_tfi, "pre_tfi", "INVERSE TF",
                   {"START_1:", ftoc(executees[0], 2), "START_2:", ftoc(executees[1], 2),
                    "END_1:", ftoc(executees[2], 2), "END_2:", ftoc(executees[3], 2)});
        for (int i = 0; i < 4; ++i) {
          x_[i] = executees[i];
          y_[i] = y[i];
        }
        test_ = 1;
        return true;
      case touche::F5:
        if (e.test_exec) vue.revenir();
        return true;
      case touche::F6:
        vue.comparer();
        return true;
      case touche::F8:
        if (param.lireboite()) {
          float v[4];
          lire(v);
          bool ok = true;
          for (int i = 0; i < 4 && ok; ++i) ok = prendre_abscisse(calcul, v[i]);
          if (ok) {
            for (int i = 0; i < 4; ++i) {
              x[i] = v[i];
              graf1.cr[i].posx = x[i];  // shown again with the transform after a result
              if (!e.test_exec) e.montrer_curseur(i, x[i], y[i]);
            }
          } else {
            beep();
          }
        }
        ecrire();
        return true;
      case touche::F9: {
        float v[4];
        lire(v);
        if (v[0] == v[3] || e.test_exec) return true;
        if (!transformee || !tfi__(v, 2)) {
          beep();
          return true;
        }
        for (int i = 0; i < 4; ++i) executees[i] = v[i];
        vue.montrer_resultat();
        return true;
      }
      case touche::S_F4: {
        float v[4];
        lire(v);
        if (calcul.indexer() >= 9 || !transformee) {
          beep();
          affiche("This operation", "must be done", "before I-FFT");
          return true;
        }
        -menut;
        -graf1;
        phas_amp(pas_tf, v);
        +graf1;
        +menut;
        return true;
      }
      case touche::S_F5:
        if (e.test_exec || !transformee)
          beep();
        else
          montrer_filtre();
        return true;
      default: return false;
    }
  });
}
