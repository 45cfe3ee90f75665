// calibration.cpp - the energy calibration screen and the conversion of a pixel spectrum
// read later.
#include "treatments/calibration.h"

#include <algorithm>
#include <functional>

#include "core/workspace.h"
#include "platform/keyboard.h"
#include "platform/picture.h"
#include "platform/sound.h"
#include "ui/bgraf.h"
#include "ui/boite.h"
#include "ui/dialogs.h"
#include "ui/messages.h"

namespace {
// Most points marked on one plot.
constexpr int points_max = 40;
// The degree of the polynomial: 0 until the first visit, then the degree used last.
int ordre = 0;

// The marked points of one plot: cursors of the plot and their coordinates.
struct marques {
  bgraf& graf;
  float x[points_max] = {};
  float y[points_max] = {};
  // Entries 0 to n - 1 are in use, and entry i belongs to cursor i of graf. The order matters: F9
  // pairs point i of one plot with point i of the other.
  int n = 0;
};

// Marks points on p with the mouse until a right click or points_max points; the count is
// shown in field champ of contacali.
void marquer(marques& p, boite& contacali, int champ) {
  boite iselec(58, 23, 5, 5, 0, 0, 0, 9, 1, 1);
  iselec.ligne(0, "   SELECTION", FIELD_NONE, 0, 1, 10);
  iselec.ligne(1, "Click-L N points");
  iselec.ligne(2, "to stablish the");
  iselec.ligne(3, "E(PIX) relationship");
  iselec.ligne(4, "To scape: Click-W", FIELD_NONE, 0, 1, 12);
  +iselec;
  // n is kept between calls, so a new selection adds to the earlier points; with points_max
  // already marked the loop ends at once.
  while (p.n < points_max) {
    float x = 0, y = 0;
    if (!p.graf.srg(x, y)) break;
    p.x[p.n] = x;
    p.y[p.n] = y;
    // The cursor takes the same number as the array entry, hence the increment only afterwards.
    p.graf.ad_cr(p.n, x, y, 12, 0);
    ++p.n;
    contacali.asumi(champ, p.n);
  }
  -iselec;
}

// Removes the point whose number the user types (1 .. count) from p; any other number beeps.
// The screen is drawn again by redessiner.
void oter_point(marques& p, boite& contacali, int champ, const std::function<void()>& redessiner) {
  boite oter(58, 11, 2, 1, 1, 0, 0, 1, 10, 7);
  oter.ligne(0, "Eliminate", FIELD_NONE, 0, 1, 10);
  oter.ligne(1, "Number", FIELD_INT, 2);
  +oter;
  // Starts at 0, which is no valid point number, so confirming the box unchanged removes nothing.
  oter.asumi(0, 0);
  if (oter.lireboite()) {
    const int k = oter.resi(0);
    if (k >= 1 && k <= p.n) {
      p.graf.del_croix(k - 1);
      // Closes the gap: with 5 points and k = 2, entries 2 to 4 move to 1 to 3. For the last point
      // nothing is copied. Later points move down one place, which also changes their partners on
      // the other plot.
      std::copy(p.x + k, p.x + p.n, p.x + k - 1);
      std::copy(p.y + k, p.y + p.n, p.y + k - 1);
      --p.n;
      contacali.asumi(champ, p.n);
    } else {
      beep();
    }
  }
  -oter;
  redessiner();
}
}  // namespace

int calibrapix() {
  // energie is the same table that F7 saves on the calibration screen.
  if (convertir_pixels(calcul, energie)) return 1;
  winmessage("The spectrum has pixels outside the", "energy table: it stays in pixels");
  return 0;
}

void fcali(fichier& arg, fichier& ref) {
  if (arg.indexer() != 2) {
    winerror("the PIX file");
    return;
  }
  if (ref.indexer() != 3) {
    winerror("the ABS file");
    return;
  }
  // Each visit starts with at least a straight line; a degree 0 chosen on an earlier visit also
  // becomes 1 here.
  if (ordre == 0) ordre = 1;
  platform::name_screen("calibration");

  boite menuf(1, 23, 6);
  menuf.ligne(0, "PIXEL       ABSORPTION    CALIBRATION", FIELD_NONE, 0, 1, 11);
  menuf.ligne(1, "F1:Zoom      sF1:Zoom      F7:Save");
  menuf.ligne(2, "F2:Unzoom    sF2:Unzomm    F8:Parameters");
  menuf.ligne(3, "F3:Select    sF3:Select    F9:Execute");
  menuf.ligne(4, "F4:Deselect  sF4:Deselect  F10:Quit");
  menuf.ligne(5, "F5:Zoom/m    sF5:Zoom/m");
  bgraf graf1(0, 1, 1, 55, 10, 1, 14, points_max);
  graf1.ad_f(arg, 0, 14);
  graf1.text_dw("Pixel File", 13);
  bgraf graf2(0, 1, 12, 55, 10, 1, 14, points_max);
  graf2.ad_f(ref, 0, 14);
  graf2.text_dw("Absorption File", 13);
  boite calibration(58, 1, 2, 1, 1, 0, 0, 1, 4, 7);
  calibration.ligne(0, "Calibration ", FIELD_NONE, 0, 1, 10);
  calibration.ligne(1, "Order", FIELD_INT, 1);
  boite contacali(58, 5, 4, 2, 2, 0, 0, 1, 10, 7);
  contacali.ligne(0, "");
  contacali.ligne(1, "Num PIX ", FIELD_INT, 2);
  contacali.ligne(2, "");
  contacali.ligne(3, "Num ABS", FIELD_INT, 2);
  boite chisq(58, 15, 2, 1, 0, 0, 1, 1, 10, 7);
  chisq.ligne(0, "");
  chisq.ligne(1, "Chi2", FIELD_FLOAT, 7);

  marques pix{graf1};
  marques ene{graf2};
  // Set once a table has been made during this visit; F7 does nothing before that.
  int test_exec = 0;
  // The Chi2 box first appears at an F9 with equal counts, so redrawing and closing must both ask
  // whether it is there.
  bool chisq_montre = false;
  // The whole screen, drawn again after a message box covered part of it.
  auto dessiner = [&] {
    +menuf;
    +graf1;
    +graf2;
    +calibration;
    calibration.actual();
    +contacali;
    contacali.actual();
    if (chisq_montre) {
      +chisq;
      chisq.actual();
    }
  };
  dessiner();
  calibration.asumi(0, ordre);
  contacali.asumi(0, 0);
  contacali.asumi(1, 0);

  for (;;) {
    const int n = lecturetouche();
    // Tested outside the switch, where a break would leave only the switch and not the loop.
    if (n == touche::F10) break;
    switch (n) {
      // Plain keys act on the upper pixel plot, shifted ones on the lower absorption plot.
      case touche::F1: zoom(graf1); break;
      case touche::S_F1: zoom(graf2); break;
      case touche::F2: graf1.zoom_out(); +graf1; break;
      case touche::S_F2: graf2.zoom_out(); +graf2; break;
      case touche::F3: marquer(pix, contacali, 0); break;
      case touche::S_F3: marquer(ene, contacali, 1); break;
      case touche::F4: oter_point(pix, contacali, 0, dessiner); break;
      case touche::S_F4: oter_point(ene, contacali, 1, dessiner); break;
      case touche::F5: zoomm(graf1); break;
      case touche::S_F5: zoomm(graf2); break;
      case touche::F8:
        if (calibration.lireboite()) {
          const int d = calibration.resi(0);
          if (d > 3 || d < 0) {
            beep();
            // The degree is held to 0 to 3: a typed 5 becomes 3 and a negative one becomes 0.
            ordre = d > 3 ? 3 : 0;
          } else {
            ordre = d;
          }
        }
        // Written after a cancelled edit too, so that the box shows the degree in use.
        calibration.asumi(0, ordre);
        break;
      case touche::F9: {
        // Points are used in pairs, so 4 marks on one plot and 3 on the other do nothing, without
        // a message.
        if (pix.n != ene.n) break;
        if (!chisq_montre) {
          +chisq;
          chisq_montre = true;
        }
        // Sized for points_max, the number of cursors both plots were built with. Only the
        // abscissas are used, pixels in xp and energies in xe; the ordinates are there because
        // return_croix delivers both.
        float xp[points_max], yp[points_max], xe[points_max], ye[points_max];
        graf1.return_croix(xp, yp);
        graf2.return_croix(xe, ye);
        float chi2 = 0;
        switch (pcalibra(ordre, pix.n, xp, xe, chi2)) {
          case calibration_refus::aucun:
            chisq.asumf(0, chi2, 2);
            test_exec = 1;
            break;
          // A cubic, for example, needs 4 pairs, since it has 4 coefficients to find.
          case calibration_refus::trop_peu:
            winmessage("Mark at least degree + 1 pairs of points",
                       "at distinct pixels on both plots");
            break;
          // A table that turned back would give two different pixels the same energy.
          case calibration_refus::non_croissante:
            winmessage("The energy would not increase with the pixel",
                       "over the detector: no table is made");
            break;
        }
        // Repairs what a message box may have covered, and is run after a success as well.
        dessiner();
        break;
      }
      case touche::F7:
        if (!test_exec) break;
        -graf1;
        sauv(energie);
        +graf1;
        break;
      default: noexist(); break;
    }
  }
  -menuf;
  -graf1;
  -graf2;
  -calibration;
  -contacali;
  if (chisq_montre) -chisq;
}
