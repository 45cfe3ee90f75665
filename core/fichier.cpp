// fichier.cpp - the data file object, the data-file format and the information files.
#include "core/fichier.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

#include "core/ask.h"
#include "core/workspace.h"

std::string repprincipal;
std::string repdetrav;

namespace {

// A file of the working directory; relative to the current directory before start-up.
std::string in_workdir(const std::string& name) {
  if (repdetrav.empty()) return name;
  if (repdetrav.back() == '/') return repdetrav + name;
  return repdetrav + "/" + name;
}

// Extension of a file type, empty for an index outside the table.
std::string type_extension(int index) {
  if (index < 0 || index >= n_types) return "";
  return exten[index];
}

// The working information file cannot be written: the run cannot keep its history.
[[noreturn]] void information_file_fatal(const std::string& path) {
  std::cerr << "Cannot write the information file " << path << "\n";
  std::exit(1);
}

// Text with every line break written as CR LF (CR LF already there is kept).
std::string with_crlf(const std::string& text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

// A token fit for a message: printable, at most 24 characters.
std::string shown_token(const std::string& tok) {
  std::string out;
  for (char c : tok) {
    if (out.size() >= 24) {
      out += "...";
      break;
    }
    out += std::isprint(static_cast<unsigned char>(c)) ? c : '?';
  }
  return out;
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// A number written as [-]digits[.digits] with at most 7 digits (no exponent) as the C
// conversion reads it: its digits make an integer m below 2^24 and its decimals a power of
// ten up to 10^7, both exact in a float, so the one rounded division m / 10^k is the
// correctly rounded value. False for any other text.
bool short_decimal(const char* b, const char* e, float& v) {
  static constexpr float tens[8] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f};
  const bool minus = b < e && *b == '-';
  const char* p = minus ? b + 1 : b;
  std::uint32_t m = 0;
  int digits = 0, decimals = -1;
  for (; p < e; ++p) {
    if (*p == '.' && decimals < 0) {
      decimals = 0;
      continue;
    }
    if (*p < '0' || *p > '9' || ++digits > 7) return false;
    m = m * 10 + static_cast<std::uint32_t>(*p - '0');
    if (decimals >= 0) ++decimals;
  }
  if (digits == 0) return false;
  const float f = static_cast<float>(m) / tens[decimals < 0 ? 0 : decimals];
  v = minus ? -f : f;
  return true;
}

// The numbers of one line [b, e) appended to values; false, with the message, at the first
// text that is not a number.
bool parse_data_line(const char* b, const char* e, long long line_no, const std::string& where_from,
                     std::vector<float>& values, std::string& error_message) {
  const char* i = b;
  while (i < e && is_blank(*i)) ++i;
  if (i < e && *i == '#') return true;
  while (i < e) {
    while (i < e && is_blank(*i)) ++i;
    if (i >= e) break;
    const char* start = i;
    while (i < e && !is_blank(*i)) ++i;
    // The plain decimal numbers of a data file take a quick conversion, rounded as the C
    // one rounds; whatever it does not take whole (a sign +, hexadecimal, out of the float
    // range, infinities and NaNs) goes to the C conversion.
    float v = 0.0f;
    if (short_decimal(start, i, v)) {
      values.push_back(v);
      continue;
    }
    const auto quick = std::from_chars(start, i, v);
    if (quick.ec == std::errc() && quick.ptr == i && std::isfinite(v)) {
      values.push_back(v);
      continue;
    }
    std::string tok(start, i);
    char* end = nullptr;
    v = std::strtof(tok.c_str(), &end);
    if (end == tok.c_str() || static_cast<std::size_t>(end - tok.c_str()) != tok.size()) {
      error_message = where_from + ", line " + std::to_string(line_no) + ": \"" + shown_token(tok) +
                      "\" is not a number";
      values.clear();
      return false;
    }
    if (!std::isfinite(v)) {  // "nan", "inf", or beyond the range of a float
      error_message = where_from + ", line " + std::to_string(line_no) + ": \"" + shown_token(tok) +
                      "\" is not a finite number";
      values.clear();
      return false;
    }
    values.push_back(v);
  }
  return true;
}

// Numbers of a data-file stream, dim per point; see parse_data_text. The stream is read in
// blocks and cut into lines: a line ends at LF, CR LF or a CR alone (files written with CR
// line ends).
int parse_data_stream(std::istream& in, int dim, const std::string& where_from,
                      std::vector<float>& values, std::string& error_message) {
  values.clear();
  // The count of numbers of the data lines: when every one holds the same count, that is
  // the file's own number of columns.
  long long data_lines = 0;
  std::size_t columns = 0;
  bool same_count = true;
  auto line = [&](const char* b, const char* e, long long no) {
    const std::size_t before = values.size();
    if (!parse_data_line(b, e, no, where_from, values, error_message)) return false;
    const std::size_t count = values.size() - before;
    if (count == 0) return true;
    if (data_lines++ == 0) columns = count;
    else same_count = same_count && count == columns;
    return true;
  };
  if (dim < 1) {
    error_message = where_from + ": no column to read";
    return 0;
  }
  constexpr std::size_t block = 1 << 16;
  std::string pending;  // read and not yet cut into lines
  long long line_no = 0;
  for (;;) {
    const std::size_t kept = pending.size();
    pending.resize(kept + block);
    in.read(pending.data() + kept, static_cast<std::streamsize>(block));
    pending.resize(kept + static_cast<std::size_t>(in.gcount()));
    const bool last = in.gcount() == 0;
    std::size_t from = 0;
    for (;;) {
      std::size_t end = from;
      while (end < pending.size() && pending[end] != '\n' && pending[end] != '\r') ++end;
      if (end == pending.size()) break;
      // A CR at the end of what is read may be the first half of a CR LF.
      if (pending[end] == '\r' && end + 1 == pending.size() && !last) break;
      if (!line(pending.data() + from, pending.data() + end, ++line_no)) return 0;
      from = end + (pending[end] == '\r' && end + 1 < pending.size() && pending[end + 1] == '\n' ? 2 : 1);
    }
    pending.erase(0, from);
    if (last) break;
  }
  if (!pending.empty() && !line(pending.data(), pending.data() + pending.size(), ++line_no)) return 0;
  if (in.bad()) {
    error_message = where_from + ": read error";
    values.clear();
    return 0;
  }
  // A table of another shape (a four-column file read as three, a three-column chi(k) read
  // as two) would be read as scrambled points: refused. Lines of mixed counts stay a stream.
  if (data_lines >= 2 && same_count && columns != static_cast<std::size_t>(dim)) {
    error_message = where_from + ": " + std::to_string(columns) + " columns on every line, not the " +
                    std::to_string(dim) + " of this type";
    values.clear();
    return 0;
  }
  values.resize(values.size() - values.size() % static_cast<std::size_t>(dim));
  if (values.size() / static_cast<std::size_t>(dim) > static_cast<std::size_t>(INT_MAX)) {
    error_message = where_from + ": more points than a table holds";
    values.clear();
    return 0;
  }
  return 1;
}

}  // namespace

fichier::fichier() : index(-1), type_trace(1) { colorin = 14; }

void fichier::indexer(int indice) {
  index = indice;
  ext = type_extension(indice);
}

int fichier::indexer() const { return index; }

void fichier::indexer(int indice, int t_t) {
  indexer(indice);
  type_trace = t_t;
}

int fichier::type_trac() const { return type_trace; }
void fichier::nomer(const std::string& nom_obj) { nomobj = nom_obj; }
const std::string& fichier::nomer() const { return nomobj; }

void fichier::lecnomtot(const std::string& nombre) {
  dis.clear();
  std::size_t slash = nombre.find_last_of('/');
  std::string name;
  if (slash == std::string::npos) {
    rep.clear();
    name = nombre;
  } else {
    rep = nombre.substr(0, slash + 1);
    name = nombre.substr(slash + 1);
  }
  std::size_t dot = name.find_last_of('.');
  if (dot == std::string::npos || dot == 0) {  // no dot, or a dotfile without extension
    nom = name;
    ext.clear();
  } else {
    nom = name.substr(0, dot);
    ext = name.substr(dot);
  }
}

std::string fichier::nomtot() const { return dis + rep + nom + ext; }
void fichier::nomf(const std::string& nom_nom) { nom = nom_nom; }
const std::string& fichier::nomf() const { return nom; }
void fichier::nom_ext(std::string& nombre) const { nombre = nom_ext(); }
std::string fichier::nom_ext() const { return nom + type_extension(index); }
std::string fichier::inf_path() const { return in_workdir(nomobj + ".inf"); }

void fichier::ini_inf() const {
  std::string path = inf_path();
  if (replace_file(path, "") != write_result::ok) information_file_fatal(path);
}

std::string fichier::get_inf(const std::string& nom_t, int num, int num_fois) const {
  std::ifstream in(resolve_path(inf_path()), std::ios::binary);
  if (!in || num < 1 || num_fois < 1) return "*";
  std::string line;
  int seen = 0;
  long long below = -1;  // lines read since the wanted title, -1 before it
  const long long wanted = 2LL * num;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (below >= 0) {
      if (++below == wanted) return line;
    } else if (line == nom_t && ++seen == num_fois) {
      below = 0;
    }
  }
  return "*";
}

void fichier::ad_inf_lines(const std::string& nom_t, const std::vector<std::string>& lines) const {
  std::string block = "\r\n" + with_crlf(nom_t) + "\r\n";
  for (const std::string& l : lines) block += with_crlf(l) + "\r\n";
  std::string path = resolve_path(inf_path());
  std::ofstream out(path, std::ios::binary | std::ios::app);
  if (!out) information_file_fatal(path);
  out.write(block.data(), static_cast<std::streamsize>(block.size()));
  out.close();
  if (out.fail()) information_file_fatal(path);
}

int fichier::recup_info() const {
  return copy_file(dis + rep + nom + ".inf", inf_path()) == write_result::ok ? 1 : 0;
}

int fichier::sauve_tmp(const std::string& nom_data, const std::string& nom_inf) const {
  if (!holds_values()) return 0;
  if (write_data_file(in_workdir(nom_data + ".tmp"), *this) != write_result::ok) return 0;
  return copy_file(inf_path(), in_workdir(nom_inf + ".inf")) == write_result::ok ? 1 : 0;
}

void fichier::liberedat() { release_values(); }

int fichier::essai_remplir(fichier& arg, const std::string& n_fichier) {
  if (arg.nnpt() == 0) return 0;
  int d = arg.dimen();
  if (d < 2 || d > 4) return 0;
  done values;
  std::string error;
  if (!read_data_file(in_workdir(n_fichier + ".tmp"), d, values, error)) return 0;
  if (values.nnpt() != arg.nnpt()) return 0;  // not the state that arg recorded
  if (copy_file(in_workdir(n_fichier + ".inf"), inf_path()) != write_result::ok) return 0;
  arg.data(values.data(), d, values.nnpt());
  copifichier(*this, arg);
  arg.liberedat();
  return 1;
}

int fichier::sauver(const std::string& nomrep) {
  if (index < 0 || index >= n_types) return 0;
  std::string dir = nomrep;
  if (!dir.empty() && dir.back() != '/') dir += '/';
  std::string path = dir + nomtot() + type_extension(index);
  if (file_exists(path)) {
    int answer = ask_question("This File already exists", "Should it be re-written? (y/*)");
    if (answer != 'y' && answer != 'Y') return 0;
  }
  std::string text = format_data_text(*this);
  auto not_saved = []() {
    ask_message("Not enaugh memory", "Verify your last files saved");
    return 0;
  };
  if (index == 12 || index == 13) {  // phase and amplitude files have no history
    write_result r = text.empty() ? write_result::failed : replace_file(path, text);
    if (r == write_result::not_opened) return 0;
    if (r == write_result::failed || !space_insuf(path)) return not_saved();
    return 1;
  }
  // The data file and its history change together: both are written whole beside the old
  // ones before either replaces anything, so a failure leaves the old pair as it was. A
  // spectrum whose history was never started gets an empty ".inf".
  std::string history;
  if (file_exists(inf_path()) && !read_file(inf_path(), history)) return not_saved();
  if (text.empty()) return not_saved();
  staged_file data_file, history_file;
  write_result r = stage_file(path, text, data_file);
  if (r == write_result::not_opened) return 0;
  if (r == write_result::failed) return not_saved();
  if (stage_file(dir + nom + ".inf", history, history_file) != write_result::ok) {
    discard_staged(data_file);
    return not_saved();
  }
  if (!commit_staged(data_file)) {
    discard_staged(history_file);
    return not_saved();
  }
  if (!commit_staged(history_file) || !space_insuf(path)) return not_saved();
  return 1;
}

int space_insuf(const std::string& nombre) { return file_size(nombre) >= 1 ? 1 : 0; }

void copifichier(fichier& destination, const fichier& source) {
  if (&destination == &source) return;
  static_cast<done&>(destination) = static_cast<const done&>(source);
  destination.lecnomtot(source.nomtot());
  destination.indexer(source.indexer());
}

int position(float x, const done& arg, int columne) { return bracket_index(arg.col(columne), arg.nnpt(), x); }

std::string ftoc(float numero, int longdec) {
  if (longdec < 0) longdec = 0;
  double v = numero;
  if (!std::isfinite(v)) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%f", v);
    return buf;
  }
  std::string out;
  if (v < 0) {
    out = "-";
    v = -v;
  }
  // The shortest decimal digits that read back to the same float (the float of a typed 1.3
  // is 1.29999995..., whose first 20 digits would cut to 1.29), and the place of the point
  // relative to the first one; digits beyond them count as zeros.
  std::string digits;
  int dec = 0;
  if (v != 0.0) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, static_cast<float>(v), std::chars_format::scientific);
    std::string s(buf, res.ptr);
    std::size_t e = s.find('e');
    digits = s.substr(0, 1) + (e > 2 ? s.substr(2, e - 2) : std::string());
    dec = std::atoi(s.c_str() + e + 1) + 1;
  }
  auto digit = [&](long long k) { return k < static_cast<long long>(digits.size()) ? digits[k] : '0'; };
  if (dec >= 0) {
    for (int k = 0; k < dec; ++k) out += digit(k);
    out += '.';
    for (int k = 0; k < longdec; ++k) out += digit(dec + k);
  } else {
    out += '.';
    out.append(static_cast<std::size_t>(-dec), '0');
    int count = longdec < -dec ? 1 : longdec + dec;
    for (int k = 0; k < count; ++k) out += digit(k);
  }
  return out;
}

std::string format_data_text(const done& table) {
  std::string out;
  if (!table.holds_values() || table.dim < 1) return out;
  out.reserve(static_cast<std::size_t>(table.npt) * table.dim * 14);
  char buf[80];
  for (int j = 0; j < table.npt; ++j) {
    for (int i = 0; i < table.dim; ++i) {
      // "%f": to_chars with a precision writes exactly what printf writes in the C locale.
      const auto quick = std::to_chars(buf, buf + sizeof buf - 2, static_cast<double>(table.dat[i][j]),
                                       std::chars_format::fixed, 6);
      if (quick.ec == std::errc()) {
        out.append(buf, quick.ptr);
        out += "  ";
        continue;
      }
      int n = std::snprintf(buf, sizeof buf, "%f  ", static_cast<double>(table.dat[i][j]));
      if (n < 0) continue;
      if (static_cast<std::size_t>(n) < sizeof buf) {
        out.append(buf, static_cast<std::size_t>(n));
      } else {  // cannot happen for a float, kept whole all the same
        std::string big(static_cast<std::size_t>(n) + 1, '\0');
        std::snprintf(big.data(), big.size(), "%f  ", static_cast<double>(table.dat[i][j]));
        big.resize(static_cast<std::size_t>(n));
        out += big;
      }
    }
    out += "\r\n";
  }
  return out;
}

int parse_data_text(const std::string& text, int dim, const std::string& where_from,
                    std::vector<float>& values, std::string& error_message) {
  std::istringstream in(text);
  return parse_data_stream(in, dim, where_from, values, error_message);
}

int read_data_file(const std::string& path, int dim, done& table, std::string& error_message) {
  std::ifstream in(resolve_path(path), std::ios::binary);
  if (!in) {
    error_message = "Cannot open " + path + ": " + std::strerror(errno);
    return 0;
  }
  std::vector<float> values;
  if (!parse_data_stream(in, dim, path, values, error_message)) return 0;
  int n = static_cast<int>(values.size() / static_cast<std::size_t>(dim));
  done fresh;
  fresh.define(dim, n);
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < dim; ++i) fresh.dat[i][j] = values[static_cast<std::size_t>(j) * dim + i];
  table.data(fresh.data(), dim, n);
  return 1;
}

write_result write_data_file(const std::string& path, const done& table) {
  return replace_file(path, format_data_text(table));
}
