// smoothing.cpp - the "Smoothing" screen and its remembered sequence of zones.
#include "treatments/smoothing.h"

#include "core/workspace.h"
#include "platform/sound.h"
#include "treatments/protocol.h"
#include "ui/bgraf.h"
#include "ui/boite.h"

namespace {
constexpr int zones_max = 10;
// The zones accepted so far in this run: order, passes, start and end of each, whether its
// cursors were ever placed, and how many zones are remembered (at most 9).
int ordre_[zones_max], pas_[zones_max];
float xi_[zones_max], xf_[zones_max];
int test_[zones_max];
int num_lis_ = 0;

// Fields of the parameter box: order, passes, start, end; and the results of their kinds.
constexpr int champ_ordre = 0, champ_pas = 1, champ_debut = 2, champ_fin = 3;
}  // namespace

void fliss() {
  bgraf graf1(1, 2);
  boite menut(1, 22, 5);
  menut.ligne(0, "F1:Zoom    F6:Compare  SF1:Manual Zoom");
  menut.ligne(1, "F2:Unzoom  F7:Save     SF3:End");
  menut.ligne(2, "F3:Start   F8:Parameters ");
  menut.ligne(3, "F4:Accept  F9:Execute  SF9: Help");
  menut.ligne(4, "F5:Refuse  F10:Quit");
  boite lis(59, 1, 14, 10, 2, 0, 2, 1, 4, 7);
  definir_lignes(lis, {{""}, {"Parameters", FIELD_NONE, 0, 10}, {""}, {"Order", FIELD_INT, 1},
                      {""}, {"Times", FIELD_INT, 1}, {""}, {"Start"}, {""}, {"", FIELD_FLOAT, 8},
                      {""}, {"End"}, {""}, {"", FIELD_FLOAT, 8}});

  ecran_traitement e(graf1, menut, lis);
  e.champ_debut = champ_debut;
  e.champ_fin = champ_fin;
  e.ouvrir("Smoothing");

  int ordre[zones_max], pas[zones_max];
  for (int k = 0; k < zones_max; ++k) {
    ordre[k] = k < num_lis_ ? ordre_[k] : 5;
    pas[k] = k < num_lis_ ? pas_[k] : 1;
  }
  int k = 0;               // the current zone
  int ordre_exec = 0, pas_exec = 0;  // the settings of the result waiting
  auto entrer = [&](int zone) {
    k = zone;
    e.placer_curseurs(test_[k], xi_[k], xf_[k]);
    lis.asumi(champ_ordre, ordre[k]);
    lis.asumi(champ_pas, pas[k]);
  };
  entrer(0);

  e.boucle([&](int n) {
    switch (n) {
      case touche::F8: e.lire_debut_fin(); return true;
      case touche::F9: {
        if (e.test_exec || e.reprendre_debut_fin() != 1) return true;
        ordre[k] = lis.resi(0);
        pas[k] = lis.resi(1);
        if (!lissage(ordre[k], pas[k], e.xi, e.xf)) {
          beep();  // fewer than two points in the zone
          return true;
        }
        ordre_exec = ordre[k];
        pas_exec = pas[k];
        e.montrer_resultat();
        return true;
      }
      case touche::F4: {
        if (!e.test_exec) return true;
        xi_[k] = e.xi;
        xf_[k] = e.xf;
        ordre_[k] = ordre_exec;
        pas_[k] = pas_exec;
        e.accepter(&pre_lis, "pre_lis", "SMOOTHING",
                   {"Order", ftoc(static_cast<float>(ordre_exec), 2), "N of times",
                    ftoc(static_cast<float>(pas_exec), 2), "Start", ftoc(e.xi, 2), "End",
                    ftoc(e.xf, 2)});
        entrer(zone_apres_acceptation(k, num_lis_, k == num_lis_));
        e.redessiner();
        return true;
      }
      case touche::F5: {
        const int suivante = e.refuser_ou_passer(k, num_lis_);
        if (suivante >= 0) entrer(suivante);
        return true;
      }
      case touche::S_F9:
        e.quitter();
        if (aide_ecran) aide_ecran("smooth.hlp");
        e.tout_redessiner();
        return true;
      default: return false;
    }
  });
}
