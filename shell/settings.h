// settings.h - the settings of the system menu (master path, pixel count) and the value
// listing of the file menu.
//
// Index
//   plain (no screen)
//     activation_proposee, chemin_maitre_propose   what the master path dialog proposes
//     maitre_reponse          what the answers of the master path dialog do
//     creer_sous_repertoires  the sixteen type subdirectories of the master path
//     npix_acceptable         a pixel count the pixel-count dialog takes
//     lignes_edition          the lines of the value listing of a spectrum
//     boites_edition          how many column boxes the listing uses
//     reset_settings_state    the dialog's remembered flags back to their start
//   screens
//     reper_maitre, repertoire__maitre, chang_npix, editerfichier
#pragma once

#include <string>
#include <vector>

#include "core/done.h"

// "a" once a master path has been activated in this run, else "d".
std::string activation_proposee();
// The master path once a path has been accepted in this run, else "/".
std::string chemin_maitre_propose();
// The answers of the master path dialog: activation (first letter a or A activates) and the
// path typed. Activation makes the path ("/" added when missing) the master path; when that
// directory exists the result is 1 and the path counts as accepted, otherwise 0. Any other
// answer gives 0. msg1 / msg2 receive the message the dialog then shows.
int maitre_reponse(const std::string& activation, const std::string& path, std::string& msg1,
                   std::string& msg2);
// Creates repertoire_maitre + the extension without its dot of each of the sixteen file
// types (existing ones are fine); returns how many exist afterwards.
int creer_sous_repertoires();
// 1 when n is a pixel count the dialog takes: 2 to 4095 (a pixel spectrum keeps n - 1
// points, so at least one).
int npix_acceptable(int n);
// The value listing of arg: "PARTIAL EDITION" when it has more than 2000 / dim points (only
// those are listed), else "FULL EDITION"; then one line per point numbered from 1: the
// number, ":", and for each column two blanks and the value with 4 decimals (ftoc).
std::vector<std::string> lignes_edition(const done& arg);
// Column boxes of the listing for lines at most width characters long: 4 for one column,
// 1 for four, 2 otherwise, fewer when they would not fit side by side on the screen.
int boites_edition(int dim, int width);
// The activation and accepted-path flags back to 0 (a new run; used by tests).
void reset_settings_state();

// The master path dialog; 1 when a master path was activated, else 0.
int reper_maitre();
// Runs the master path dialog, sets flag_reper_maitre from it and, when a master path is in
// force, creates its sixteen subdirectories.
void repertoire__maitre();
// The pixel-count dialog.
void chang_npix();
// Lists the values of arg, point by point.
void editerfichier(const done& arg);
