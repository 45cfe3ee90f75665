// filetypes.cpp - the sixteen file types and the menu-choice mappings.
#include <cctype>
#include <string>

#include "core/workspace.h"

// Maps file-type indices to extensions and column counts, and menu choices or file names to those
// indices. The order here is the numbering the mappings below rely on, so moving an entry changes
// what they return.
const char* const exten[n_types] = {".dat", ".pix", ".log", ".abs", ".eex", ".exk", ".tf1", ".tf2",
                                    ".tf3", ".ti1", ".ti2", ".ti3", ".pha", ".amp", ".ene", ".fit"};

const char* nomext(int i) { return exten[i]; }

int f_dim_dat(int i) {
  if (i == 0) return 3;
  if (i >= 6 && i <= 8) return 4;
  return 2;
}

// Choices 1 and 2 don't follow the offset: 1 gives 3 (".abs"), 2 gives 2 (".log"), then 3 gives 4
// (".eex").
int f_index(int choice) {
  if (choice == 1) return 3;
  if (choice == 2) return 2;
  return choice + 1;
}

int f_index_special(int choice) { return choice == 4 ? 3 : choice + 11; }

int f_type_fichier_special(int choice) {
  switch (choice) {
    case 1: return 8;
    case 2: return 7;
    case 3: return 6;
    case 4: return 5;
    default: return 0;
  }
}

int type_from_extension(const std::string& name) {
  std::size_t slash = name.find_last_of('/');
  std::size_t dot = name.find_last_of('.');
  // A dot before the last slash belongs to a directory name.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return -1;
  std::string e = name.substr(dot);
  for (char& c : e) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (int i = 0; i < n_types; ++i)
    if (e == exten[i]) return i;
  return -1;
}
