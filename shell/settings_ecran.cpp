// settings_ecran.cpp - the master path and pixel-count dialogs and the value listing.
#include <algorithm>
#include <string>
#include <vector>

#include "core/workspace.h"
#include "platform/graphics.h"
#include "platform/sound.h"
#include "shell/lecture.h"
#include "shell/settings.h"
#include "ui/boite.h"
#include "ui/messages.h"

// The counts 9, 7, 0, 2 must agree with the lines below: nine lines, seven plain, two text fields.
// Fields are numbered in line order, so 0 is the activation and 1 the path.
int reper_maitre() {
  boite box(0, 0, 9, 7, 0, 2, 0);
  box.ligne(0, "Master Path", FIELD_NONE, 0, 1, LIGHTGREEN);
  box.ligne(1, "");
  box.ligne(2, "Active (a) / Desactive (d):", FIELD_TEXT, 1);
  box.ligne(3, "");
  box.ligne(4, "Give the name of the data path");
  box.ligne(5, "");
  box.ligne(6, "Path", FIELD_TEXT, 40);
  box.ligne(7, "");
  box.ligne(8, "O.K ?");
  +box;
  box.asumc(0, activation_proposee());
  box.asumc(1, chemin_maitre_propose());
  int ok = box.lireboite();
  -box;
  // Esc skips maitre_reponse(), leaving the path and the remembered proposals untouched.
  if (!ok) return 0;
  std::string m1, m2;
  int r = maitre_reponse(box.resc(0), box.resc(1), m1, m2);
  winmessage(m1, m2);
  return r;
}

void repertoire__maitre() {
  flag_reper_maitre = reper_maitre();
  // A result of 1 means the directory was found to exist, so the subdirectories have a parent.
  if (flag_reper_maitre == 1) creer_sous_repertoires();
}

void chang_npix() {
  boite box(0, 0, 5, 4, 1, 0, 0);
  box.ligne(0, "Number of points of the PIX files", FIELD_NONE, 0, 1, LIGHTGREEN);
  box.ligne(1, "");
  box.ligne(2, "N_pix =", FIELD_INT, 4);
  box.ligne(3, "");
  box.ligne(4, "O.K ?");
  +box;
  box.asumi(0, n_pix);
  int ok = box.lireboite();
  -box;
  if (!ok) return;
  // Four digits allow up to 9999, so the range is checked here: 4096 beeps and n_pix keeps its
  // value.
  if (npix_acceptable(box.resi(0))) n_pix = box.resi(0);
  else beep();
}

void editerfichier(const done& arg) {
  if (arg.dimen() == 0) {
    nofichier();
    return;
  }
  std::vector<std::string> lines = lignes_edition(arg);
  // The widest box that fits the screen at column 1.
  constexpr std::size_t widest = 74;
  std::size_t width = 0;
  for (const auto& l : lines) width = std::max(width, l.size());
  // One box of 74 from column 1 ends at 1 + 74 + 4 = 79, the last cell.
  width = std::min(width, widest);
  const int boxes = boites_edition(arg.dimen(), static_cast<int>(width));
  show_list("Use arrows to move around", "To quit use -Scape-", boxes, static_cast<int>(width),
            lines);
}
