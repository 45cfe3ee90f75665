// workspace.cpp - ornik's global spectra, shared globals and the start-up of a run.
#include "core/workspace.h"

#include "core/hostfs.h"

#include <sys/stat.h>
#include <unistd.h>

// Constructed in this order: calcul, calibre, energie, the comparison, amplitude and phase
// slots, the intensities, the scratch spectrum and the states; the curves beside them.
fichier calcul, calibre, energie;
fichier compara[n_types];
fichier am[4];
fichier ph[4];
fichier I, I0, Inoir, I0noir, tampon;
fichier pre_lis, pre_nor, pre_edge, pre_rdr, pre_lbas, pre_tf, pre_tfi;
fichier ligne_b, ligne_bas, l_bas1, ligne_bas2, modul_negativ, partimag;

std::string repertoire_maitre;
int flag_reper_maitre = 0;
int n_pix = 1024;
int numamp = 0;
int numphas = 0;
std::string nomfic[4];
std::string nomlog;
std::string mensaje;
int formation_absorption = 0;
int flag_experimental = 0;

std::string master_subdir(int index) {
  return with_final_slash(with_final_slash(repertoire_maitre) + (nomext(index) + 1));
}

int existence_chemin(const std::string& path) {
  std::string p = path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  if (p.empty()) return 0;
  std::string real = resolve_path(p);
  struct stat st;
  if (::stat(real.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return 0;
  return ::access(real.c_str(), X_OK) == 0 ? 1 : 0;
}

void name_workspace() {
  calcul.nomer("calcul");
  calibre.nomer("calibre");
  energie.nomer("energie");
  for (fichier& f : compara) f.nomer("compara");
  for (fichier& f : am) f.nomer("am");
  for (fichier& f : ph) f.nomer("ph");
  I.nomer("I");
  I0.nomer("I0");
  Inoir.nomer("Inoir");
  I0noir.nomer("I0noir");
  ligne_b.nomer(" ");
  ligne_bas.nomer("Ligne_b");
  l_bas1.nomer("pre_edge");
  ligne_bas2.nomer("aft_edge");
  partimag.nomer("imagin");
}

void workspace_startup(const std::string& start_dir) {
  flag_reper_maitre = 0;
  n_pix = 1024;
  numphas = 0;
  numamp = 0;
  name_workspace();
  std::string start = absolute_dir(start_dir.empty() ? current_dir() : start_dir);
  repprincipal = start == "/" ? start : start + "/";
  repdetrav = repprincipal + "temp";
  make_dir(repdetrav);
}

int set_aside_state(fichier& state, const std::string& name) {
  copifichier(state, calcul);
  int r = calcul.sauve_tmp(name, name);
  state.liberedat();
  return r;
}

namespace {
// Rotation of the amplitude slots once three are filled: 0, 1, 2, 3, 0 ...
int flag_amp = 0;
// Rotation of the phase slots.
int flag_pha = 0;

int next_slot(int& count, int& rotation) {
  if (count < 3) return count++;
  int slot = rotation;
  rotation = (rotation + 1) % 4;
  return slot;
}
}  // namespace

int slot_amplitude() { return next_slot(numamp, flag_amp); }
int slot_phase() { return next_slot(numphas, flag_pha); }
void reset_slots() {
  flag_amp = 0;
  flag_pha = 0;
}
