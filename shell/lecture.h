// lecture.h - reading spectra from disk into the workspace, and the file menu.
//
// Index
//   plain reading (no screen)
//     data                  the reading matrix of the file being read
//     lec                   reads one file into data and its information text into mensaje
//     remplir               fills a workspace object from data
//     ranger                stores the file just read into an object, with its history
//     lire_fichier          reads one file of a given type into an object, with its history
//     (absorption_pixel: core/absorption.h)
//     combiner_pix          combines the pixel spectra I, I0, Inoir, I0noir into data
//     (slot_amplitude, slot_phase: core/workspace.h)
//     errlecture1           a file can be opened for reading
//     chemin_wlec1, chemin_wlec234   the path a reading dialog proposes
//     confirmer_wlec1, confirmer_wlec234   the paths a confirmed dialog gives
//     nom_pix               path + "DATA" + number + ".PIX"
//     autre_candidat, autres_candidats   the other workspace spectra one can pick
//     lignes_historique     the lines of a spectrum's history list
//     list_layout           how a long list of lines is laid out in 20-line column boxes
//     conversion_energie    hook: converts a pixel calcul into energy
//   screens
//     lecture, wlec1, wlec234, fichier_, selec_autre, lisinfos, apres_lecture_pixel
//     show_list             a list in column boxes with its two-line notice
#pragma once

#include <string>
#include <vector>

#include "core/absorption.h"
#include "core/done.h"
#include "core/fichier.h"

// The reading matrix: the values of the file being read (2 x n_pix for a pixel file,
// otherwise the columns of its type).
extern done data;

// Reads the file nomfic into data. tipepix 1: a pixel file, n_pix counts (pixel number in
// column 0, count in column 1), n_pix - 1 points kept, the text after the counts into
// mensaje ("No information" when there is none). Otherwise dim_data columns in the
// data-file format; with dim_data 2 and formation_absorption 5 or 6, rows of energy and two
// intensities turned into (energy, absorption), or an XDI file (first line "# XDI/1.0")
// read by its column labels whatever their order and number: energy, with i0 and itrans
// (or ifluor and i0) as the two intensities, or a column of absorption itself (mutrans,
// mufluor, normtrans, normfluor). Returns the number of points, or -1 with
// erreur set when the file cannot be read, a pixel file holds fewer than n_pix counts or a
// data file holds text that is not a number or no point at all (data and mensaje are then
// unchanged).
int lec(int tipepix, int dim_data, const std::string& nomfic, std::string& erreur);

// arg takes the name parts of nomfic[i], the first numpt points of dim_data columns of
// datos, and the file type index. (mensaje is the caller's information text, kept in the
// signature of the reading routine; the history is written by the caller.)
void remplir(fichier& arg, int i, float** datos, int dim_data, int numpt,
             const std::string& mensaje_lu, int index);

// Stores the file nomfic[i] just read by lec (npt points in data) into dest as a file of
// type index: nomfic[i] takes the spelling the file has on disk, dest's history is created
// empty, dest is filled by remplir, and the ".inf" saved beside the file then replaces the
// history when there is one.
void ranger(fichier& dest, int i, int npt, int index);
// Reads the file nomfic[i] as a file of type index into dest: its history is created
// empty, it is filled by remplir and its saved ".inf" then replaces the history when there
// is one. A pixel file (type 1) is read as such. Returns the number of points, or -1 with
// erreur set (dest is then untouched). mensaje holds the information text read.
int lire_fichier(fichier& dest, int i, int index, std::string& erreur);

// Combines the pixel spectra read into I, I0, Inoir and I0noir (the first nf of them) into
// data: column 0 the pixel numbers, column 1 the absorption of each pixel. Returns the
// number of points (that of the last file read, at most that of every file).
int combiner_pix(int nf);

// The amplitude and phase rotations and the two remembered directories back to their
// starting values (a new run; used by tests).
void reset_lecture_state();

// 1 when the file nomfichier (found without regard to case) can be opened for reading.
int errlecture1(const std::string& nomfichier);

// The path the one-file dialog proposes for a file of type index: with a master path in
// force the master path, followed (except for experimental files) by the type's
// subdirectory and "/"; otherwise the directory last confirmed in this dialog, "/" at first.
std::string chemin_wlec1(int index);
// The path the pixel-files dialog proposes: the master path itself when one is in force,
// otherwise the directory last confirmed in this dialog, "/" at first.
std::string chemin_wlec234();
// A confirmed one-file dialog: "/" added to path when missing, the path remembered, and
// nomfic[0] = path + name + the extension of type index; when no such file exists but
// path + name is one (a name typed with its own extension), nomfic[0] = path + name.
void confirmer_wlec1(const std::string& path, const std::string& name, int index);
// A confirmed pixel-files dialog: "/" added to path when missing, the path remembered,
// nomlog = log_name (blanks around it dropped), nomfic[i] = nom_pix(path, numbers[i]).
void confirmer_wlec234(const std::string& path, const std::vector<int>& numbers,
                       const std::string& log_name);
// path + "DATA" + number in decimal + ".PIX" (path taken as it is).
std::string nom_pix(const std::string& path, int number);

// One workspace spectrum the file menu can pick besides calcul.
struct autre_candidat {
  fichier* objet;      // the workspace object
  std::string label;   // "I", "I0", "Inoir", "I0noir", "Energie", "Calibre", "Compar",
                       // "Amp1".."Amp4", "Phas1".."Phas4"
};
// The candidates holding at least one point, in the menu's order, with their list text
// label + ": " + nom_ext in texts.
std::vector<autre_candidat> autres_candidats(std::vector<std::string>& texts);

// The history list of arg: "FILE NAME: " + nom_ext, then every line of its working
// information file. False (and no lines) when that file cannot be read.
bool lignes_historique(const fichier& arg, std::vector<std::string>& lignes);

// How a list of lines is shown in column boxes of box_lines lines at column 1: the lines
// (long ones cut into pieces of width characters, the rest indented by one blank, so that
// nothing is lost), the number of boxes (1, or 2 when there are more than box_lines) and
// the width. A list that fits one box is shown whole in one box as wide as its longest
// line (up to the screen's width), without cutting.
struct list_shape {
  std::vector<std::string> lines;  // the entries to show
  int boxes = 1;                   // column boxes side by side
  int width = 35;                  // characters per box line
};
list_shape list_layout(const std::vector<std::string>& lines, int box_lines = 20,
                       int width = 35);

// Converts calcul from pixels into energy with the energy-pixel file energie; 1 when done.
// The energy calibration's calibrapix (a pixel outside the table is refused with a
// message); while none is installed the reading keeps the spectrum in pixels and says so.
using conversion_energie_fn = int (*)();
extern conversion_energie_fn conversion_energie;

// Reads files: tipo_lec 1 experimental, 2 treatment file, 3 comparison file, 4 special
// file. 1 when something was read, 0 when the user gave up.
int lecture(int tipo_lec);
// The one-file dialog for a file of type index: sets nomfic[0]; 1 confirmed, 0 abandoned.
int wlec1(int index);
// The pixel-files dialog for nf = 2 to 4 files: sets nomfic[0..nf-1] and nomlog; 1 or 0.
int wlec234(int nf);
// After a reading that leaves a pixel spectrum in calcul: the calibration message, or the
// question that converts it into energy.
void apres_lecture_pixel();
// The file menu loop.
void fichier_();
// Lets the user pick another workspace spectrum and copies it into arg: 1 copied, 0 none
// available, -1 the user left the list.
int selec_autre(fichier& arg);
// Shows the history of arg as a list.
void lisinfos(const fichier& arg);
// Shows lines in `boxes` column boxes of 20 lines, width characters wide, at column 1 of
// row 1, with the notice line1 / line2 at text position (10, 25), until Esc, Enter or Tab;
// then clears the screen.
void show_list(const std::string& line1, const std::string& line2, int boxes, int width,
               const std::vector<std::string>& lines);
