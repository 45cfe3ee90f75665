// tf.cpp - the "FFT" screen: window, limits and power of k, one transform or the three
// powers side by side, the imaginary part and the full screen.
#include <algorithm>
#include <string>
#include <vector>

#include "core/workspace.h"
#include "fourier/commun.h"
#include "fourier/tf.h"
#include "platform/sound.h"
#include "treatments/protocol.h"
#include "ui/bgraf.h"
#include "ui/boite.h"
#include "ui/dialogs.h"
#include "ui/messages.h"

namespace {

// Values of the last acceptance (ordre_ 0: none yet).
int ordre_ = 0, numw_ = 0, nummode_ = 0;
float tau_ = 1.0f;
float xi_1 = 0, xf_1 = 0, xi_2 = 0, xf_2 = 0;  // x1, x2, x3, x4
int test1_ = 0, test2_ = 0;                     // the pairs x1 / x4 and x3 / x2 were accepted

// The parameter box of the four-limit windows (kaiser false) or of the Kaiser window.
boite boite_parametres(bool kaiser) {
  boite b(58, 1, kaiser ? 9 : 11, kaiser ? 5 : 6, 1, 0, kaiser ? 3 : 4, 1, 4, 7);
  b.ligne(0, "Parameters", FIELD_NONE, 0, 1, 10);
  b.ligne(1, "");
  b.ligne(2, "K/Order", FIELD_INT, 1);
  b.ligne(3, "");
  b.ligne(4, "x1", FIELD_FLOAT, 8);
  b.ligne(5, "");
  b.ligne(6, "x2", FIELD_FLOAT, 8);
  b.ligne(7, "");
  if (kaiser) {
    b.ligne(8, "Tau", FIELD_FLOAT, 8);
  } else {
    b.ligne(8, "x3", FIELD_FLOAT, 8);
    b.ligne(9, "");
    b.ligne(10, "x4", FIELD_FLOAT, 8);
  }
  return b;
}

boite boite_mode() {
  boite b(58, 15, 6, 4, 0, 2, 0);
  b.ligne(0, "Computing mode", FIELD_NONE, 0, 1, 11);
  b.ligne(1, "");
  b.ligne(2, "", FIELD_TEXT, 12);
  b.ligne(3, "Window", FIELD_NONE, 0, 1, 11);
  b.ligne(4, "");
  b.ligne(5, "", FIELD_TEXT, 8);
  return b;
}

boite boite_aide(int quelle) {
  boite b(1, 23, 5);
  if (quelle == 0) {
    b.ligne(0, "F1:Zoom   F6:Compare    SF1:Manual Zoom");
    b.ligne(1, "F2:Unzoom F7:Save       SF2:See precedent");
    b.ligne(2, "F3:Start  F8:Parameters SF3:End");
    b.ligne(3, "F4:Accept F9:Execute    SF4:Select Window");
    b.ligne(4, "F5:Refuse F10:Quit      SF10:Other Menu");
  } else {
    b.ligne(0, "SF5: Select Mode: One k / k1, k2 et k3");
    b.ligne(1, "SF6: To compare");
    b.ligne(2, "SF7: Plot imaginary part");
    b.ligne(3, "SF8: Full Screen");
    b.ligne(4, "SF10:Other Menu");
  }
  return b;
}

// The three powers side by side, each computed into a file of its own: tampon and a shown
// result stay as they were. false (nothing shown) when the window is refused.
bool mode123(const fenetre_tf& w, float pas) {
  fichier t[3];
  for (int n = 1; n <= 3; ++n)
    if (transformee(calcul, w, pas, n, t[n - 1]) != refus_tf::aucun) return false;
  const int places[3][2] = {{1, 1}, {36, 1}, {1, 15}};
  std::vector<bgraf> plots;
  plots.reserve(3);
  for (int n = 0; n < 3; ++n) {
    plots.emplace_back(1, places[n][0], places[n][1], 34, 13, 1, 14, 0);
    plots[n].text_dw("K" + std::to_string(n + 1), 15);
    plots[n].ad_f(t[n], 0, 12);
    +plots[n];
  }
  boite suite(45, 17, 3);
  suite.ligne(0, "Press any");
  suite.ligne(1, "Key to");
  suite.ligne(2, "Follow");
  show_until_key(suite);
  for (bgraf& g : plots) -g;
  return true;
}

}  // namespace

void fft() {
  const int sur_la_grille = mis_pas_ct(pas_tf, calcul.indexer() == 4 ? 1 : 0);
  if (sur_la_grille == 0) {
    winmessage("This spectrum holds too few points", "for the grid of the transform");
    return;
  }
  if (sur_la_grille < 0) {
    winmessage("The k range of this spectrum is too wide", "for the grid of the transform");
    return;
  }

  fenetre_tf w;
  int ordre = 3, nummode = 0;
  if (ordre_ != 0) {
    w.numw = numw_;
    nummode = nummode_;
    ordre = ordre_;
    w.tau = tau_;
  }
  bgraf graf1(1, 4);
  boite aide[2] = {boite_aide(0), boite_aide(1)};
  int aide_montree = 0;
  boite menut = aide[0];
  boite param = boite_parametres(w.numw == 3);
  boite mode = boite_mode();
  ecran_traitement e(graf1, menut, param);
  vue_fourier vue(e);
  e.ouvrir("FFT");
  +mode;
  mode.asumc(0, noms_mode[nummode]);
  mode.asumc(1, noms_fenetre[w.numw]);

  // x[0..3] = x1..x4 with their cursor ordinates.
  float x[4], y[4];
  int t1 = test1_, t2 = test2_;
  calcul_croix(t1, xi_1, xf_2, x[0], x[3], calcul, y[0], y[3]);
  calcul_croix(t2, xi_2, xf_1, x[2], x[1], calcul, y[2], y[1]);
  auto kaiser = [&] { return w.numw == 3; };
  // The fields and the cursors from x and the power.
  auto remplir = [&] {
    param.asumi(0, ordre);
    if (kaiser()) {
      x[1] = x[3];
      x[2] = x[0];
      param.asumf(1, x[0]);
      param.asumf(2, x[3]);
      param.asumf(3, w.tau);
    } else {
      for (int i = 0; i < 4; ++i) param.asumf(i + 1, x[i]);
    }
  };
  auto curseurs = [&] {
    for (int i = 0; i < 4; ++i) graf1.desactiv_croix(i);
    if (kaiser()) {
      e.montrer_curseur(0, x[0], y[0]);
      e.montrer_curseur(1, x[3], y[3]);
    } else {
      for (int i = 0; i < 4; ++i) e.montrer_curseur(i, x[i], y[i]);
    }
  };
  remplir();
  curseurs();
  +graf1;
  // The help, parameter and mode boxes drawn again with their values.
  auto montrer_boites = [&] {
    +menut;
    +param;
    +mode;
    remplir();
    mode.asumc(0, noms_mode[nummode]);
    mode.asumc(1, noms_fenetre[w.numw]);
  };

  bool accepte = false, imaginaire = false, plein_ecran = false;
  fenetre_tf executee;  // the window and power of the result shown
  int ordre_execute = 0;
  // The ordinate of calcul at abscissa a (its first point at or beyond it).
  auto ordonnee = [&](float a) {
    return calcul.data(1, std::min(position(a, calcul, 0), calcul.nnpt() - 1));
  };
  // The limits typed in the box, checked; false with the fields set back and a beep.
  auto lire_limites = [&] {
    float v[4];
    if (kaiser()) {
      v[0] = param.resf(0);
      v[3] = param.resf(1);
      v[1] = v[3];
      v[2] = v[0];
    } else {
      for (int i = 0; i < 4; ++i) v[i] = param.resf(i);
    }
    bool ok = kaiser() ? v[0] < v[3] : v[0] < v[1] && v[1] < v[2] && v[2] < v[3];
    for (int i = 0; i < 4 && ok; ++i) ok = prendre_abscisse(calcul, v[i]);
    if (ok) {
      for (int i = 0; i < 4; ++i) {
        x[i] = v[i];
        y[i] = ordonnee(v[i]);
      }
    } else {
      beep();
    }
    remplir();
    return ok;
  };
  // The power in the box, kept within 1 to 3 (a beep when it had to be set back).
  auto lire_ordre = [&] {
    const int typed = param.resi(0);
    ordre = std::clamp(typed, 1, 3);
    if (ordre != typed) beep();
    param.asumi(0, ordre);
  };
  // F3 / SF3: the cursors of a pair chosen in turn; a cancel ends the choice.
  auto choisir = [&](std::initializer_list<int> limites) {
    for (int i : limites) {
      const int curseur = kaiser() ? (i == 0 ? 0 : 1) : i;
      const int champ = kaiser() ? (i == 0 ? 1 : 2) : i + 1;
      if (!e.choisir_curseur(curseur, x[i], y[i], champ)) break;
    }
    if (kaiser()) {
      x[1] = x[3];
      x[2] = x[0];
    }
  };

  e.boucle([&](int n) {
    switch (n) {
      case touche::F3:
      case touche::S_F3:
        // Refused once a transform is accepted. The cursors stand on the k axis: a transform
        // shown gives the plot back to the signal first, as F5 does.
        if (accepte) {
          beep();
          return true;
        }
        if (e.test_exec) {
          imaginaire = false;
          vue.revenir();
        }
        if (n == touche::F3) {
          choisir(kaiser() ? std::initializer_list<int>{0} : std::initializer_list<int>{0, 1});
        } else {
          choisir(kaiser() ? std::initializer_list<int>{3} : std::initializer_list<int>{2, 3});
        }
        return true;
      case touche::F4:
        if (!e.test_exec) {
          beep();
          return true;
        }
        {
          const fenetre_tf& f = executee;
          std::vector<std::string> items = {"Order", ftoc(static_cast<float>(ordre_execute), 2), "Window",
                                            noms_fenetre[f.numw]};
          const float lim[4] = {f.x1, f.numw == 3 ? f.x1 : f.x2, f.numw == 3 ? f.x4 : f.x3,
                                f.x4};
          for (int i = 0; i < 4; ++i) {
            items.push_back("LIMIT " + std::to_string(i + 1));
            items.push_back(ftoc(lim[i], 2));
          }
          if (f.numw != 3) {
            items.push_back("TAU");
            items.push_back(ftoc(f.tau, 2));
          }
          vue.oublier();
          imaginaire = false;
          e.accepter(&pre_tf, "pre_tf", "FOURIER T.", items);
          graf1.text_dw("FFT", 15);
          +graf1;
          xi_1 = f.x1;
          xf_1 = f.x2;
          xi_2 = f.x3;
          xf_2 = f.x4;
          test1_ = test2_ = 1;
          ordre_ = ordre_execute;
          numw_ = f.numw;
          nummode_ = nummode;
          tau_ = f.tau;
          accepte = true;
        }
        return true;
      case touche::F5:
        if (e.test_exec) {
          imaginaire = false;
          vue.revenir();
        } else {
          beep();
        }
        return true;
      case touche::F6: vue.comparer(); return true;
      case touche::F8:
        if (accepte) {
          beep();
          return true;
        }
        if (param.lireboite()) {
          lire_ordre();
          if (kaiser()) w.tau = param.resf(2);  // kept as typed; F9 uses it
          if (lire_limites()) curseurs(), +graf1;
        } else {
          remplir();
        }
        return true;
      case touche::F9: {
        if (accepte) {
          beep();
          return true;
        }
        lire_ordre();
        fenetre_tf f = w;
        if (kaiser()) {
          f.x1 = param.resf(0);
          f.x4 = param.resf(1);
          f.x2 = f.x4;
          f.x3 = f.x1;
          f.tau = param.resf(2);
          w.tau = f.tau;
        } else {
          f.x1 = param.resf(0);
          f.x2 = param.resf(1);
          f.x3 = param.resf(2);
          f.x4 = param.resf(3);
        }
        if (nummode == 1) {
          -menut;
          -param;
          -mode;
          -graf1;
          if (!mode123(f, pas_tf)) beep();
          if (!plein_ecran) montrer_boites();
          +graf1;
          return true;
        }
        if (tf__(f, pas_tf, ordre) != refus_tf::aucun) {
          beep();
          return true;
        }
        executee = f;
        ordre_execute = ordre;
        imaginaire = false;
        if (e.test_exec) {
          graf1.ad_f(tampon, 0, 12);
          graf1.zoom_out();
          +graf1;
        } else {
          vue.montrer_resultat();
        }
        return true;
      }
      case touche::S_F4: {
        const bool avant = kaiser();
        w.numw = (w.numw + 1) % 4;
        mode.asumc(1, noms_fenetre[w.numw]);
        if (avant != kaiser()) {
          if (!plein_ecran) -param;
          param = boite_parametres(kaiser());
          if (!kaiser()) {
            if (x[0] > x[1]) std::swap(x[0], x[1]), std::swap(y[0], y[1]);
            if (x[2] > x[3]) std::swap(x[2], x[3]), std::swap(y[2], y[3]);
          }
          if (!plein_ecran) +param;
          remplir();
          if (!e.test_exec && !accepte) curseurs();
        }
        +graf1;
        return true;
      }
      case touche::S_F5:
        nummode = 1 - nummode;
        mode.asumc(0, noms_mode[nummode]);
        return true;
      case touche::S_F7:
        if (!e.test_exec) {
          beep();
          return true;
        }
        imaginaire = !imaginaire;
        graf1.ad_f(tampon, 0, 14);
        if (imaginaire) {
          graf1.ad_f(partimag, 1, 2);
          graf1.ad_f(modul_negativ, 1, 14);
        }
        graf1.zoom_out();
        +graf1;
        return true;
      case touche::S_F8:
        plein_ecran = !plein_ecran;
        -graf1;
        if (plein_ecran) {
          -menut;
          -param;
          -mode;
          graf1.nouvel_dimension(0, 1, 1, 80, 28);
        } else {
          graf1.nouvel_dimension(1, 1, 1, 56, 21);
          montrer_boites();
        }
        +graf1;
        return true;
      case touche::S_F10:
        aide_montree = 1 - aide_montree;
        if (!plein_ecran) -menut;
        menut = aide[aide_montree];
        if (!plein_ecran) +menut;
        return true;
      case touche::F10:
        -mode;
        if (plein_ecran) {
          -graf1;  // the whole screen, before the plot takes its place back for erasing
          graf1.nouvel_dimension(1, 1, 1, 56, 21);
        }
        return true;
      default: return false;
    }
  });
}
