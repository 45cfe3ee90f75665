// background2.cpp - the "EXAFS Back 2" screen: the EXAFS signal normalised by the edge step
// between a pre-edge and an after-edge polynomial.
#include "core/workspace.h"
#include "platform/picture.h"
#include "platform/sound.h"
#include "treatments/background.h"
#include "treatments/paire.h"
#include "treatments/protocol.h"
#include "ui/boite.h"

namespace {
// Degrees (0 until the first acceptance), intervals and cursor ordinates at the last
// acceptance: 1 the pre-edge, 2 the after-edge.
int ordre_1 = 0, ordre_2 = 0;
int test_1 = 0, test_2 = 0;
float xi_1 = 0, xf_1 = 0, yi_1 = 0, yf_1 = 0;
float xi_2 = 0, xf_2 = 0, yi_2 = 0, yf_2 = 0;
// Fields of the parameter box.
constexpr int champ_ordre_avant = 0, champ_ordre_apres = 3;
// The highest degrees the box takes.
constexpr int ordre_max_avant = 3, ordre_max_apres = 6;

// An interval typed in the box: taken when its end lies above its start and both are
// within calcul's energies (the cursors then move), else the fields show the cursors again
// and a beep sounds.
void valider(ecran_traitement& e, paire_curseurs& p, float s, float f) {
  if (f > s && prendre_abscisse(calcul, s) && prendre_abscisse(calcul, f)) {
    p.x0 = s;
    p.x1 = f;
  } else {
    beep();
  }
  p.montrer(e);
}

// A degree above its highest value set back to it in field champ, with a beep.
void borner_ordre(boite& param, int champ, int valeur, int maximum) {
  if (valeur <= maximum) return;
  param.asumi(champ, maximum);
  beep();
}
}  // namespace

void flignebas2() {
  l_bas1.nomf("pre_edge");  // only its name on screen: it never writes a history
  l_bas1.indexer(3);
  ligne_bas2.nomf("aft_edge");
  ligne_bas2.indexer(3);
  if (!seuil_confirme()) return;

  plots_fond p(4, "EXAFS Back 2");
  boite menut(1, 23, 5);
  menut.ligne(0, "F1:Zoom     F6:Compare    SF1:Manual Zoom");
  menut.ligne(1, "F2:Unzoom   F7:Save       SF3:After-edge");
  menut.ligne(2, "F3:Pre-edge F8:Parameters SF6: To compare");
  menut.ligne(3, "F4:Accept   F9:Execute");
  menut.ligne(4, "F5:Refuse   F10:Quit");
  boite param(60, 1, 16, 10, 2, 0, 4, 1, 4, 7);
  param.ligne(0, "");
  param.ligne(1, "Pre-edge", FIELD_NONE, 0, 1, 10);
  param.ligne(2, "");
  param.ligne(3, "Order", FIELD_INT, 1);
  param.ligne(4, "");
  param.ligne(5, "", FIELD_FLOAT, 8);
  param.ligne(6, "");
  param.ligne(7, "", FIELD_FLOAT, 8);
  param.ligne(8, "");
  param.ligne(9, "After-edge", FIELD_NONE, 0, 1, 10);
  param.ligne(10, "");
  param.ligne(11, "Order", FIELD_INT, 1);
  param.ligne(12, "");
  param.ligne(13, "", FIELD_FLOAT, 8);
  param.ligne(14, "");
  param.ligne(15, "", FIELD_FLOAT, 8);

  ecran_traitement e(p.haut, menut, param);
  paire_curseurs avant{0, 1, 2}, apres{2, 4, 5};
  e.ouvrir("");
  platform::name_screen("EXAFS Back 2");  // the plot has no upper caption
  param.asumi(champ_ordre_avant, ordre_1 != 0 ? ordre_1 : 1);
  param.asumi(champ_ordre_apres, ordre_2 != 0 ? ordre_2 : 3);
  avant.placer(e, test_1, xi_1, xf_1);
  apres.placer(e, test_2, xi_2, xf_2);

  bool accepte = false;
  int ordre_avant = 0, ordre_apres = 0;  // the degrees of the shown result
  e.boucle([&](int n) {
    const bool attend = e.test_exec && !accepte;
    switch (n) {
      case touche::F3:
      case touche::S_F3:
        if (accepte)
          beep();
        else
          (n == touche::F3 ? avant : apres).choisir(e);
        return true;
      case touche::F8: {
        if (accepte) {
          beep();
          return true;
        }
        const int o1 = param.resi(0), o2 = param.resi(1);
        if (!param.lireboite()) {
          param.asumi(champ_ordre_avant, o1);
          param.asumi(champ_ordre_apres, o2);
          avant.montrer(e);
          apres.montrer(e);
          return true;
        }
        borner_ordre(param, champ_ordre_avant, param.resi(0), ordre_max_avant);
        borner_ordre(param, champ_ordre_apres, param.resi(1), ordre_max_apres);
        valider(e, avant, param.resf(0), param.resf(1));
        valider(e, apres, param.resf(2), param.resf(3));
        e.redessiner();
        return true;
      }
      case touche::F9: {
        if (accepte) {
          beep();
          return true;
        }
        if (avant.x0 == avant.x1 || apres.x0 == apres.x1 || e.test_exec) return true;
        if (avant.x0 > avant.x1) avant.echanger(e);
        if (apres.x0 > apres.x1) apres.echanger(e);
        const int o1 = param.resi(0), o2 = param.resi(1);
        int ix_15 = 0, dimdata = 0;
        int statut = etendue_exafs(calcul, apres.x1, ix_15, dimdata);
        if (statut == fond_fait)
          statut = bassm(avant.x0, avant.x1, o1, apres.x0, apres.x1, o2, ix_15, dimdata);
        if (statut != fond_fait) {
          refus_fond(statut);
          return true;
        }
        ordre_avant = o1;
        ordre_apres = o2;
        p.montrer_resultat({&l_bas1, &ligne_bas2});
        e.test_exec = 1;
        return true;
      }
      case touche::F4:
        if (!attend) {
          beep();
          return true;
        }
        ordre_1 = ordre_avant, ordre_2 = ordre_apres;
        xi_1 = avant.x0, xf_1 = avant.x1, yi_1 = avant.y0, yf_1 = avant.y1;
        xi_2 = apres.x0, xf_2 = apres.x1, yi_2 = apres.y0, yf_2 = apres.y1;
        e.accepter(&pre_lbas, "pre_lbas", "BACKGROUND 2",
                   {"Pre_edge_order", ftoc(static_cast<float>(ordre_avant), 2), "Start",
                    ftoc(avant.x0, 2), "End", ftoc(avant.x1, 2), "After_edge_order",
                    ftoc(static_cast<float>(ordre_apres), 2), "Start", ftoc(apres.x0, 2), "End",
                    ftoc(apres.x1, 2)});
        p.agrandir();
        accepte = true;
        return true;
      default: return p.touche(n, e, accepte);
    }
  });
}
