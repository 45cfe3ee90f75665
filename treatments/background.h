// background.h - the extraction of the EXAFS signal by background subtraction: the
// after-edge background alone ("EXAFS Back 1") and the pre-edge and after-edge backgrounds
// ("EXAFS Back 2"), with the pieces their two screens share.
//
// Index
//   fond_statut        outcome of an extraction (done, or why it was refused)
//   debut_exafs        the lower limit of the signal, 15 eV above the edge
//   etendue_exafs      first point and number of points of the signal
//   bass               the signal minus the after-edge polynomial, into tampon (no screen)
//   bassm              the signal normalised by the edge step of the two polynomials
//   flignebas          the "EXAFS Back 1" screen on calcul
//   flignebas2         the "EXAFS Back 2" screen on calcul (treatments/background2.cpp)
//   seuil_confirme     the entry question of both screens when no edge was determined
//   refus_fond         the message or beep of a refused extraction
//   plots_fond         the upper (absorption) and lower (signal) plots of both screens
//
// Both screens read the energy of calcul as referred to the edge (the block "EDGE POSITION"
// of the edge screen), keep the signal from the last point below 15 eV to the last point
// below the end of the after-edge interval, and on acceptance set calcul aside as "pre_lbas"
// and make the signal (type .eex) the current spectrum.
#pragma once

#include "core/fichier.h"
#include "ui/bgraf.h"

class ecran_traitement;

// Outcome of bass and bassm.
enum fond_statut : int {
  fond_fait = 1,           // tampon holds the signal
  fond_sans_resultat = 0,  // no point below 15 eV, or no point from there to the end
  fond_trop_peu = -1,      // a fitting interval holds fewer points than coefficients
  fond_egaux = -2,         // the two polynomials meet over the result (bassm)
};

// The signal starts at the last point below this energy above the edge (eV).
inline constexpr float debut_exafs = 15.0f;

// The result range on f for an after-edge end fin: ix_15 = the last point below 15 eV,
// dimdata = the points from there to the last point below fin. fond_fait, or
// fond_sans_resultat when f has no point below 15 eV or fin leaves no point (at or below
// 15 eV), ix_15 and dimdata then unusable.
int etendue_exafs(const fichier& f, float fin, int& ix_15, int& dimdata);

// The after-edge background of calcul: a polynomial of degree ordre fitted (all
// coefficients free, equal weights) to the points whose energy lies at or above debut and
// below fin. tampon becomes (E, y - b(E)) for the dimdata points from index ix_15, type .eex
// (the name of calcul); ligne_bas receives (E, b(E)) over the same points. Refused, with
// tampon and ligne_bas untouched, when the range lies outside calcul (fond_sans_resultat) or
// the interval holds fewer than ordre + 1 points (fond_trop_peu).
int bass(float debut, float fin, int ordre, int ix_15, int dimdata);

// The pre-edge polynomial P of degree ordre2 over [debut2, fin2) and the after-edge
// polynomial A of degree ordre over [debut, fin), both fitted as in bass; tampon becomes
// (E, (y - P) / (A - P) - 1) over the dimdata points from ix_15, type .eex; l_bas1 receives
// (E, P) and ligne_bas2 (E, A) there. Refused as bass, and with fond_egaux when at a result
// point |A - P| is not above 1e-6 of the largest |A| over the result: no undefined value
// is written then.
int bassm(float debut2, float fin2, int ordre2, float debut, float fin, int ordre, int ix_15,
          int dimdata);

// The "EXAFS Back 1" screen on calcul.
void flignebas();
// The "EXAFS Back 2" screen on calcul.
void flignebas2();

// At the entry of both screens: true when calcul's history holds an "EDGE POSITION" block,
// or when the user, asked "Edge correction not detected " / "Are you sure that you have
// done it?", answers yes (then told "The program risks to hang" / "if the edge was not
// extracted..."); otherwise "Go to the edge extraction operation" / "to continue" and false.
bool seuil_confirme();

// Tells why an extraction was refused: a message for a missing result range or polynomials
// that meet, a beep for an interval with too few points.
void refus_fond(int statut);

// The two plots of the extraction screens: the absorption with its cursors above, the signal
// below (empty until an execution). On acceptance the upper plot takes the whole plot area.
struct plots_fond {
  bgraf haut;               // upper plot, cells (1, 1), 55 x 10, with the cursors
  bgraf bas;                // lower plot, cells (1, 12), 55 x 10, no cursor, zero line
  bool bas_montre = false;  // the lower plot shows a result
  int comparer_bas = 0;     // the comparison display of the lower plot is on
  fichier* signal;             // what the lower plot shows of a result (tampon at first)
  fichier* repere = nullptr;   // a mark drawn over it in colour 13 (none when nullptr)

  plots_fond(int curseurs, const char* legende_haut);
  // The upper plot shows calcul alone (colour 14) and is drawn.
  void montrer_calcul();
  // The result: the curves given added to the upper plot in colour 13 (range reset), signal
  // alone (with repere) in the lower plot in colour 12; both drawn.
  void montrer_resultat(std::initializer_list<fichier*> courbes);
  // The lower plot shows signal alone in colour 12 (with repere), range reset, drawn.
  void montrer_signal();
  // The lower plot erased; the upper plot shows calcul alone.
  void retirer_resultat();
  // After acceptance: the upper plot at cells (1, 1) to (56, 21) with calcul alone, every
  // cursor off, the lower caption "EXAFS Signal"; the lower plot erased.
  void agrandir();
  // F6 on both plots (the lower one only while a result is shown).
  void comparer(int& comparer_haut);
  // The keys both screens give the same meaning: F5 (refuse, a beep when no result waits),
  // F6, F7 (both plots erased around the save dialog) and F10 (the lower plot erased).
  // False for any other key.
  bool touche(int n, ecran_traitement& e, bool accepte);
};
