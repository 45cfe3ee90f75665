// lecture.cpp - reading spectra into the workspace: files, pixel combinations, slots,
// dialog paths and the lists of the file menu (no screen here; see lecture_ecran.cpp).
#include "shell/lecture.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>

#include "core/hostfs.h"
#include "core/workspace.h"
#include "treatments/calibration.h"
#include "ui/boite.h"

done data;
conversion_energie_fn conversion_energie = calibrapix;

namespace {

// Directory last confirmed in the one-file dialog.
std::string rep_wlec1_ = "/";
// Directory last confirmed in the pixel-files dialog.
std::string rep_wlec234_ = "/";

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The file's name without its directory, for messages.
std::string base_name(const std::string& path) {
  auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The information text after the counts of a pixel file: CR LF made LF, the rest of the
// line of the last count and blank lines before the text dropped, trailing white space
// dropped; "No information" when nothing is left.
std::string information_text(const std::string& bytes, std::size_t from) {
  std::string text;
  text.reserve(bytes.size() - from);
  for (std::size_t k = from; k < bytes.size(); ++k) {
    if (bytes[k] == '\r' && k + 1 < bytes.size() && bytes[k + 1] == '\n') continue;
    text += bytes[k];
  }
  // Blank lines at the start (the line break after the last count among them).
  // Blanks on the line of the last count go as well.
  std::size_t start = 0;
  for (std::size_t k = 0; k < text.size(); ++k) {
    if (text[k] == '\n') start = k + 1;
    else if (!is_space(text[k])) {
      if (start == 0) start = k;
      break;
    }
  }
  std::size_t end = text.size();
  while (end > start && is_space(text[end - 1])) --end;
  if (end <= start) return "No information";
  return text.substr(start, end - start);
}

// Reads the n counts of a pixel file from bytes; returns how many numbers were found
// before the first text that is not one (at most n), and in `after` where the text after
// the last count starts.
int read_counts(const std::string& bytes, int n, std::vector<float>& counts,
                std::size_t& after) {
  counts.clear();
  std::size_t k = 0;
  after = 0;
  while (static_cast<int>(counts.size()) < n) {
    while (k < bytes.size() && is_space(bytes[k])) ++k;
    if (k >= bytes.size()) break;
    std::size_t e = k;
    while (e < bytes.size() && !is_space(bytes[e]) && bytes[e] != '\0') ++e;
    std::string token = bytes.substr(k, e - k);
    if (token.empty()) break;
    char* stop = nullptr;
    errno = 0;
    float v = std::strtof(token.c_str(), &stop);
    if (stop != token.c_str() + token.size() || !std::isfinite(v)) break;
    counts.push_back(v);
    k = e;
    after = e;
  }
  return static_cast<int>(counts.size());
}

// The columns an XDI file names in its header ("# Column.N: label units"), by number from
// 1 (empty labels for numbers it skips), cut or filled to the count of numbers on its first
// data line, its own number of columns. False when the file does not begin with the XDI
// line "# XDI/...".
bool xdi_columns(const std::string& path, std::vector<std::string>& labels, std::vector<std::string>& units) {
  std::ifstream in(path, std::ios::binary);
  std::string line;
  if (!std::getline(in, line) || line.rfind("# XDI/", 0) != 0) return false;
  labels.clear();
  units.clear();
  while (std::getline(in, line)) {
    std::size_t k = line.find_first_not_of(" \t\r");
    if (k == std::string::npos) continue;
    if (line[k] != '#') {  // the first data line
      std::size_t count = 0;
      for (std::size_t i = 0; i < line.size(); ++i)
        if (!is_space(line[i]) && (i == 0 || is_space(line[i - 1]))) ++count;
      labels.resize(count);
      units.resize(count);
      break;
    }
    k = line.find_first_not_of(" \t", k + 1);
    if (k == std::string::npos) continue;
    std::string field = line.substr(k);
    const std::size_t colon = field.find(':');
    if (colon == std::string::npos) continue;
    std::string key = field.substr(0, colon);
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
    if (key.rfind("column.", 0) != 0) continue;
    char* end = nullptr;
    const long n = std::strtol(key.c_str() + 7, &end, 10);
    if (end == key.c_str() + 7 || *end != '\0' || n < 1 || n > 1000) continue;
    std::vector<std::string> words;
    std::string word;
    for (std::size_t i = colon + 1; i <= field.size(); ++i) {
      if (i == field.size() || is_space(field[i])) {
        if (!word.empty()) words.push_back(word);
        word.clear();
      } else {
        word += static_cast<char>(std::tolower(static_cast<unsigned char>(field[i])));
      }
    }
    if (words.empty()) continue;
    if (labels.size() < static_cast<std::size_t>(n)) {
      labels.resize(static_cast<std::size_t>(n));
      units.resize(static_cast<std::size_t>(n));
    }
    labels[static_cast<std::size_t>(n - 1)] = words[0];
    units[static_cast<std::size_t>(n - 1)] = words.size() > 1 ? words[1] : "";
  }
  return true;
}

// An experimental XDI file read by its column labels into data as (energy, absorption):
// with i0 and itrans the two intensities of the three-column reading (mode 5 ln(i0 /
// itrans), mode 6 i0 / itrans); else with ifluor and i0 (ln(ifluor / i0), ifluor / i0);
// else a column of absorption itself (mutrans, mufluor, normtrans, normfluor). An energy in
// keV is taken in eV. Returns the number of points, or -1 with erreur set.
int lec_xdi(const std::string& path, const std::string& shown, const std::vector<std::string>& labels,
            const std::vector<std::string>& units, std::string& erreur) {
  auto column = [&labels](const char* name) {
    const auto it = std::find(labels.begin(), labels.end(), name);
    return it == labels.end() ? -1 : static_cast<int>(it - labels.begin());
  };
  const int energy = column("energy");
  int num = -1, den = -1, mu = -1;
  if (column("i0") >= 0 && column("itrans") >= 0) {
    num = column("i0");
    den = column("itrans");
  } else if (column("i0") >= 0 && column("ifluor") >= 0) {
    num = column("ifluor");
    den = column("i0");
  } else {
    for (const char* name : {"mutrans", "mufluor", "normtrans", "normfluor"})
      if (mu < 0) mu = column(name);
  }
  if (energy < 0 || (num < 0 && mu < 0)) {
    erreur = shown + ": an XDI file without the columns energy and i0 with itrans or ifluor, or mutrans, "
                     "mufluor, normtrans, normfluor";
    return -1;
  }
  done lu;
  if (!read_data_file(path, static_cast<int>(labels.size()), lu, erreur)) {
    if (erreur.compare(0, path.size(), path) == 0) erreur = shown + erreur.substr(path.size());
    return -1;
  }
  const int npt = lu.nnpt();
  if (npt <= 0) {
    erreur = shown + " holds no point";
    return -1;
  }
  const float scale = units[static_cast<std::size_t>(energy)] == "kev" ? 1000.0f : 1.0f;
  data.define(2, npt);
  for (int j = 0; j < npt; ++j) {
    float a = 0.0f;
    if (mu >= 0) {
      a = lu.data(mu, j);
    } else {
      const float c2 = lu.data(num, j), c3 = lu.data(den, j);
      if (formation_absorption == 5) {
        if (c2 > 0.0f && c3 > 0.0f) a = std::log(c2 / c3);
      } else if (c3 > 0.0f) {
        a = c2 / c3;
      }
    }
    data.ldata(0, j, lu.data(energy, j) * scale);
    data.ldata(1, j, a);
  }
  return npt;
}

}  // namespace

int lec(int tipepix, int dim_data, const std::string& nomfic_lu, std::string& erreur) {
  std::string path = resolve_path(nomfic_lu);
  if (tipepix == 1) {
    std::string bytes;
    if (!read_file(path, bytes)) {
      erreur = base_name(nomfic_lu) + " cannot be read";
      return -1;
    }
    std::vector<float> counts;
    std::size_t after = 0;
    int found = read_counts(bytes, n_pix, counts, after);
    if (found < n_pix) {
      erreur = base_name(nomfic_lu) + ": " + std::to_string(found) + " counts, PIX number " +
               std::to_string(n_pix);
      return -1;
    }
    int npt = n_pix - 1;
    data.define(2, std::max(npt, 1));
    for (int i = 0; i < npt; ++i) {
      data.ldata(0, i, static_cast<float>(i));
      data.ldata(1, i, counts[i]);
    }
    mensaje = information_text(bytes, after);
    return npt;
  }

  bool forms = dim_data == 2 && (formation_absorption == 5 || formation_absorption == 6);
  std::vector<std::string> labels, units;
  if (forms && xdi_columns(path, labels, units)) return lec_xdi(path, base_name(path), labels, units, erreur);
  done lu;
  if (!read_data_file(path, forms ? 3 : dim_data, lu, erreur)) {
    // The messages name the file as it was given; the screens show its name alone.
    if (erreur.compare(0, path.size(), path) == 0)
      erreur = base_name(path) + erreur.substr(path.size());
    else if (erreur.rfind("Cannot open ", 0) == 0)
      erreur = base_name(nomfic_lu) + " cannot be read";
    return -1;
  }
  int npt = lu.nnpt();
  if (npt <= 0) {
    // Nothing to put in place of the spectrum the file was to replace.
    erreur = base_name(nomfic_lu) + " holds no point";
    return -1;
  }
  if (!forms) {
    data = std::move(lu);
    return npt;
  }
  data.define(2, std::max(npt, 1));
  for (int j = 0; j < npt; ++j) {
    data.ldata(0, j, lu.data(0, j));
    data.ldata(1, j, absorption_colonnes(formation_absorption, lu.data(1, j), lu.data(2, j)));
  }
  return npt;
}

void remplir(fichier& arg, int i, float** datos, int dim_data, int numpt,
             const std::string& /*mensaje_lu*/, int index) {
  arg.lecnomtot(nomfic[i]);
  arg.data(datos, dim_data, numpt);
  arg.indexer(index);
}

void ranger(fichier& dest, int i, int npt, int index) {
  nomfic[i] = resolve_path(nomfic[i]);  // the name as it is spelt on disk
  dest.ini_inf();
  remplir(dest, i, data.data(), f_dim_dat(index), npt, mensaje, index);
  dest.recup_info(nomfic[i]);  // only the history of the file read (its last save names it)
}

int lire_fichier(fichier& dest, int i, int index, std::string& erreur) {
  int npt = lec(index == 1 ? 1 : 0, f_dim_dat(index), nomfic[i], erreur);
  if (npt >= 0) ranger(dest, i, npt, index);
  return npt;
}

int combiner_pix(int nf) {
  fichier* files[4] = {&I, &I0, &Inoir, &I0noir};
  int npt = files[nf - 1]->nnpt();
  for (int k = 0; k < nf; ++k) npt = std::min(npt, files[k]->nnpt());
  data.define(2, std::max(npt, 1));
  for (int j = 0; j < npt; ++j) {
    float inoir = nf >= 3 ? Inoir.data(1, j) : 0.0f;
    float i0noir = nf >= 4 ? I0noir.data(1, j) : 0.0f;
    data.ldata(0, j, files[nf - 1]->data(0, j));
    data.ldata(1, j, absorption_pixel(nf, I.data(1, j), I0.data(1, j), inoir, i0noir));
  }
  return npt;
}

void reset_lecture_state() {
  reset_slots();
  rep_wlec1_ = "/";
  rep_wlec234_ = "/";
}

int errlecture1(const std::string& nomfichier) {
  if (!file_exists(nomfichier)) return 0;
  std::ifstream in(resolve_path(nomfichier), std::ios::binary);
  return in.is_open() ? 1 : 0;
}

namespace {
}  // namespace

std::string chemin_wlec1(int index) {
  if (flag_reper_maitre && !repertoire_maitre.empty()) {
    return flag_experimental ? with_final_slash(repertoire_maitre) : master_subdir(index);
  }
  return rep_wlec1_;
}

std::string chemin_wlec234() {
  if (flag_reper_maitre && !repertoire_maitre.empty()) return with_final_slash(repertoire_maitre);
  return rep_wlec234_;
}

void confirmer_wlec1(const std::string& path, const std::string& name, int index) {
  rep_wlec1_ = with_final_slash(sans_blancs(path));
  const std::string typed = rep_wlec1_ + sans_blancs(name);
  nomfic[0] = typed + nomext(index);
  // A file named with its own extension (an XDI file, gaas_roomt_01.xdi) is taken by that
  // name when the type's extension added names none.
  if (!file_exists(nomfic[0]) && file_exists(typed)) nomfic[0] = typed;
}

void confirmer_wlec234(const std::string& path, const std::vector<int>& numbers,
                       const std::string& log_name) {
  rep_wlec234_ = with_final_slash(sans_blancs(path));
  nomlog = sans_blancs(log_name);
  for (std::size_t i = 0; i < numbers.size() && i < 4; ++i)
    nomfic[i] = nom_pix(rep_wlec234_, numbers[i]);
}

std::string nom_pix(const std::string& path, int number) {
  return path + "DATA" + std::to_string(number) + ".PIX";
}

std::vector<autre_candidat> autres_candidats(std::vector<std::string>& texts) {
  const autre_candidat all[] = {
      {&I, "I"},        {&I0, "I0"},       {&Inoir, "Inoir"},   {&I0noir, "I0noir"},
      {&energie, "Energie"}, {&calibre, "Calibre"}, {&compara[3], "Compar"},
      {&am[0], "Amp1"}, {&am[1], "Amp2"},  {&am[2], "Amp3"},    {&am[3], "Amp4"},
      {&ph[0], "Phas1"}, {&ph[1], "Phas2"}, {&ph[2], "Phas3"},  {&ph[3], "Phas4"}};
  std::vector<autre_candidat> found;
  texts.clear();
  for (const auto& c : all) {
    if (c.objet->nnpt() < 1) continue;
    found.push_back(c);
    texts.push_back(c.label + ": " + c.objet->nom_ext());
  }
  return found;
}

bool lignes_historique(const fichier& arg, std::vector<std::string>& lignes) {
  lignes.assign(1, "FILE NAME: " + arg.nom_ext());
  if (read_lines(arg.inf_path(), lignes)) return true;
  lignes.clear();
  return false;
}

list_shape list_layout(const std::vector<std::string>& lines, int box_lines, int width) {
  // The widest box line that still fits the screen when one box stands at column 1.
  constexpr int widest = 74;
  list_shape shape;
  std::size_t longest = 0;
  for (const auto& l : lines) longest = std::max(longest, l.size());
  if (static_cast<int>(lines.size()) <= box_lines && static_cast<int>(longest) <= widest) {
    shape.lines = lines;
    shape.boxes = 1;
    shape.width = std::max(width, static_cast<int>(longest));
    return shape;
  }
  for (const auto& l : lines) {
    if (static_cast<int>(l.size()) <= width) {
      shape.lines.push_back(l);
      continue;
    }
    shape.lines.push_back(l.substr(0, width));
    for (std::size_t k = width; k < l.size(); k += width - 1)
      shape.lines.push_back(" " + l.substr(k, width - 1));
  }
  shape.boxes = static_cast<int>(shape.lines.size()) > box_lines ? 2 : 1;
  shape.width = width;
  return shape;
}
