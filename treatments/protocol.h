// protocol.h - the common protocol of every treatment screen.
//
// A treatment screen shows the current spectrum calcul in a plot with start and end
// cursors, a help box naming its keys and a parameter box; the user places the cursors,
// edits the parameters, executes the operation into the scratch spectrum tampon, compares,
// accepts or refuses the result, saves calcul and quits. This header holds that protocol
// once; each screen adds its own parameters, its computation and the keys whose meaning
// differs.
//
// Index
//   etat_par_nom        the workspace state object of a state name ("pre_lis" ...)
//   accepter_resultat   the acceptance of a result on the workspace (no screen)
//   prendre_abscisse    a typed abscissa taken within a file's range (half a shown decimal out)
//   aide_ecran          shows a help file of the run (installed by the shell)
//   zone_apres_acceptation   the next zone of a remembered sequence after an acceptance
//   ligne_boite, definir_lignes   the lines of a box given as a table
//   ecran_traitement    one open treatment screen: plot, boxes, cursors, the two states
//     ouvrir, placer_curseurs, montrer_curseur, choisir_curseur, valider_debut_fin,
//     lire_debut_fin, reprendre_debut_fin, echanger_debut_fin, montrer_resultat, refuser,
//     accepter, refuser_ou_passer, redessiner, tout_redessiner, quitter, touche_commune, boucle
//
// Keys (codes of lecturetouche): F1 zoom, F2 unzoom, F3 / shifted F3 start / end cursor
// with the mouse, F4 accept, F5 refuse, F6 compare, shifted F6 keep for comparison, F7 save,
// F8 parameters, F9 execute, shifted F1 manual zoom, shifted F4 automatic axes (where the
// screen has them), F10 or Esc quit; any other key gives the "Invalid Option" notice.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/fichier.h"
#include "platform/keyboard.h"

class bgraf;
class boite;

// The workspace object that keeps the state set aside under name ("pre_lis", "pre_nor",
// "pre_edge", "pre_rdr", "pre_lbas", "pre_tf", "pre_tfi"); nullptr for any other name.
fichier* etat_par_nom(const std::string& name);

// The acceptance of the result waiting in tampon, in this order: when etat is given,
// calcul is set aside as that state (copied into etat, written to the working directory as
// etat_nom.tmp and etat_nom.inf, etat's values released); calcul becomes a copy of tampon
// (values, name, type; its history goes on); the block titre with the label / value lines
// items is appended to calcul's history. Returns 1, or 0 when the state files could not be
// written (calcul is replaced all the same).
int accepter_resultat(fichier* etat, const std::string& etat_nom, const std::string& titre,
                      const std::vector<std::string>& items);

// How far outside a file's abscissa range a typed value is still taken: half of the last
// of the two decimals the fields show, so that retyping a shown end (11649.99 for a first
// abscissa of 11649.994) is not refused.
inline constexpr float tolerance_abscisse = 0.005f;
// A typed abscissa x checked against f: true when x lies within [smallest abscissa of f,
// largest] widened by tolerance_abscisse, and x is then moved onto the nearest end when it
// lies outside the range; false (x unchanged) when it lies further out, is not finite or f
// holds no point. Every range check of typed abscissas on the treatment screens goes here.
bool prendre_abscisse(const fichier& f, float& x);

// Shows the help file nom (a name in the help directory, "smooth.hlp") and returns when the
// user leaves it. The shell installs it when the treatment menu opens; while it is not
// installed a screen's help key does nothing.
using aide_fn = void (*)(const std::string& nom);
extern aide_fn aide_ecran;

// Screens that work through a remembered sequence of zones (smoothing, deglitching) hold
// at most this many in it.
inline constexpr int sequence_max = 9;
// The zone to enter after zone k was accepted, compte being the length of the sequence:
// k again with a beep when compte is already sequence_max; otherwise k + 1, compte growing
// by one when nouvelle (k lengthens the sequence).
int zone_apres_acceptation(int k, int& compte, bool nouvelle);

// One line of a box: its text, field kind and width, colour.
struct ligne_boite {
  const char* texte = "";
  int type = 0;  // FIELD_NONE, FIELD_INT, FIELD_TEXT or FIELD_FLOAT
  int longueur = 0;
  int couleur = 14;
};
// Defines the lines of b from line 0 on, one per entry, each of size 1.
void definir_lignes(boite& b, const std::vector<ligne_boite>& lignes);

// One open treatment screen on calcul. The screen function owns the plot and the boxes
// and hands them over; this object drives what every screen does alike.
class ecran_traitement {
 public:
  bgraf& graf1;            // the plot
  boite& menut;            // the help box
  boite& param;            // the parameter box
  int test_exec = 0;       // 1 while an executed result waits in tampon
  int comparer = 0;        // the comparison display is on
  bool axes_auto = false;  // shifted F4 toggles automatic axes on this screen
  float xi = 0, xf = 0;    // start and end cursor abscissas
  float yi = 0, yf = 0;    // their ordinates
  int champ_debut = -1;    // field of param that shows the start abscissa (-1: none)
  int champ_fin = -1;      // field of param that shows the end abscissa (-1: none)

  ecran_traitement(bgraf& plot, boite& help, boite& parameters);

  // Shows calcul alone in colour 14 with the title in colour 15, then draws the plot, the
  // help box and the parameter box.
  void ouvrir(const std::string& titre);
  // The start and end cursors from calcul_croix on calcul with the screen's remembered
  // positions (temoin updated), drawn as cursors 0 and 1 in colour 12 without number, and
  // written into the start and end fields with 2 decimals.
  void placer_curseurs(int& temoin, float xi_, float xf_);
  // Cursor i at (x, y) in colour 12 without number, drawn at once.
  void montrer_curseur(int i, float x, float y);
  // Cursor i chosen with the mouse: hidden, plot redrawn, point picked; on success (1) the
  // cursor stands at the point, x and y take it and field champ (when >= 0) shows x; on
  // cancel (0) the cursor is shown again where it was.
  int choisir_curseur(int i, float& x, float& y, int champ);
  // Start s and end f typed in the parameter box: taken when f > s and both are taken by
  // prendre_abscisse on calcul (placed on the nearest end when just outside); the cursors move there keeping their ordinates and
  // the plot is redrawn (1). Otherwise a beep sounds (0). Either way the fields then show
  // the cursors with 2 decimals.
  int valider_debut_fin(float s, float f);
  // F8 of a screen whose box holds the start and the end as its decimal results rs and rf:
  // the box is read and, when confirmed, valider_debut_fin of the two; on Esc the fields
  // show the cursors again. Returns what valider_debut_fin gave, 0 on Esc.
  int lire_debut_fin(int rs = 0, int rf = 1);
  // F9 of such a screen: the start and the end taken from the decimal results rs and rf
  // once more. 0 when they are equal (nothing happens); -1 with a beep, the fields showing
  // the cursors, when one is not taken by prendre_abscisse; otherwise 1: the cursors stand
  // at the two values (exchanged with their ordinates when the start is above the end) and
  // the fields show them with 2 decimals.
  int reprendre_debut_fin(int rs = 0, int rf = 1);
  // Start and end the other way round: exchanged with their ordinates, cursors and fields.
  void echanger_debut_fin();
  // The result now in tampon: added to the plot in colour 12, test_exec set, redrawn.
  void montrer_resultat();
  // Refusal: the plot shows calcul alone again, test_exec cleared, redrawn.
  void refuser();
  // Acceptance (see accepter_resultat), then the plot shows calcul alone, every cursor
  // off, the range reset, redrawn; test_exec cleared. The screen keeps its cursor
  // positions itself before or after. A state that could not be written is told in a
  // message. Returns the result of accepter_resultat.
  int accepter(fichier* etat, const std::string& etat_nom, const std::string& titre,
               const std::vector<std::string>& items);
  // F5 on a screen with a sequence of compte zones, at zone k: a result waiting is refused
  // (-1); otherwise, when zone k + 1 is in the sequence, the cursors are hidden, the plot
  // redrawn and k + 1 returned (the zone to enter); else -1.
  int refuser_ou_passer(int k, int compte);
  // Redraws the plot.
  void redessiner();
  // Draws the whole screen again (plot, help box, parameter box with its fields), after a
  // message or the help viewer covered it.
  void tout_redessiner();
  // Erases the help box, the plot and the parameter box.
  void quitter();
  // The keys of common meaning: F1, F2, F3, shifted F3, F5, F6, shifted F6, F7, shifted F1
  // and (when axes_auto) shifted F4. Returns false for any other key.
  bool touche_commune(int n);
  // The key loop: every key goes first to propres (the screen's own meanings; true when it
  // took the key), then to the common meanings, else the "Invalid Option" notice; F10 or
  // Esc (code 10) ends the loop after propres has seen it, and the screen is erased.
  void boucle(const std::function<bool(int)>& propres);
};
