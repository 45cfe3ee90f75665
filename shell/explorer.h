// explorer.h - the disk explorer: walks directories and reads the chosen file, whatever its
// type, into calcul.
//
// Index
//   FIC_DIR, entry kinds   one entry of a listing and what it stands for
//   texte_entree           the text of an entry in the list
//   make_path              directory + name pattern + "." + extension pattern
//   liste_explorateur      the listing of a directory for a pattern (no screen)
//   repertoire_parent      the directory one level up
//   chemin_tape            a path typed in the pattern box, checked and made a directory
//   lire_fichier_explore   reads a file into calcul by its extension (no screen)
//   lecmain                the explorer screen
//
// On this system the only drive is the root "/": the listing of the root ends with the
// drive entry "<</>>" and has no "<..>", and a typed path must start at the root.
#pragma once

#include <string>
#include <vector>

// What an entry of the listing stands for.
enum entree_type : int {
  ENTREE_FICHIER = 0,     // a file matching the pattern, shown by its name
  ENTREE_REPERTOIRE = 1,  // a subdirectory, shown "<" + name + ">"
  ENTREE_PARENT = 2,      // the parent directory, shown "<..>"
  ENTREE_VIDE = 3,        // no file matches the pattern, shown "No Files"
  ENTREE_DISQUE = 4       // a drive, shown "<<" + name + ">>"
};

// One entry of a listing.
struct FIC_DIR {
  int type = ENTREE_FICHIER;  // entree_type
  std::string nom;            // file or directory name (the drive's root for a drive)
};

// The text of an entry in the list: the file name, "<dir>", "<..>", "No Files", "<</>>".
std::string texte_entree(const FIC_DIR& e);

// path = rep + namef + "." + extension.
void make_path(std::string& path, const std::string& rep, const std::string& namef,
               const std::string& extension);

// The listing of directory rep (with its final "/") for the name pattern namef and the
// extension pattern extension ("*" and "?" as wildcards, letter case ignored): the matching
// files by name, or the one entry "No Files"; then the subdirectories whose name does not
// start with "."; then "<..>", or the drive entry at the root. A directory that does not
// exist lists "No Files" and "<..>".
std::vector<FIC_DIR> liste_explorateur(const std::string& rep, const std::string& namef,
                                       const std::string& extension);

// The directory one level above rep ("/data/run1/" gives "/data/"; "/" stays "/").
std::string repertoire_parent(const std::string& rep);

// A path typed in the pattern box: when it starts at the root, rep becomes it, normalised
// ("." and ".." parts resolved) with a final "/", and the result is 1; otherwise rep is left
// as it was and the result is 0.
int chemin_tape(const std::string& typed, std::string& rep);

// Reads the file path into calcul as a file of the type its extension names (letter case
// ignored): its history is created empty, its saved ".inf" replaces it when there is one,
// and a pixel file gets the block "LECTURE" with "NOM FICHIER" and "INFORMATIONS". Returns
// the type index read, -1 when the extension names no file type (nothing read), -2 when the
// file cannot be read (calcul unchanged; message says why).
int lire_fichier_explore(const std::string& path, std::string& message);

// The disk explorer screen; 1 when the user chose a file (read when its type is known), 0
// when he left with Esc. index is not used.
int lecmain(int index);
