// explorer.cpp - the disk explorer: listings, navigation, the pattern box and the reading of
// the chosen file.
#include "shell/explorer.h"

#include "core/hostfs.h"
#include "core/workspace.h"
#include "platform/graphics.h"
#include "platform/sound.h"
#include "shell/lecture.h"
#include "ui/boite.h"
#include "ui/boite_select.h"
#include "ui/messages.h"

namespace {
// The only drive of this system: the root.
const char* const racine = "/";
}  // namespace

// The brackets are for display only: lecmain acts on the entry's type and position in the list,
// never on this text.
std::string texte_entree(const FIC_DIR& e) {
  switch (e.type) {
    case ENTREE_REPERTOIRE: return "<" + e.nom + ">";
    case ENTREE_PARENT: return "<..>";
    case ENTREE_VIDE: return "No Files";
    case ENTREE_DISQUE: return "<<" + e.nom + ">>";
    default: return e.nom;
  }
}

void make_path(std::string& path, const std::string& rep, const std::string& namef,
               const std::string& extension) {
  path = rep + namef + "." + extension;
}

std::vector<FIC_DIR> liste_explorateur(const std::string& rep, const std::string& namef,
                                       const std::string& extension) {
  std::vector<FIC_DIR> liste;
  for (const dir_entry& e : list_dir(rep, namef + "." + extension))
    if (!e.is_dir) liste.push_back({ENTREE_FICHIER, e.name});
  // This entry stands for the files alone; subdirectories and the way up are still added after it.
  if (liste.empty()) liste.push_back({ENTREE_VIDE, ""});
  // Listed with "*" rather than the typed patterns, so that a narrow file filter never hides the
  // directories to walk into.
  for (const dir_entry& e : list_dir(rep, "*"))
    if (e.is_dir && e.name[0] != '.') liste.push_back({ENTREE_REPERTOIRE, e.name});
  if (rep == racine)
    liste.push_back({ENTREE_DISQUE, racine});
  else
    liste.push_back({ENTREE_PARENT, ".."});
  return liste;
}

std::string repertoire_parent(const std::string& rep) {
  // Besides keeping the root in place, this guards the unsigned subtraction below, which would
  // wrap round for an empty rep.
  if (rep.size() <= 1) return racine;
  // The search starts before the final slash: "/data/run1/" has 11 characters, so it runs back
  // from position 9, finds the slash at 5 and keeps the first 6, "/data/".
  const std::size_t barre = rep.find_last_of('/', rep.size() - 2);
  return barre == std::string::npos ? racine : rep.substr(0, barre + 1);
}

int chemin_tape(const std::string& typed, std::string& rep) {
  if (typed.empty() || typed[0] != '/') return 0;
  const std::string dir = absolute_dir(typed);
  // The root is already its own final slash; "//" would no longer equal racine, and the listing
  // would then offer "<..>" instead of the drive entry.
  rep = dir == racine ? dir : dir + "/";
  return 1;
}

int lire_fichier_explore(const std::string& path, std::string& message) {
  // The type is settled before any shared variable is touched, so an unknown extension leaves them
  // all as they were.
  const int index = type_from_extension(path);
  if (index < 0) return -1;
  nomfic[0] = path;
  formation_absorption = 0;
  flag_experimental = 0;
  // Emptied before the read, so that text left by an earlier file cannot enter this one's LECTURE
  // block.
  mensaje.clear();
  if (lire_fichier(calcul, 0, index, message) < 0) return -2;
  // Added only after a successful read, because reading sets up the history that receives the
  // block.
  if (index == 1) calcul.ad_inf("LECTURE", 2, "NOM FICHIER", path, "INFORMATIONS", mensaje);
  return index;
}

namespace {

// The directory and the extension filter the explorer was last left with.
std::string rep_;
// Both are stored on leaving, even with Esc; the name pattern is not kept and starts again at "*".
std::string extension_;
// 1 once the explorer has been used in this run.
int explore_ = 0;

// The explorer's area and its two boxes.
struct ecran_explorateur {
  boite motif{15, 3, 6, 3, 0, 3, 0};  // the pattern box: path, name and extension patterns
  boite touches{1, 25, 4, 4, 0, 0, 0, 9, 1, 1};  // the key help

  ecran_explorateur() {
    motif.ligne(0, "");
    motif.ligne(1, "Path:", FIELD_TEXT, 40, 1, 9);
    motif.ligne(2, "");
    motif.ligne(3, "File Name:", FIELD_TEXT, 8, 1, 9);
    motif.ligne(4, "");
    motif.ligne(5, "Extension:", FIELD_TEXT, 3, 1, 9);
    touches.ligne(0, "            KEY                                    ACTION", FIELD_NONE, 0, 1,
                  10);
    touches.ligne(1, "Tab                                    : switchs between the two windows");
    touches.ligne(2, "Arrows, page up and down, home and end : to explore your disks");
    touches.ligne(3, "Enter                                  : selects disk, directory or file");
  }
  void fond(int couleur) const {
    setfillstyle(SOLID_FILL, couleur);
    bar(80, 16, 560, 368);
  }
  void montrer(const std::string& rep, const std::string& namef, const std::string& extension) {
    // The background is painted first, since it would cover boxes already drawn.
    fond(9);
    +motif;
    motif.asumc(0, rep);
    motif.asumc(1, namef);
    motif.asumc(2, extension);
    +touches;
  }
  void effacer() {
    fond(getbkcolor());
    -motif;
    -touches;
  }
};

}  // namespace

int lecmain(int) {
  std::string rep = explore_ ? rep_ : (flag_reper_maitre ? repertoire_maitre : repprincipal);
  rep = with_final_slash(rep);
  std::string namef = "*";
  std::string extension = explore_ ? extension_ : "*";

  ecran_explorateur ecran;
  ecran.montrer(rep, namef, extension);
  int resultat = 0;
  int depart = 0;  // the entry the highlight starts on: the user's, after a message
  // The outer loop rebuilds the listing from rep and the patterns; the inner one reopens the box
  // on the same listing until relister or fini is set.
  for (bool fini = false; !fini;) {
    const std::vector<FIC_DIR> liste = liste_explorateur(rep, namef, extension);
    std::vector<std::string> textes;
    for (const FIC_DIR& e : liste) textes.push_back(texte_entree(e));
    for (bool relister = false; !relister && !fini;) {
      const int choix = boite_select(22, 12, 2, 10, 15, textes,
                                     static_cast<int>(textes.size()), depart, true);
      depart = 0;
      if (choix == SELECT_ESC) {
        fini = true;
        break;
      }
      relister = true;
      if (choix == SELECT_TAB) {
        if (ecran.motif.lireboite()) {
          // A refused path only beeps and leaves rep alone; the two patterns typed with it are
          // still taken.
          if (!chemin_tape(ecran.motif.resc(0), rep)) beep();
          namef = ecran.motif.resc(1);
          extension = ecran.motif.resc(2);
        }
        // Written back because the typed path may have been refused or normalised.
        ecran.motif.asumc(0, rep);
        ecran.motif.asumc(1, namef);
        ecran.motif.asumc(2, extension);
        continue;
      }
      // textes was filled in the order of liste, so the chosen position is valid in both.
      const FIC_DIR& e = liste[choix];
      switch (e.type) {
        case ENTREE_DISQUE: rep = e.nom; break;
        case ENTREE_REPERTOIRE: rep += e.nom + "/"; break;
        case ENTREE_PARENT: rep = repertoire_parent(rep); break;
        // Nothing to open: the box comes back without the directory being read again.
        case ENTREE_VIDE: relister = false; break;
        default: {
          std::string erreur;
          const int lu = lire_fichier_explore(rep + e.nom, erreur);
          // An unknown type only beeps; the explorer still closes below and returns 1, with calcul
          // untouched.
          if (lu == -1) beep();
          if (lu == -2) {
            winmessage("This file could not be read:", erreur);
            ecran.montrer(rep, namef, extension);
            // The listing is rebuilt for the same directory and patterns, so this position brings
            // the highlight back to the refused file if the directory has not changed.
            depart = choix;
            break;
          }
          resultat = 1;
          fini = true;
          break;
        }
      }
      ecran.motif.asumc(0, rep);
    }
  }
  rep_ = rep;
  extension_ = extension;
  explore_ = 1;
  ecran.effacer();
  return resultat;
}
