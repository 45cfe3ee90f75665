// background.cpp - the "EXAFS Back 1" screen: the EXAFS signal as the absorption minus an
// after-edge polynomial.
#include "core/workspace.h"
#include "platform/picture.h"
#include "platform/sound.h"
#include "treatments/background.h"
#include "treatments/protocol.h"
#include "ui/boite.h"

namespace {
// Degree, interval and cursor ordinates at the last acceptance; test_ once they exist.
int ordre_ = 0;
int test_ = 0;
float xi_ = 0, xf_ = 0, yi_ = 0, yf_ = 0;
// Fields of the parameter box.
constexpr int champ_ordre = 0, champ_debut = 1, champ_fin = 2;
// The highest degree the box takes.
constexpr int ordre_max = 6;
}  // namespace

void flignebas() {
  ligne_bas.nomf("Ligne_b");
  ligne_bas.indexer(3);
  if (!seuil_confirme()) return;

  plots_fond p(2, "EXAFS Back 1");
  boite menut(1, 23, 5);
  menut.ligne(0, "F1:Zoom   F6:Compare    SF1:Manual Zoom");
  menut.ligne(1, "F2:Unzoom F7:Save       SF3:End");
  menut.ligne(2, "F3:Start  F8:Parameters SF6: To compare");
  menut.ligne(3, "F4:Accept F9:Execute");
  menut.ligne(4, "F5:Refuse F10:Quit");
  boite param(60, 1, 12, 9, 1, 0, 2, 1, 4, 7);
  param.ligne(0, "");
  param.ligne(1, "Parameters", FIELD_NONE, 0, 1, 10);
  param.ligne(2, "");
  // Fields are numbered over the typed lines alone, so rows 3, 7 and 11 are fields 0, 1 and 2, as
  // the champ_ constants expect.
  param.ligne(3, "Order", FIELD_INT, 1);
  param.ligne(4, "");
  param.ligne(5, "Start");
  param.ligne(6, "");
  param.ligne(7, "", FIELD_FLOAT, 8);
  param.ligne(8, "");
  param.ligne(9, "End");
  param.ligne(10, "");
  param.ligne(11, "", FIELD_FLOAT, 8);

  ecran_traitement e(p.haut, menut, param);
  e.champ_debut = champ_debut;
  e.champ_fin = champ_fin;
  e.ouvrir("");
  platform::name_screen("EXAFS Back 1");  // the plot has no upper caption
  // 0 counts as no degree kept yet, and the box then opens with a cubic.
  param.asumi(champ_ordre, ordre_ != 0 ? ordre_ : 3);
  e.placer_curseurs(test_, xi_, xf_);

  bool accepte = false;
  // F8 still works while a result waits, so the box may hold another degree by the time of F4;
  // this is the one bass used.
  int ordre_execute = 0;
  e.boucle([&](int n) {
    const bool attend = e.test_exec && !accepte;  // a result waits for F4 or F5
    switch (n) {
      case touche::F3:
      case touche::S_F3:
        if (accepte)
          beep();
        else if (n == touche::F3)
          e.choisir_curseur(0, e.xi, e.yi, champ_debut);
        else
          e.choisir_curseur(1, e.xf, e.yf, champ_fin);
        return true;
      case touche::F8: {
        if (accepte) {
          beep();
          return true;
        }
        // Read before the edit, so that a cancelled one can put the degree back; the limits come
        // back from e.
        const int ordre_avant = param.resi(0);
        if (!param.lireboite()) {
          param.asumi(champ_ordre, ordre_avant);
          param.asumf(champ_debut, e.xi);
          param.asumf(champ_fin, e.xf);
          return true;
        }
        if (param.resi(0) > ordre_max) {
          param.asumi(champ_ordre, ordre_max);
          beep();
        }
        // resf counts the float fields alone: resf(0) is Start, although its field number is 1.
        e.valider_debut_fin(param.resf(0), param.resf(1));
        return true;
      }
      case touche::F9: {
        if (accepte) {
          beep();
          return true;
        }
        // With a result already waiting, F5 must drop it before another run.
        if (e.xi == e.xf || e.test_exec) return true;
        // Cursors may be set in either order: 400 and 50 become 50 to 400. Unswapped, the fitting
        // interval would hold no points.
        if (e.xi > e.xf) e.echanger_debut_fin();
        const int ordre = param.resi(0);
        int ix_15 = 0, dimdata = 0;
        // The result range depends on the end only, so the polynomial is also evaluated below
        // Start. With energies 0, 10, 20, 30, 40 and an end of 35, ix_15 is 1 and dimdata 3.
        int statut = etendue_exafs(calcul, e.xf, ix_15, dimdata);
        if (statut == fond_fait) statut = bass(e.xi, e.xf, ordre, ix_15, dimdata);
        if (statut != fond_fait) {
          refus_fond(statut);
          return true;
        }
        ordre_execute = ordre;
        p.montrer_resultat({&ligne_bas});
        e.test_exec = 1;
        return true;
      }
      case touche::F4:
        if (!attend) {
          beep();
          return true;
        }
        xi_ = e.xi, xf_ = e.xf, yi_ = e.yi, yf_ = e.yf;
        ordre_ = ordre_execute;
        e.accepter(&pre_lbas, "pre_lbas", "BACKGROUND 1",
                   {"Order", ftoc(static_cast<float>(ordre_execute), 2), "Start", ftoc(e.xi, 2),
                    "End", ftoc(e.xf, 2)});
        // Comes after accepter because agrandir draws calcul, which must by then be the signal.
        p.agrandir();
        accepte = true;
        return true;
      default: return p.touche(n, e, accepte);
    }
  });
}
