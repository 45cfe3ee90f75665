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
//   dans_intervalle     a value within a file's abscissa range widened by 0.0001
//   ecran_traitement    one open treatment screen: plot, boxes, cursors, the two states
//     ouvrir, placer_curseurs, montrer_curseur, choisir_curseur, montrer_resultat, refuser,
//     accepter, redessiner, quitter, touche_commune, boucle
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

class bgraf;
class boite;

// Codes that lecturetouche returns for the keys of the protocol.
namespace touche {
constexpr int F1 = 1, F2 = 2, F3 = 3, F4 = 4, F5 = 5, F6 = 6, F7 = 7, F8 = 8, F9 = 9,
              F10 = 10;
constexpr int S_F1 = 11, S_F2 = 12, S_F3 = 13, S_F4 = 14, S_F5 = 15, S_F6 = 16, S_F7 = 17,
              S_F8 = 18, S_F9 = 19, S_F10 = 20;
}  // namespace touche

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

// True when x lies within [smallest abscissa of f - 0.0001, largest + 0.0001].
bool dans_intervalle(const fichier& f, float x);
