// fichier.h - the data file object, the data-file format and the information files.
//
// Index
//   repprincipal, repdetrav   start directory and working directory of the run
//   class fichier             a done with its file name parts, type and object name
//     indexer, type_trac, nomer, lecnomtot, nomtot, nomf, nom_ext, inf_path
//     ini_inf, get_inf, ad_inf, recup_info, sauve_tmp, liberedat, essai_remplir, sauver
//   space_insuf               a file exists with at least one byte
//   copifichier               makes one spectrum a copy of another
//   position                  bracketing index of a value in a column
//   ftoc                      number to text with a count of decimals, cut not rounded
//   format_data_text          a table in the data-file format
//   parse_data_text           numbers of a data-file text grouped into points
//   read_data_file            reads a data file into a table
//   write_data_file           writes a table as a data file, replacing any file safely
//
// Data-file format: one line per point, each value written "%f" and followed by two
// blanks, lines ended by CR LF, no header. Reading takes the file as numbers separated by
// white space (CR LF or LF), dim numbers per point; a line whose first non-blank character
// is "#" is a comment; any other text stops the reading with a message naming the file and
// the line, and nothing is loaded. A final number is read even when no line break follows
// it; a trailing incomplete group of fewer than dim numbers is dropped. A file whose data
// lines (two or more) all hold the same count of numbers other than dim is a table of
// another shape: refused with a message naming the file and both counts, nothing loaded.
//
// Information file: blocks of an empty line, a title line and label / value line pairs,
// written with CR LF line ends and read with or without CR.
#pragma once

#include <string>
#include <vector>

#include "core/done.h"
#include "core/hostfs.h"

// The directory the program was started in, absolute, with a final "/".
extern std::string repprincipal;
// The working directory: repprincipal + "temp" (working information files, state files).
extern std::string repdetrav;

// A spectrum with the name of its disk file, its file type and its object name.
class fichier : public done {
public:
  int index;            // file type, index into the file-type table; -1 = nothing loaded
  int type_trace;       // 1 = polyline through the points, 2 = a circle at each point
  std::string dis;      // drive part of the file name (always empty on this system)
  std::string rep;      // directory of the file name with its final "/" (empty for none)
  std::string nom;      // file name without its extension
  std::string ext;      // extension with its dot (empty for none)
  std::string nomobj;   // the object's own name; names its working information file

  // Empty spectrum: no points, empty names, colour 14, index -1, type_trace 1.
  fichier();

  // Sets the file type and ext = the extension of that type.
  void indexer(int indice);
  // Returns the file type.
  int indexer() const;
  // Sets the file type, ext and the drawing mode.
  void indexer(int indice, int t_t);
  // Returns the drawing mode.
  int type_trac() const;
  // Sets the object name.
  void nomer(const std::string& nom_obj);
  // Returns the object name.
  const std::string& nomer() const;
  // Splits a path into dis (empty), rep (directory with final "/"), nom and ext (the last
  // extension with its dot). A name starting with "." that holds no other dot has no
  // extension (".profile"); "a.b.c" gives nom "a.b" and ext ".c"; "name." gives ext ".".
  void lecnomtot(const std::string& nombre);
  // The merged full name dis + rep + nom + ext.
  std::string nomtot() const;
  // Sets nom.
  void nomf(const std::string& nom_nom);
  // Returns nom.
  const std::string& nomf() const;
  // nom followed by the extension of the file type (not ext), into nombre.
  void nom_ext(std::string& nombre) const;
  // nom followed by the extension of the file type.
  std::string nom_ext() const;
  // Path of the working information file: repdetrav + "/" + nomobj + ".inf".
  std::string inf_path() const;

  // Creates the working information file empty. When it cannot be created the program
  // names the file on standard error and ends with status 1.
  void ini_inf() const;
  // Value line of pair num of the num_fois-th block titled nom in the working information
  // file; "*" when the file cannot be read, the title occurs fewer times or the file ends
  // before the value line.
  std::string get_inf(const std::string& nom, int num, int num_fois = 1) const;
  // Appends one block: an empty line, the title nom, then the label / value lines given.
  // Line breaks inside a value are written as CR LF. When the working information file
  // cannot be appended to, the program names it on standard error and ends with status 1.
  void ad_inf_lines(const std::string& nom, const std::vector<std::string>& lines) const;
  // Appends one block of npar label / value pairs (2 * npar further text arguments).
  template <class... Texts>
  void ad_inf(const std::string& nom, int npar, const Texts&... texts) const {
    std::vector<std::string> lines{std::string(texts)...};
    if (npar >= 0 && lines.size() > static_cast<std::size_t>(2 * npar)) lines.resize(2 * npar);
    ad_inf_lines(nom, lines);
  }
  // Copies the information file saved beside the data file (dis + rep + nom + ".inf") over
  // the working information file; 1, or 0 when either cannot be opened (working file kept).
  int recup_info() const;
  // Writes the values to repdetrav/nom_data.tmp and copies the working information file to
  // repdetrav/nom_inf.inf; 1, or 0 when a file cannot be written.
  int sauve_tmp(const std::string& nom_data, const std::string& nom_inf) const;
  // Releases the values (1 x 1 storage), keeping npt, dim, the extremes, names and index.
  void liberedat();
  // Restores into this object the state set aside under n_fichier, arg being the workspace
  // object that recorded its shape, names and type: the values from n_fichier.tmp and the
  // history from n_fichier.inf. 1, or 0 when arg was never filled or a file cannot be read
  // or does not hold arg's points (this object is then left as it was).
  int essai_remplir(fichier& arg, const std::string& n_fichier);
  // Saves the table as nomrep + nomtot() + the type extension ("/" put after nomrep when
  // it lacks one), asking before it replaces an existing file, and its working information
  // file beside it as nom + ".inf" (not for ".pha" and ".amp"). Both are written through a
  // temporary and a rename. 1 on success; 0 when the answer is not y/Y, the file cannot be
  // created, or the write fails ("Not enaugh memory" / "Verify your last files saved"; the
  // file that was there before is intact).
  int sauver(const std::string& nomrep);
};

// 1 when the file nombre exists and holds at least one byte, else 0.
int space_insuf(const std::string& nombre);
// destination becomes a copy of source: values (extremes recomputed), name parts and type
// (ext becomes the type's extension); its nomobj, type_trace and colour stay.
void copifichier(fichier& destination, const fichier& source);
// Bracketing index of x in column columne of arg (bisection, see bracket_index): for an
// increasing column the number of values strictly below x, for a decreasing one the number
// at or above x; 0 = before the first value, npt = beyond the last.
int position(float x, const done& arg, int columne);
// Text of numero with longdec decimals from the shortest digits that read back to the same
// float, cut not rounded; a magnitude below 1 has no digit before the point:
// ftoc(0.5, 3) = ".500", ftoc(1.3, 2) = "1.30", ftoc(12.345, 2) = "12.34",
// ftoc(-3.14159, 3) = "-3.141", ftoc(0.00123, 2) = ".00".
std::string ftoc(float numero, int longdec);

// The table in the data-file format ("%f" and two blanks per value, CR LF per point).
// A table that holds no values gives an empty text.
std::string format_data_text(const done& table);
// Splits text into numbers, dim per point, into values (point-major: point p column c at
// p * dim + c). Returns 0 with error_message "<name>, line <n>: <token> is not a number"
// (name = where_from) on the first text that is neither a number nor a "#" comment line,
// or "<name>: <c> columns on every line, not the <dim> of this type" for a table of
// another shape; values is then cleared.
int parse_data_text(const std::string& text, int dim, const std::string& where_from,
                    std::vector<float>& values, std::string& error_message);
// Reads the data file path (resolved without regard to case) as dim columns into table
// (extremes computed). 1 on success; 0 with error_message set and table unchanged when the
// file cannot be read, holds text that is not a number or is a table of another shape.
int read_data_file(const std::string& path, int dim, done& table, std::string& error_message);
// Writes table to path in the data-file format through a temporary and a rename.
write_result write_data_file(const std::string& path, const done& table);
