// operation1.cpp - the "Operations" screen: linear transformation or integration of the
// current spectrum, switched with shifted F7.
#include "core/workspace.h"
#include "platform/picture.h"
#include "platform/sound.h"
#include "treatments/operation1.h"
#include "treatments/protocol.h"
#include "ui/bgraf.h"
#include "ui/boite.h"
#include "ui/dialogs.h"
#include "ui/messages.h"

namespace {
// The operation shown: 0 the linear transformation, 1 the integration.
int temoin_operation_ = 0;
// The factors of the last accepted transformation.
float _x_mul = 1, _x_ad = 0, _y_mul = 1, _y_ad = 0;
int temoin_add_mul_ = 0;
// The interval of the last accepted integral.
float xi_ = 0, xf_ = 0, yi_ = 0, yf_ = 0;
int temoin = 0;
}  // namespace

// Both operations share one graph, one menu and one key loop; temoin_operation_ picks the box
// shown and the branch each key takes. An accepted transformation goes through accepter_resultat,
// while an accepted integral leaves the points of calcul as they are and only adds a block to its
// history.
void operation1() {
  // Runs at the first opening only; later openings start from the factors last accepted.
  if (!temoin_add_mul_) {
    _x_mul = 1, _x_ad = 0, _y_mul = 1, _y_ad = 0;
    temoin_add_mul_ = 1;
  }
  bgraf graf1(1, 2);
  boite menut(1, 22, 5);
  menut.ligne(0, "F1:Zoom   F6:Compare    SF1:Manual Zoom");
  menut.ligne(1, "F2:Unzoom F7:Save       SF3:End");
  menut.ligne(2, "F3:Start  F8:Parameters SF4:Auto Axes");
  menut.ligne(3, "F4:Accept F9:Execute    SF6:To compare");
  menut.ligne(4, "F5:Refuse F10:Quit      SF7:Operation");
  boite trans(59, 1, 10, 6, 0, 0, 4, 1, 4, 7);
  trans.ligne(0, "Lin. Trans.", FIELD_NONE, 0, 1, 10);
  trans.ligne(1, "");
  trans.ligne(2, "X *", FIELD_FLOAT, 8);
  trans.ligne(3, "");
  trans.ligne(4, "X +", FIELD_FLOAT, 8);
  trans.ligne(5, "");
  trans.ligne(6, "Y *", FIELD_FLOAT, 8);
  trans.ligne(7, "");
  trans.ligne(8, "Y +", FIELD_FLOAT, 8);
  trans.ligne(9, "");
  boite integ(59, 1, 8, 6, 0, 0, 2, 1, 4, 7);
  integ.ligne(0, "Integration", FIELD_NONE, 0, 1, 10);
  integ.ligne(1, "");
  integ.ligne(2, "Start");
  integ.ligne(3, "");
  integ.ligne(4, "", FIELD_FLOAT, 8);
  integ.ligne(5, "End");
  integ.ligne(6, "");
  integ.ligne(7, "", FIELD_FLOAT, 8);
  boite resultat(45, 22, 2, 1, 0, 0, 1);
  resultat.ligne(0, "");
  resultat.ligne(1, "Int:", FIELD_FLOAT, 12);

  // The protocol receives integ as its parameter box because only that box has a start and an end;
  // trans is read and drawn by the code below.
  ecran_traitement e(graf1, menut, integ);
  e.axes_auto = true;
  e.champ_debut = 0;
  e.champ_fin = 1;
  // The opening is spelled out here instead of calling ouvrir and placer_curseurs, since the box
  // to draw depends on the current operation. The cursor positions must be known before they are
  // copied into integ and drawn.
  calcul_croix(temoin, xi_, xf_, e.xi, e.xf, calcul, e.yi, e.yf);
  integ.resfloat = {e.xi, e.xf};
  // The order is that of the input fields, and F9 and F4 read them back by the same indices, 0 to
  // 3.
  trans.resfloat = {_x_mul, _x_ad, _y_mul, _y_ad};
  graf1.ad_f(calcul, 0, 14);
  graf1.text_up("Operations", 15);
  platform::name_screen("Operations");
  +graf1;
  +menut;
  +resultat;
  e.montrer_curseur(0, e.xi, e.yi);
  e.montrer_curseur(1, e.xf, e.yf);
  // The box of the current operation, drawn with its values.
  auto montrer_boite = [&] {
    // Both boxes are placed at the same corner, so the other one is taken off before this one is
    // drawn.
    if (temoin_operation_ == 0) {
      -integ;
      +trans;
      trans.actual();
    } else {
      -trans;
      +integ;
      integ.actual();
    }
  };
  montrer_boite();

  bool accepte = false;     // the result shown was accepted already
  float integrale = 0.0f;   // the integral of the result shown
  e.boucle([&](int n) {
    // Worked out again at every key, because shifted F7 may have changed the operation since the
    // last one.
    const bool transformation = temoin_operation_ == 0;
    switch (n) {
      case touche::F3:
      case touche::S_F3:
        if (transformation) {
          beep();
          return true;
        }
        return false;  // the cursors of the protocol
      case touche::F8:
        if (transformation) {
          trans.lireboite();
        } else if (integ.lireboite()) {
          e.valider_debut_fin(integ.resf(0), integ.resf(1));
        } else {
          // When the box is left without validation, its fields go back to the cursors' abscissas,
          // so that box and cursors agree.
          integ.asumf(0, e.xi);
          integ.asumf(1, e.xf);
        }
        return true;
      case touche::F9:
        if (transformation) {
          // The factors come from the box, not from the remembered ones, which change only at F4.
          // On a refusal the display and accepte stay as they were.
          if (!transformation_lineaire(trans.resf(0), trans.resf(1), trans.resf(2),
                                       trans.resf(3))) {
            winmessage("An offset of y is refused", "for a file of more than two columns");
            return true;
          }
          graf1.zoom_out();  // the result may lie anywhere: the range takes it in
          e.montrer_resultat();
        } else {
          if (e.xi == e.xf) {
            beep();
            return true;
          }
          if (e.test_exec) graf1.ad_f(calcul, 0, 14);
          // Cursors at 9 and 4 are integrated from 4 to 9, and F4 writes them to the history in
          // that order.
          if (e.xi > e.xf) e.echanger_debut_fin();
          // Kept outside the handler because F4 arrives in a later call and writes this value.
          integrale = cal_integral(e.xi, e.xf);
          resultat.asumf(0, integrale, 5);
          e.montrer_resultat();
        }
        // A new result may be accepted again, even after an earlier one was.
        accepte = false;
        return true;
      case touche::F4:
        // A result is accepted once: a second F4 would write its block again.
        if (!e.test_exec || accepte) return true;
        graf1.ad_f(calcul, 0, 14);
        graf1.zoom_out();
        if (transformation) {
          _x_mul = trans.resf(0), _x_ad = trans.resf(1);
          _y_mul = trans.resf(2), _y_ad = trans.resf(3);
          accepter_resultat(nullptr, "", "OPERATION",
                            {"Y Multiplied by:", ftoc(_y_mul, 2), "added to y:", ftoc(_y_ad, 2),
                             "X Multiplied by:", ftoc(_x_mul, 2), "added to x:", ftoc(_x_ad, 2)});
        } else {
          xi_ = e.xi, xf_ = e.xf, yi_ = e.yi, yf_ = e.yf;
          // The 3 is the number of label and value pairs that follow.
          calcul.ad_inf("INTEGRATION", 3, "START:", ftoc(e.xi, 2), "END:", ftoc(e.xf, 2),
                        "INTEGRAL:", ftoc(integrale, 7));
        }
        +graf1;
        accepte = true;
        return true;
      case touche::S_F7:
        // Switches between 0 and 1; the choice lives at file level, so the screen reopens on the
        // operation last shown.
        temoin_operation_ = 1 - temoin_operation_;
        montrer_boite();
        return true;
      case touche::F10:
        -trans;
        -resultat;
        return true;
      default: return false;
    }
  });
}
