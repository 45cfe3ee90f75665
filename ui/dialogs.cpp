// dialogs.cpp - zooms, notices, the save dialog, comparison, first cursor places, View.
#include "ui/dialogs.h"

#include <algorithm>
#include <utility>

#include "core/hostfs.h"
#include "core/workspace.h"
#include "platform/keyboard.h"
#include "platform/sound.h"
#include "ui/bgraf.h"
#include "ui/boite.h"
#include "ui/messages.h"

int zoom(bgraf& graf1) {
  boite b(56, 23, 4, 4, 0, 0, 0, 9, 1, 1);
  b.ligne(0, "    ZOOM", FIELD_NONE, 0, 1, 10);
  b.ligne(1, "1:Press left button");
  b.ligne(2, "2:Move mouse");
  b.ligne(3, "3:Press left button");
  +b;
  float amin = 0, bmin = 0, amax = 0, bmax = 0;
  if (!graf1.souris_zoom(amin, bmin, amax, bmax)) {
    -b;
    +graf1;
    return 0;
  }
  -b;
  if (amin != amax && bmin != bmax) {
    if (amin > amax) std::swap(amin, amax);
    if (bmin > bmax) std::swap(bmin, bmax);
    graf1.set_zoom(amin, bmin, amax, bmax);
    +graf1;
  }
  return 1;
}

void zoomm(bgraf& graf) {
  boite b(58, 19, 5, 3, 0, 0, 2, 1, 4, 7);
  b.ligne(0, "MANUAL ZOOM", FIELD_NONE, 0, 1, 10);
  b.ligne(1, "");
  b.ligne(2, "Start", FIELD_FLOAT, 8);
  b.ligne(3, "");
  b.ligne(4, "End", FIELD_FLOAT, 8);
  +b;
  b.asumf(0, static_cast<float>(graf.par.xdep));
  b.asumf(1, static_cast<float>(graf.par.xfin));
  if (b.lireboite()) {
    float debut = b.resf(0), fin = b.resf(1);
    if (debut > fin) {
      std::swap(debut, fin);
      b.asumf(0, debut);
      b.asumf(1, fin);
    }
    if (debut != fin) {
      -b;
      graf.set_zoom(debut, graf.par.ydep, fin, graf.par.yfin);
      +graf;
      return;
    }
  }
  -b;
}

void noexist() {
  boite b(56, 23, 3);
  b.ligne(0, "Invalid Option", FIELD_NONE, 0, 1, 12);
  b.ligne(1, "Press any key");
  b.ligne(2, "to continue");
  show_until_key(b);
}

void affiche(const std::string& txt1, const std::string& txt2, const std::string& txt3) {
  boite b(56, 23, 4, 4, 0, 0, 0, 9, 4, 4);
  b.ligne(0, txt1);
  b.ligne(1, txt2);
  b.ligne(2, txt3);
  b.ligne(3, "press any key to continue", FIELD_NONE, 0, 1, 12);
  show_until_key(b);
}

namespace {

// The directory into which a file was last saved during this run.
std::string rep_;
// 1 once rep_ holds a directory a file was saved into.
int temoin_ = 0;


// The directory the save dialog proposes for a file of type index.
std::string repertoire_propose(int index) {
  if (flag_reper_maitre && index >= 0 && index < n_types)
    return master_subdir(index);
  return temoin_ ? rep_ : repprincipal;
}

}  // namespace

int sauv(fichier& arg, bool inscrire) {
  const int index = arg.indexer();
  boite b(1, 1, 7, 5, 0, 2, 0);
  b.ligne(0, "Save File:", FIELD_NONE, 0, 1, 10);
  b.ligne(1, "");
  b.ligne(2, "Path:", FIELD_TEXT, 33);
  b.ligne(3, "");
  b.ligne(4, "Name:", FIELD_TEXT, 8);
  b.ligne(5, "");
  b.ligne(6, std::string(41, ' ') + (index >= 0 && index < n_types ? nomext(index) : ""));
  +b;
  b.asumc(0, repertoire_propose(index));
  b.asumc(1, arg.nomf());
  if (!b.lireboite()) {
    -b;
    return 0;
  }
  const std::string chemin = with_final_slash(b.resc(0));
  const std::string nom = sans_blancs(b.resc(1));
  if (!existence_chemin(chemin)) {
    -b;
    winmessage("Invalid Path", "File not saved");
    return 0;
  }
  -b;
  if (nom.empty()) {
    winmessage("A file needs a name", "File not saved");
    return 0;
  }
  if (nom.find('/') != std::string::npos) {
    winmessage("A name holds no \"/\"", "File not saved");
    return 0;
  }
  rep_ = chemin;
  temoin_ = 1;
  // The name typed is the whole name: a dot in it starts no extension, so that the data
  // file and its ".inf" carry the same name (the type's extension is added on saving). A
  // file not saved keeps the name it had.
  const std::string avant[4] = {arg.dis, arg.rep, arg.nom, arg.ext};
  arg.lecnomtot(nom);
  arg.nomf(nom);
  arg.ext.clear();
  const int r = arg.sauver(chemin, inscrire);
  if (!r) {
    arg.dis = avant[0];
    arg.rep = avant[1];
    arg.nom = avant[2];
    arg.ext = avant[3];
  }
  return r;
}

int sauv_inscrit(fichier& arg) { return sauv(arg, !arg.nomer().empty()); }

void a_comparer(const fichier& f, const fichier& historique) {
  const int index = f.indexer();
  if (index < 0 || index >= n_types) return;
  fichier& slot = compara[index];
  copifichier(slot, f);
  // The slots share one history: it becomes the history of the spectrum kept, so that the
  // comparison file lists and saves its own history and not that of an earlier one.
  if (slot.nomer().empty() || historique.nomer() == slot.nomer()) return;
  std::string history;
  if (historique.nomer().empty() || !read_file(historique.inf_path(), history)) {
    slot.ini_inf();
    return;
  }
  if (!slot.ecrire_inf(history)) slot.ini_inf();  // none rather than another spectrum's
}

void a_comparer(const fichier& f) { a_comparer(f, f); }

void a_comparer(int test_exec) { a_comparer(test_exec ? tampon : calcul, calcul); }

void comparation(bgraf& arg, int& comparer, fichier& shown, fichier* result) {
  if (comparer) {
    comparer = 0;
    arg.ad_f(shown, 0, 14);
    if (result != nullptr) arg.ad_f(*result, 1, 12);
    +arg;
    return;
  }
  const fichier& f = result != nullptr ? *result : shown;
  const int index = f.indexer();
  if (index < 0 || index >= n_types || compara[index].indexer() != index) {
    beep();
    return;
  }
  arg.ad_f(compara[index], 1, 11);
  +arg;
  comparer = 1;
}

void comparation(bgraf& arg, int& comparer, int test_exec) {
  comparation(arg, comparer, calcul, test_exec ? &tampon : nullptr);
}

void calcul_croix(int& temoin, float xi_, float xf_, float& xi, float& xf, const fichier& arg,
                  float& yi, float& yf) {
  const int npt = arg.nnpt();
  if (npt <= 0) {
    xi = xf = yi = yf = 0;
    return;
  }
  const float bas = arg.mini(0), haut = arg.maxi(0);
  if (temoin == 0) {
    xi = bas;
    xf = haut;
    temoin = 1;
  } else if (xi_ > bas - 0.0001f && xi_ < haut + 0.0001f && xf_ > bas - 0.0001f &&
             xf_ < haut + 0.0001f) {
    xi = xi_;
    xf = xf_;
  } else {
    xi = bas;
    xf = haut;
  }
  // The table search gives the first point at or beyond the position; a position within
  // the tolerance beyond the last abscissa takes the last point.
  const int ji = std::min(position(xi, arg, 0), npt - 1);
  const int jf = std::min(position(xf, arg, 0), npt - 1);
  const float ordonnee_i = arg.data(1, ji);
  const float ordonnee_f = arg.data(1, jf);
  yi = ordonnee_i;
  yf = ordonnee_f;
}

bool touche_zoom(int n, bgraf& graf) {
  switch (n) {
    case touche::F1: zoom(graf); return true;
    case touche::F2:
      graf.zoom_out();
      +graf;
      return true;
    case touche::S_F1: zoomm(graf); return true;
    case touche::S_F4:
      graf.auto_manu();
      +graf;
      return true;
    default: return false;
  }
}

void ftrac(fichier& arg) {
  boite menu(1, 25, 2);
  menu.ligne(0, "F1:Zoom F2:Unzoom F6:Compare");
  menu.ligne(1, "F7:Save F10:Quit  SF6:To compare");
  bgraf graf(1, 1, 1, 76, 23, 1, 14, 0);
  graf.ad_f(arg, 0, 14);
  graf.text_up("View", 15);
  +menu;
  +graf;
  int comparer = 0;
  for (int n = lecturetouche(); n != touche::F10; n = lecturetouche()) {
    if (touche_zoom(n, graf)) continue;
    switch (n) {
      case touche::F6: comparation(graf, comparer, arg, nullptr); break;
      case touche::F7:
        -graf;
        sauv_inscrit(arg);
        +graf;
        break;
      case touche::S_F6: a_comparer(arg); break;
      default: noexist(); break;
    }
  }
  -menu;
  -graf;
}
