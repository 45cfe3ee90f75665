// boite.h - the dialog box of every ornik screen: a framed box of text lines on the cell
// grid, some lines carrying one typed field (integer, text or decimal).
//
// Index
//   field kinds            FIELD_NONE, FIELD_INT, FIELD_TEXT, FIELD_FLOAT
//   boite_s, des           a field rectangle, the box rectangle with its colours (cells)
//   resnum, reschaine, resff   the last value left by the integer, text and decimal editor
//   compteur               running counters of the lines defined so far, per field kind
//   refusal_tone           the short tone of a refused key
//   class boite            the box: lines, drawing (+), erasing (-), field values, reading
//   sans_blancs            a typed text without the blanks around it
//
// Use: declare the box with its line counts, define every line with `ligne` in order from
// line 0, draw it with +, give the fields values with asumi/asumc/asumf, let the user edit
// them with lireboite or lecture, read resi/resc/resf, erase it with -.
//
// Fields are numbered 0, 1, 2 ... in line order over all kinds; their results are numbered
// per kind in line order ("Start" decimal, "Order" integer, "End" decimal are fields 0, 1, 2
// with results resfloat[0], resint[0], resfloat[1]).
#pragma once

#include <string>
#include <vector>

// Field kind of a line.
enum field_kind : int { FIELD_NONE = 0, FIELD_INT = 1, FIELD_TEXT = 2, FIELD_FLOAT = 3 };

// One field rectangle in cells, filled when the box is drawn.
struct boite_s {
  int xi = 0, xf = 0, yi = 0, yf = 0;  // cells: pixels 8*xi..8*xf, 16*yi..16*yf
  int type_s = FIELD_NONE;             // field kind
};

// The box rectangle in cells and its colours.
struct des {
  int xi = 0, xf = 0, yi = 0, yf = 0;  // box corners in cells
  int colorboite = 1;                  // box fill
  int colormarque = 12;                // marker around the field being read
  int colorres = 7;                    // field fill, field frames and box outline
};

// Last value produced by the integer editor.
extern int resnum;
// Last text produced by the text editor.
extern std::string reschaine;
// Last value produced by the decimal editor.
extern float resff;

// Running counters of lines defined so far (without field, integer, text, decimal): reset to
// 0 when n is 0; their values before line n are returned through the four references, then
// the counter of kind ntyp is incremented. Returns the count of kind ntyp before this line.
int compteur(int n, int ntyp, int& snumvoid, int& snumint, int& snumchar, int& snumfloat);

// The refusal tone of a key the screen does not take: 440 Hz for 50 ms.
void refusal_tone();

class boite {
 public:
  std::vector<std::string> que;    // text of each line (at most 79 characters)
  std::vector<int> tipores;        // field kind of each line
  std::vector<int> longres;        // field width in cells of each line
  std::vector<int> colori;         // text colour of each line
  std::vector<int> taille;         // character size of each line (rows it occupies)
  std::vector<int> type_res;       // per field: index of its value among results of its kind
  int nombrelignes = 0;            // number of lines
  int numvoid = 0;                 // lines without field
  int numchar = 0;                 // lines with a text field
  int numint = 0;                  // lines with an integer field
  int numfloat = 0;                // lines with a decimal field
  std::vector<boite_s> saise;      // field rectangles, one per field
  des win;                         // box rectangle and colours
  std::vector<std::string> reschar;  // text results
  std::vector<int> resint;           // integer results
  std::vector<float> resfloat;       // decimal results

  // Box at cell (debutx, debuty) ((0, 0): centred, row 4) with the given counts of lines of
  // each kind and the given colours.
  boite(int debutx, int debuty, int numlignes, int nombrevoid, int nombreint, int nombrechar,
        int nombrefloat, int colorboite, int colormarque, int colorres);
  // The same with fill 1, marker 12, fields 7.
  boite(int debutx, int debuty, int numlignes, int nombrevoid, int nombreint, int nombrechar,
        int nombrefloat);
  // A box of lines without fields at cell (debutx, debuty).
  boite(int debutx, int debuty, int numlignes);
  // A centred box of lines without fields.
  explicit boite(int numlignes);

  // Defines line n: text, field kind, field width, character size, colour.
  void ligne(int n, const std::string& nmes, int ntyp, int nlon, int ntai, int ncol);
  // Defines line n with a field, size 1, colour 14.
  void ligne(int n, const std::string& nmes, int ntyp, int nlon);
  // Defines line n without field, size 1, colour 14.
  void ligne(int n, const std::string& nmes);

  // Draws the box (tracer).
  void operator+();
  // Erases the box with a bar in the background colour that covers its depth (effacer).
  void operator-();
  // Draws the box: frame, every line's text, every field's bar and frame.
  void tracer();
  // Erases the box.
  void effacer();
  // Sizes the box, fixes win (centring a box placed at (0, 0)) and draws its frame; gives
  // the widest labelled-field text and the widest field, both in cells.
  void taille_win(int& charmax, int& resmax);

  // Lets the user fill the fields from field 0; 1 when confirmed, 0 on Esc.
  int lireboite();
  // The same from the field that holds pixel (x, y); 1 at once when no field holds it.
  int lecture(int x, int y);
  // Field holding pixel (x, y), bounds included: 1 and its number in champ, or 0.
  int trouver(int x, int y, int& champ) const;

  // Integer editor of field index for a field longint cells wide, first key touche;
  // 1 on Enter, 0 on Esc; the value is left in resnum.
  int lec_integer(int longint, int touche, int index);
  // Text editor; the text is left in reschaine. A field wider than one cell holds a name or
  // a path of any length: once the text is longer than the field, the field shows its end
  // (its first cell in red: more lies to the left), and so does asumc for a longer value. A
  // one-cell field holds the one character of an answer.
  int lec_chaine(int longchaine, int touche, int index);
  // Decimal editor; the value is left in resff.
  int lec_float(int longint, int touche, int index);

  // Gives integer field i the value num and writes it into the field.
  void asumi(int i, int num);
  // Gives text field i the value nom and writes it into the field.
  void asumc(int i, const std::string& nom);
  // Gives decimal field i the value flot and writes it with `decimal` decimals.
  void asumf(int i, float flot, int decimal = 2);

  // The i-th integer result.
  int resi(int i) const;
  // The i-th text result.
  std::string resc(int i) const;
  // The i-th decimal result.
  float resf(int i) const;

  // Writes every field again from the stored results.
  void actual();
  // Redraws the text of line numl where it stands when every line has size 1.
  void p_ligne(int numl);

  // Number of fields.
  int nombre_champs() const { return static_cast<int>(saise.size()); }

 private:
  std::vector<int> decimals_;  // per field: decimals of its last written value (decimal fields)
  void set_field_window(int champ) const;  // console window on the field's cells
  void blank_field(int champ) const;       // the field's cells written with blanks
  void write_field(int champ) const;       // the field's stored result written into it
  void mark(int champ, int colour) const;  // marker rectangle around a field
  int run(int start);                      // the reading loop from field start
};

// text without the blanks (and tabs) at its start and end: what a typed name or path means.
std::string sans_blancs(const std::string& text);
