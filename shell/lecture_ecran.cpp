// lecture_ecran.cpp - the reading dialogs, the file menu and its lists on the screen.
#include <algorithm>
#include <string>
#include <vector>

#include "core/workspace.h"
#include "platform/graphics.h"
#include "shell/lecture.h"
#include "shell/menus.h"
#include "shell/settings.h"
#include "ui/boite.h"
#include "ui/boite_select.h"
#include "ui/dialogs.h"
#include "ui/messages.h"

namespace {

// A message box line is at most this long.
constexpr std::size_t message_width = 70;

// Tells the user that a file could not be read, and why.
void read_failed(const std::string& why) {
  // Only the first 70 bytes are kept, so a longer reason loses its end.
  std::string line = why.size() > message_width ? why.substr(0, message_width) : why;
  winmessage("The file was not read:", line);
}

// The labels of the pixel files of the dialog for nf files.
const char* const* pix_labels(int nf) {
  // The tables are static so that the pointer returned stays valid after the call. Their order
  // must follow the objects I, I0, Inoir, I0noir that lire_pixels fills from nomfic[0] onwards.
  static const char* const two[] = {"I-Iblack :", "Io-Ioblack :"};
  static const char* const three[] = {"I  :", "Io-Ioblack :", "Iblack  :"};
  static const char* const four[] = {"I :", "Io :", "Iblack :", "Ioblack :"};
  return nf == 2 ? two : nf == 3 ? three : four;
}

// Reads nf >= 2 pixel files and combines them into calcul as a ".log" spectrum. Every file
// is read before anything changes: a file that cannot be read leaves the workspace as it
// was. 1 when read.
int lire_pixels(int nf) {
  // Same order as in combiner_pix, which picks the spectra by position: file i must land in object
  // i.
  fichier* objets[4] = {&I, &I0, &Inoir, &I0noir};
  std::vector<done> tables(nf);
  std::vector<std::string> textes(nf);
  std::vector<int> points(nf);
  for (int i = 0; i < nf; ++i) {
    std::string err;
    points[i] = lec(1, 2, nomfic[i], err);
    if (points[i] < 0) {
      read_failed(err);
      return 0;
    }
    // lec writes each file into the shared data and mensaje, so both are copied before the next
    // turn overwrites them.
    tables[i] = data;
    textes[i] = mensaje;
  }
  // The history of calcul is emptied once, before the loop, which then adds one entry per file
  // read.
  calcul.ini_inf();
  for (int i = 0; i < nf; ++i) {
    // The spelling on disk is fixed first, since both the object's name parts and the history
    // entries are taken from nomfic[i].
    nomfic[i] = resolve_path(nomfic[i]);
    fichier& f = *objets[i];
    f.ini_inf();
    remplir(f, i, tables[i].data(), 2, points[i], textes[i], 1);
    f.ad_inf("READ FILE", 2, "FILE NAME", nomfic[i], "INFORMATION", textes[i]);
    calcul.ad_inf("READ FILE", 2, "FILE NAME", nomfic[i], "INFORMATION", textes[i]);
  }
  // This works on the global objects filled above, not on tables, and leaves its result in data,
  // from which calcul is then filled.
  int npt = combiner_pix(nf);
  calcul.data(data.data(), 2, npt);
  calcul.nomf(nomlog);
  mensaje.clear();
  // Type 2 is one of the two types that make lecture go on to apres_lecture_pixel.
  calcul.indexer(2);
  return 1;
}

// Reads the single file nomfic[0] as type index into its destination: calcul for
// experimental and treatment files, the comparison slot of its type, or the special
// destination code (8 phases, 7 amplitudes, 6 energie, 5 calibre). 1 when read.
int lire_un(int tipo_lec, int index, int code_special) {
  std::string err;
  int npt = lec(index == 1 ? 1 : 0, f_dim_dat(index), nomfic[0], err);
  if (npt < 0) {
    read_failed(err);
    return 0;
  }
  fichier* dest = &calcul;
  // Comparison slots are numbered by file type, so a new comparison file replaces the earlier one
  // of the same type.
  if (tipo_lec == 3) dest = &compara[index];
  if (tipo_lec == 4) {
    // The slot functions are called only once lec has succeeded, so an unreadable file never asks
    // for a phase or amplitude slot.
    switch (code_special) {
      case 8: dest = &ph[slot_phase()]; break;
      case 7: dest = &am[slot_amplitude()]; break;
      case 6: dest = &energie; break;
      default: dest = &calibre; break;
    }
  }
  ranger(*dest, 0, npt, index);
  // The entry must follow ranger, which empties the history of its destination and may load a
  // saved one over it.
  if (index == 1)
    calcul.ad_inf("READ FILE", 2, "FILE NAME", nomfic[0], "INFORMATIONS", mensaje);
  return 1;
}

}  // namespace

int wlec1(int index) {
  boite box(0, 0, 9, 7, 0, 2, 0);
  box.ligne(0, "1 Read File", FIELD_NONE, 0, 1, LIGHTGREEN);
  box.ligne(1, "");
  box.ligne(2, "Path:", FIELD_TEXT, 40);
  box.ligne(3, "");
  box.ligne(4, "File Name", FIELD_TEXT, 8);
  box.ligne(5, "");
  box.ligne(6, std::string(45, ' ') + nomext(index));
  box.ligne(7, "");
  box.ligne(8, "O.K ?");
  +box;
  box.asumc(0, chemin_wlec1(index));
  box.asumc(1, "");
  int ok = box.lireboite();
  -box;
  if (!ok) return 0;
  confirmer_wlec1(box.resc(0), box.resc(1), index);
  return 1;
}

int wlec234(int nf) {
  // Five lines down to the blank after the path, two per file, three from the log name to the end:
  // nf = 2 gives 12, the number of ligne calls below.
  const int lines = 5 + 2 * nf + 3;
  boite box(0, 0, lines, 6 + nf, nf, 2, 0);
  int n = 0;
  box.ligne(n++, "Read PIX Files", FIELD_NONE, 0, 1, LIGHTGREEN);
  box.ligne(n++, "");
  box.ligne(n++, "");
  box.ligne(n++, "Path", FIELD_TEXT, 40);
  box.ligne(n++, "");
  const char* const* labels = pix_labels(nf);
  for (int k = 0; k < nf; ++k) {
    box.ligne(n++, labels[k], FIELD_INT, 3);
    box.ligne(n++, "");
  }
  box.ligne(n++, "LOG File", FIELD_TEXT, 8);
  box.ligne(n++, "");
  box.ligne(n++, "O.K ?");
  +box;
  box.asumc(0, chemin_wlec234());
  box.asumc(1, " ");
  int ok = box.lireboite();
  -box;
  if (!ok) return 0;
  std::vector<int> numbers;
  // Integer fields are numbered apart from the text fields, so resi(0) is the first file number,
  // while resc(1) is the log name although it stands below them.
  for (int k = 0; k < nf; ++k) numbers.push_back(box.resi(k));
  confirmer_wlec234(box.resc(0), numbers, box.resc(1));
  return 1;
}

void apres_lecture_pixel() {
  // Type -1 means that no energy-pixel file is loaded, and the conversion needs one.
  if (energie.indexer() == -1) {
    winmessage("The file has not been calibrated. To do it, read first",
               "an ENE file or do an energy-CALIBRATION");
    return;
  }
  if (!won("Energy Calibration...", "O.K.? (y/*)")) return;
  if (!conversion_energie) {
    winmessage("The conversion into energy is not in this version:",
               "the spectrum stays in pixels");
    return;
  }
  // calcul becomes type 3 only when the conversion reports success; otherwise it keeps its pixel
  // type.
  if (conversion_energie()) calcul.indexer(3);
}

int lecture(int tipo_lec) {
  mensaje.clear();
  int nf = 1, index = 0, code_special = 0;
  switch (tipo_lec) {
    case 1: {
      // Set before the dialog opens because chemin_wlec1 reads it: experimental files are proposed
      // the master path itself, others a subdirectory of it.
      flag_experimental = 1;
      int c = mlecture_experim();
      if (c == 0) return 0;
      if (c >= 1 && c <= 4) {
        nf = c;
        index = 1;
        // A 5 or 6 left by an earlier reading would make lec expect three columns in a two-column
        // file.
        formation_absorption = 0;
      } else if (c == 5 || c == 6) {
        // Type 0 serves the dialog, for its path and extension; it becomes 3 before the file is
        // read.
        index = 0;
        formation_absorption = c;
      } else {
        winexistant();
        return 0;
      }
      break;
    }
    case 2:
    case 3: {
      flag_experimental = 0;
      formation_absorption = 0;
      int c = mlecture();
      if (c == 0) return 0;
      if (c < 1 || c > 14) {
        winexistant();
        return 0;
      }
      index = f_index(c);
      break;
    }
    case 4: {
      flag_experimental = 0;
      formation_absorption = 0;
      int c = mlecture_special();
      if (c == 0) return 0;
      if (c < 1 || c > 4) {
        winexistant();
        return 0;
      }
      index = f_index_special(c);
      code_special = f_type_fichier_special(c);
      break;
    }
    default:
      return 0;
  }

  // The dialog comes back until every file named can be opened; declining the question or leaving
  // the dialog ends the reading with 0.
  for (;;) {
    int ok = nf == 1 ? wlec1(index) : wlec234(nf);
    if (!ok) return 0;
    bool all = true;
    for (int i = 0; i < nf && all; ++i) all = errlecture1(nomfic[i]) == 1;
    if (all) break;
    if (!won()) return 0;
  }

  if (index == 0) index = 3;  // a three-column file becomes an absorption
  int read = nf == 1 ? lire_un(tipo_lec, index, code_special) : lire_pixels(nf);
  if (read) {
    // calcul is tested whatever object was just filled. Loading an energy file into energie while
    // calcul still holds pixels therefore leads straight to the offer to convert it.
    int t = calcul.indexer();
    if (t == 1 || t == 2) apres_lecture_pixel();
  }
  // The values have been handed to their destination by now, so the shared reading matrix is
  // emptied, after a failed reading as well.
  data = done();
  return read;
}

void show_list(const std::string& line1, const std::string& line2, int boxes, int width,
               const std::vector<std::string>& lines) {
  boite notice(10, 25, 2);
  notice.ligne(0, line1);
  notice.ligne(1, line2);
  +notice;
  // The notice is drawn first because this call holds control until the user leaves the list; the
  // choice made is ignored, and the screen is then cleared of both.
  boite_select(1, 1, boxes, 20, width, lines, static_cast<int>(lines.size()));
  cleardevice();
}

int selec_autre(fichier& arg) {
  std::vector<std::string> texts;
  std::vector<autre_candidat> candidats = autres_candidats(texts);
  if (candidats.empty()) return 0;
  // The box is made as wide as the longest entry and as high as the list, at most 15 entries.
  std::size_t width = 0;
  for (const auto& t : texts) width = std::max(width, t.size());
  boite notice(10, 25, 2);
  notice.ligne(0, "Use arrows to make your choice");
  notice.ligne(1, "To validate press -Enter-");
  +notice;
  const int n = static_cast<int>(texts.size());
  int r = boite_select(25, 1, 1, n, static_cast<int>(width), texts, n);
  cleardevice();
  if (r < 0) return -1;
  // texts and candidats were filled in step, so the row chosen is also the index of its object.
  copifichier(arg, *candidats[r].objet);
  // The copy reads and keeps the history of the spectrum it was taken from.
  arg.nomer(candidats[r].objet->nomer());
  return 1;
}

void lisinfos(const fichier& arg) {
  std::vector<std::string> lines;
  if (!lignes_historique(arg, lines)) return;
  list_shape shape = list_layout(lines);
  show_list("Use arrows to make your choice", "To quit -Scape-", shape.boxes, shape.width,
            shape.lines);
}

void fichier_() {
  // One object serves all turns of the menu; selec_autre fills it again before each use.
  fichier autre;
  for (;;) {
    int c = mfichier();
    switch (c) {
      case 0:
        return;
      case 1:
      case 2:
      case 3:
      case 4:
        // Menu choices 1 to 4 are the tipo_lec values themselves. The result is not needed, as the
        // menu returns either way.
        lecture(c);
        break;
      case 5:
        if (calcul.indexer() == -1) nofichier();
        else ftrac(calcul);
        break;
      case 6:
      case 8:
      case 10: {
        int r = selec_autre(autre);
        // 0 means there was nothing to choose from and is reported; -1, a list the user left, goes
        // back to the menu without a message.
        if (r == 0) nofichier();
        if (r != 1) break;
        if (c == 6) ftrac(autre);
        else if (c == 8) lisinfos(autre);
        else editerfichier(autre);
        break;
      }
      case 7:
        if (calcul.indexer() == -1) nofichier();
        else lisinfos(calcul);
        break;
      case 9:
        editerfichier(calcul);
        break;
      default:
        winexistant();
        break;
    }
  }
}
