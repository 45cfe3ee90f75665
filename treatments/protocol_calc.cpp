// protocol_calc.cpp - the workspace side of the treatment-screen protocol: state objects
// and the acceptance of a result.
#include "treatments/protocol.h"

#include <algorithm>
#include <cmath>

#include "core/workspace.h"

aide_fn aide_ecran = nullptr;

fichier* etat_par_nom(const std::string& name) {
  struct entree {
    const char* nom;
    fichier* etat;
  };
  // Holds addresses of the workspace objects, so callers get the shared state itself and must not
  // delete it.
  static const entree etats[] = {{"pre_lis", &pre_lis},   {"pre_nor", &pre_nor},
                                 {"pre_edge", &pre_edge}, {"pre_rdr", &pre_rdr},
                                 {"pre_lbas", &pre_lbas}, {"pre_tf", &pre_tf},
                                 {"pre_tfi", &pre_tfi}};
  for (const entree& e : etats)
    if (name == e.nom) return e.etat;
  return nullptr;
}

int accepter_resultat(fichier* etat, const std::string& etat_nom, const std::string& titre,
                      const std::vector<std::string>& items) {
  int kept = 1;
  // Has to precede the copy below, or the state set aside would be the new result instead of the
  // old spectrum. Without etat, kept stays 1.
  if (etat != nullptr) kept = set_aside_state(*etat, etat_nom);
  copifichier(calcul, tampon);
  calcul.ad_inf_lines(titre, items);
  return kept;
}

bool prendre_abscisse(const fichier& f, float& x) {
  // NaN would pass both comparisons below, as each is false for it, so it is stopped here.
  if (f.nnpt() <= 0 || !std::isfinite(x)) return false;
  const float lo = f.mini(0), hi = f.maxi(0);
  // For a range of 7000 to 8000, 8000.004 is taken and becomes 8000, while 8000.01 is refused.
  if (x < lo - tolerance_abscisse || x > hi + tolerance_abscisse) return false;
  x = std::clamp(x, lo, hi);
  return true;
}
