// workspace.cpp - ornik's global spectra, shared globals and the start-up of a run.
#include "core/workspace.h"

#include "core/absorption.h"
#include "core/hostfs.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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

float absorption_colonnes(int mode, float c2, float c3) {
  // ln(I0 / I) of a three-column row is that of a pixel read from two files.
  if (mode == 5) return absorption_pixel(2, c3, c2, 0.0f, 0.0f);
  if (mode == 6) return c3 > 0.0f ? c2 / c3 : 0.0f;
  return 0.0f;
}
int flag_experimental = 0;
int session_travail = 1;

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
// Takes the session lock of the working directory dir: the file dir/ornik.lck, locked for as
// long as this process runs and holding its process number. The lock goes with the process
// however it ends, so the lock of a session that is gone is simply taken over. 1 when taken,
// 0 when another live session holds it, -1 with errno when dir cannot be used.
int take_session_lock(const std::string& dir) {
  if (::mkdir(dir.c_str(), 0777) != 0 && errno != EEXIST) return -1;
  struct stat st;
  if (::stat(dir.c_str(), &st) != 0) return -1;
  if (!S_ISDIR(st.st_mode)) {
    errno = ENOTDIR;
    return -1;
  }
  const std::string path = dir + "/ornik.lck";
  for (int attempt = 0; attempt < 8; ++attempt) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int e = errno;
      ::close(fd);
      if (e == EWOULDBLOCK) return 0;
      errno = e;
      return -1;
    }
    // The file locked must still be the one of that name (not one just replaced).
    struct stat held, named;
    if (::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 && held.st_ino == named.st_ino &&
        held.st_dev == named.st_dev) {
      const std::string pid = std::to_string(::getpid()) + "\n";
      if (::ftruncate(fd, 0) != 0 || ::write(fd, pid.data(), pid.size()) != static_cast<ssize_t>(pid.size())) {
        const int e = errno;
        ::close(fd);
        errno = e;
        return -1;
      }
      return 1;  // fd stays open, and the lock held, until the process ends
    }
    ::close(fd);
  }
  return 0;
}

}  // namespace

int prendre_repdetrav(std::string& error) {
  const std::string base = repdetrav;
  for (int n = 1; n < 1000; ++n) {
    const std::string dir = n == 1 ? base : base + "/" + std::to_string(n);
    const int r = take_session_lock(dir);
    if (r == 1) {
      repdetrav = dir;
      session_travail = n;
      remove_dead_temporaries(dir);  // what a killed session there left half written
      return 1;
    }
    if (r < 0) {
      error = "cannot write in " + dir + ": " + std::strerror(errno);
      return 0;
    }
  }
  error = "every working directory under " + base + " is held by another session";
  return 0;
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
