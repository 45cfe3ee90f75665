// settings.cpp - master path and pixel count of the run, and the value listing (the plain
// part; the dialogs are in settings_ecran.cpp).
#include "shell/settings.h"

#include <algorithm>

#include "core/fichier.h"
#include "core/hostfs.h"
#include "core/workspace.h"
#include "ui/boite.h"

namespace {
// 1 once a master path has been accepted: the path field then proposes it.
int chemin_accepte_ = 0;
// 1 once a master path has been activated: the activation field then proposes "a".
int maitre_active_ = 0;

}  // namespace

std::string activation_proposee() { return maitre_active_ ? "a" : "d"; }

std::string chemin_maitre_propose() { return chemin_accepte_ ? repertoire_maitre : "/"; }

int maitre_reponse(const std::string& activation, const std::string& path, std::string& msg1,
                   std::string& msg2) {
  if (activation.empty() || (activation[0] != 'a' && activation[0] != 'A')) {
    msg1 = "Correct Master Path Desactivation";
    msg2 = "GO ON";
    return 0;
  }
  repertoire_maitre = with_final_slash(sans_blancs(path));
  if (existence_chemin(repertoire_maitre)) {
    chemin_accepte_ = 1;
    msg1 = "Correct Master Path Activation";
    msg2 = "GO ON";
    maitre_active_ = 1;
    return 1;
  }
  chemin_accepte_ = 0;
  msg1 = "The proposed path";
  msg2 = "doesn't exist";
  return 0;
}

int creer_sous_repertoires() {
  const std::string root = resolve_path(repertoire_maitre);
  const std::string base = root.empty() || root.back() == '/' ? root : root + "/";
  int made = 0;
  for (int i = 0; i < n_types; ++i) made += make_dir(base + (nomext(i) + 1));
  return made;
}

int npix_acceptable(int n) { return n >= 2 && n <= 4095 ? 1 : 0; }

std::vector<std::string> lignes_edition(const done& arg) {
  std::vector<std::string> lines;
  const int dim = arg.dimen();
  if (dim < 1) return lines;
  const int limit = 2000 / dim;
  const int n = std::min(arg.nnpt(), limit);
  lines.reserve(n + 1);
  lines.push_back(arg.nnpt() > limit ? "PARTIAL EDITION" : "FULL EDITION");
  for (int j = 0; j < n; ++j) {
    std::string line = std::to_string(j + 1) + ":";
    for (int i = 0; i < dim; ++i) line += "  " + ftoc(arg.data(i, j), 4);
    lines.push_back(line);
  }
  return lines;
}

int boites_edition(int dim, int width) {
  int boxes = dim == 1 ? 4 : dim == 4 ? 1 : 2;
  // Box k stands at column 1 + k * (width + 3) and ends 4 cells after its text; the last
  // cell of the screen is 79.
  while (boxes > 1 && 1 + (boxes - 1) * (width + 3) + width + 4 > 79) --boxes;
  return boxes;
}

void reset_settings_state() {
  chemin_accepte_ = 0;
  maitre_active_ = 0;
}
