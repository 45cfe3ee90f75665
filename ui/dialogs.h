// dialogs.h - the dialogs every plot screen shares: zooms, notices, saving, comparison,
// the first places of the start and end cursors, and the View screen.
//
// Index
//   zoom           mouse zoom of a plot
//   zoomm          manual zoom of the x range of a plot
//   noexist        the "Invalid Option" notice
//   affiche        a notice of up to three lines
//   sauv           the save dialog, with its remembered directory and the master path
//   sauv_inscrit   the save dialog, then the "SAVE FILE" block in the saved file's history
//   a_comparer     keeps calcul (or an executed result) as the comparison file of its type,
//                  with its history
//   comparation    shows or hides the comparison file of the shown file's type
//   calcul_croix   start and end cursor positions when a screen opens
//   touche_zoom    the zoom keys every plot screen shares (F1, F2, shifted F1, shifted F4)
//   ftrac          the View screen of one file
#pragma once

#include <string>

class bgraf;
class fichier;

// Mouse zoom of graf1: 1 after a completed rectangle (a rectangle empty along an axis
// changes nothing), 0 when the user cancelled with the right button.
int zoom(bgraf& graf1);
// Manual zoom: the user types a start and an end of the x range; the y range stays.
void zoomm(bgraf& graf);
// The "Invalid Option" notice for a key the screen does not use; waits for a key.
void noexist();
// A notice of three lines (missing lines are a single space); waits for a key.
void affiche(const std::string& txt1, const std::string& txt2 = " ",
             const std::string& txt3 = " ");
// The save dialog for arg: path (the last directory saved into, at first the start
// directory; the type's subdirectory of the master path when one is in force) and name.
// On confirmation with an existing directory arg takes the name typed, whole (a dot in it
// starts no extension), and is saved there with its type's extension. 1 when the file was
// written, else 0 ("Invalid Path" / "File not saved" for a directory that does not exist;
// a message too for an empty name or one holding a "/"; a box naming the file and the
// system's reason when it could not be written). A file not saved keeps its name. When
// inscrire, the saved file's "SAVE FILE" block goes into arg's history too (fichier::sauver).
int sauv(fichier& arg, bool inscrire = false);
// sauv(arg), with the block "SAVE FILE" ("FILE NAME:", the name with its type's extension,
// "DATA CHECK:") added to arg's history when it has one of its own. Result of sauv.
int sauv_inscrit(fichier& arg);
// Copies tampon (when test_exec is not 0) or calcul into the comparison slot of its type;
// the slots' shared history becomes that of calcul.
void a_comparer(int test_exec);
// Copies f into the comparison slot of its type (nothing for a file without type); the
// slots' shared history becomes the history of historique (empty when it has none).
void a_comparer(const fichier& f, const fichier& historique);
// a_comparer(f, f).
void a_comparer(const fichier& f);
// With comparer set: clears it and shows the file alone again (calcul, and tampon in colour
// 12 when test_exec is set). Otherwise adds the comparison file of the type of the shown
// file (tampon when test_exec is set, else calcul) in colour 11 and sets comparer, or beeps
// when there is none.
void comparation(bgraf& arg, int& comparer, int test_exec);
// The same for a plot showing `shown`, with `result` (may be null) as the executed result.
void comparation(bgraf& arg, int& comparer, fichier& shown, fichier* result);
// Start and end cursors on arg: at the first visit (temoin 0) the ends of its abscissa
// range, temoin becoming 1; later xi_ and xf_ when both lie strictly within the range
// widened by 0.0001, else the ends again. yi and yf are the ordinates of the points the
// table search gives for xi and xf (the last point for a position beyond it).
void calcul_croix(int& temoin, float xi_, float xf_, float& xi, float& xf, const fichier& arg,
                  float& yi, float& yf);
// The View screen of arg: zoom, unzoom, compare, save, manual zoom, automatic axes.
// Acts on a zoom key of a plot screen: F1 mouse zoom, F2 zoom out, shifted F1 manual zoom,
// shifted F4 automatic or manual axes (the plot redrawn); false for any other key.
bool touche_zoom(int n, bgraf& graf);

void ftrac(fichier& arg);
