// workspace.h - ornik's named spectra, the file-type table and the shared globals of a run.
//
// Index
//   file types            exten, nomext, f_dim_dat, f_index, f_index_special,
//                         f_type_fichier_special, type_from_extension
//   workspace objects     calcul, calibre, energie, compara, am, ph, I, I0, Inoir, I0noir,
//                         tampon; states pre_lis ... pre_tfi; curves ligne_b ... partimag
//   shared globals        repertoire_maitre, flag_reper_maitre, n_pix, numamp, numphas,
//                         nomfic, nomlog, mensaje, formation_absorption, flag_experimental,
//                         session_travail
//   absorption_colonnes   the absorption of a row of energy and two intensities
//                         (repprincipal, repdetrav: core/fichier.h)
//   existence_chemin      a directory exists and can be entered
//   master_subdir         the master path's subdirectory of a file type
//   name_workspace        gives the workspace objects their names
//   workspace_startup     the start-up steps of the run
//   prendre_repdetrav     this session's own working directory, held by a lock file
//   set_aside_state       keeps calcul as the state of an operation before it is replaced
//   slot_amplitude, slot_phase, reset_slots   the am / ph slot the next file goes to
#pragma once

#include <string>

#include "core/fichier.h"

// Number of file types.
constexpr int n_types = 16;
// Extension of each file type with its dot; the type index is the position, in the order
// of the treatment chain.
extern const char* const exten[n_types];
// Extension of type i (0..15) with its dot.
const char* nomext(int i);
// Number of columns of a file of type i: 3 for ".dat", 4 for ".tf1" to ".tf3", else 2.
int f_dim_dat(int i);
// Type index of a choice of the treatment reading menu: 1 -> 3 (".abs"), 2 -> 2 (".log"),
// any other c -> c + 1.
int f_index(int choice);
// Type index of a choice of the special-file menu: 4 -> 3 (".abs"), any other c -> c + 11.
int f_index_special(int choice);
// Destination code of a special-file choice: 1 -> 8 (phases), 2 -> 7 (amplitudes),
// 3 -> 6 (energie), 4 -> 5 (calibre), any other 0.
int f_type_fichier_special(int choice);
// Type index of a file name by its last extension, letter case ignored; -1 for none.
int type_from_extension(const std::string& name);

// The current treatment spectrum.
extern fichier calcul;
// Reference spectrum of the energy calibration.
extern fichier calibre;
// Energy-pixel correspondence.
extern fichier energie;
// Comparison spectra, one slot per file type.
extern fichier compara[n_types];
// Amplitude files of the fit.
extern fichier am[4];
// Phase files of the fit.
extern fichier ph[4];
// Intensity I of a pixel measurement.
extern fichier I;
// Incident intensity I0.
extern fichier I0;
// Dark current of I.
extern fichier Inoir;
// Dark current of I0.
extern fichier I0noir;
// Scratch result an operation shows before it is accepted.
extern fichier tampon;
// States set aside by the accepted operations (smoothing, normalisation, edge,
// straightening and baseline, background extraction, transform, inverse transform/filter).
extern fichier pre_lis, pre_nor, pre_edge, pre_rdr, pre_lbas, pre_tf, pre_tfi;
// Curves drawn beside calcul by their screens.
extern fichier ligne_b, ligne_bas, l_bas1, ligne_bas2, modul_negativ, partimag;

// Master path of the file-type subdirectories (empty = none).
extern std::string repertoire_maitre;
// 1 when a master path is in force.
extern int flag_reper_maitre;
// Number of values in a pixel file.
extern int n_pix;
// Number of amplitude files read (at most 3).
extern int numamp;
// Number of phase files read (at most 3).
extern int numphas;
// Paths of the spectra to be read.
extern std::string nomfic[4];
// Name given to a spectrum combined from pixel files.
extern std::string nomlog;
// Information text of the file being read.
extern std::string mensaje;
// Absorption of a three-column file: 0 none, 5 ln(col2 / col3), 6 col2 / col3.
extern int formation_absorption;
// The absorption of one row of a three-column file (energy, c2, c3) for the reading mode
// (formation_absorption): 5 ln(c2 / c3), 0 unless both are above 0; 6 c2 / c3, 0 unless c3
// is above 0; any other mode 0.
float absorption_colonnes(int mode, float c2, float c3);
// 1 while experimental files are being read.
extern int flag_experimental;

// 1 when path (a final "/" dropped unless it is the root; parts matched without regard to
// case) is a directory that can be entered, else 0. The current directory is not changed.
int existence_chemin(const std::string& path);
// The subdirectory of the master path for files of type index, with a final "/":
// repertoire_maitre + "abs/" for an absorption.
std::string master_subdir(int index);
// Gives the workspace objects their names ("calcul", "compara", "am", ...).
void name_workspace();
// Start-up of a run: flag_reper_maitre 0, n_pix 1024, numphas and numamp 0; the objects
// named; repprincipal = start_dir made absolute with a final "/" (the current directory
// when start_dir is empty), repdetrav = repprincipal + "temp", created (failure ignored).
void workspace_startup(const std::string& start_dir = "");
// Which session of the start directory this run is: 1 when repdetrav is temp/, n >= 2 when
// other live sessions hold temp/ .. and this one works in temp/n/.
extern int session_travail;
// Makes repdetrav this session's own: temp/ when no other live ornik holds it, else the
// first of temp/2/, temp/3/ ... that none holds, each held by a lock file with the process
// number (temp/ornik.lck) released when the process ends. Sets session_travail. 1 when done;
// 0 with the reason in error when the start directory cannot be written.
int prendre_repdetrav(std::string& error);
// Before an accepted operation replaces calcul: copies calcul into state, writes calcul's
// values and history to repdetrav under name (name.tmp, name.inf), releases state's values.
// Returns the result of sauve_tmp.
int set_aside_state(fichier& state, const std::string& name);

// The amplitude slot (0..3) the next amplitude file goes to, read or extracted: am[0..2] in
// turn while numamp counts up to 3, then the rotation 0, 1, 2, 3, 0 ... Updates numamp and
// the rotation.
int slot_amplitude();
// The same for the phase files, ph and numphas.
int slot_phase();
// Both rotations back to 0 (a new run).
void reset_slots();
