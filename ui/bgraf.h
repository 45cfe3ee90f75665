// bgraf.h - the plot window of every ornik screen.
//
// Index
//   fic_, desi, text, croix, para   a curve, the window, the captions, a cursor, the range
//   axis_titles, titles_for_type    axis titles by file type
//   des_cur                         an unclipped cross
//   scale                           axis limits on whole steps of a power of ten
//   class bgraf                     the window: curves, cursors, captions, range, drawing (+),
//                                   erasing (-), point picking (srg), mouse zoom (souris_zoom)
//
// The window sits on the cell grid (column c at x = 8c, row r at y = 16r). Mode 0 is a bare
// window whose plot fills it; mode 1 is framed, with ticks, tick values and axis titles.
// A data point (x, y) lies at pixel
//   px = trunc((x - xdep) * echx + ixmin),  py = trunc((y - ydep) * echy + iymax)
// with echy negative. echx < 0 means the range is reset: the next drawing takes it from the
// curves. The window draws only on +; the other operations change its state, except ad_cr,
// activ_croix, srg and souris_zoom, which draw over what the screen shows.
#pragma once

#include <string>
#include <vector>

#include "core/fichier.h"

// Most curves a window holds.
constexpr int bgraf_max_curves = 20;

// One curve: the file (not owned) and its colour.
struct fic_ {
  fichier* fic = nullptr;  // the spectrum: column 0 is x, column 1 is y
  int col = 14;            // colour of the curve and of its legend entry
};

// The window rectangle in cells and its colours.
struct desi {
  int xi = 1, xf = 56, yi = 1, yf = 21;  // window corners in cells
  int colfond = 1;                       // window fill
  int colaxes = 10;                      // outline, frame, ticks, zero line
  int mode = 0;                          // kept for callers; the window does not read it
};

// The upper and lower captions.
struct text {
  int cold = 15;   // colour of the lower caption
  int colu = 15;   // colour of the upper caption
  std::string up;  // upper caption (the screen shows its first 60 characters)
  std::string dw;  // lower caption (the screen shows its first 60 characters)
};

// One numbered cursor, a cross at data coordinates.
struct croix {
  int status = 0;     // 0 inactive, 1 active
  int q_l = 0;        // 0: the number is written beside the cross; other: no number
  float posx = 0.f;   // abscissa, data units
  float posy = 0.f;   // ordinate, data units
  int col = 15;       // colour
};

// Scale and visible range.
struct para {
  double echx = -1.0;  // pixels per data unit along x; < 0: range reset
  double echy = -1.0;  // pixels per data unit along y (negative: y grows upwards)
  double xdep = 0.0, xfin = 1.0;  // visible x range
  double ydep = 0.0, yfin = 1.0;  // visible y range
};

// Titles of the two axes of a file type.
struct axis_titles {
  const char* x;  // title under the x axis
  const char* y;  // title beside the y axis (code page 437; 0x8F is the Angstrom sign)
};

// Axis titles of file type `index` ("X" and "Y" for types without titles of their own).
axis_titles titles_for_type(int index);

// Draws a cross of half-length l centred at pixel (a, b) in colour col, not clipped.
void des_cur(int a, int b, int l, int col);

// Axis limits on whole steps: p = 10^trunc(e) with e = log10(b - a) (minus 1 when e < 0);
// scale_[0] = lo * p and scale_[1] = hi * p enclose [a, b] (a and b exchanged when reversed),
// scale_[2] = |hi - lo|, the number of steps of size p. Nothing is written when a = b.
// (123, 498) gives (100, 500, 4); (100, 600) gives (100, 700, 6).
void scale(double a, double b, double scale_[3]);

// The texts of the tick values v[0..n-1] of one axis: `ftoc` with `decimals` decimals, or
// with as many more (up to 4) as tell the ticks apart where fewer give two of them the same
// text; when 4 do not either, the values over a common power of ten, 10^exposant, written
// once at the axis (exposant 0: none). Ticks of one value alike keep `decimals`.
std::vector<std::string> tick_texts(const double* v, int n, int decimals, int& exposant);

// The plot window.
class bgraf {
 public:
  int mode;                       // 0 bare window, 1 framed plot with ticks and titles
  int autoscale;                  // 0: four ticks on both axes; 1: x ticks on whole steps
  fic_ f[bgraf_max_curves];       // the curves, in drawing order
  int numfic;                     // number of curves held
  desi win;                       // window corners and colours
  text tex;                       // captions
  std::vector<croix> cr;          // cursor slots
  int lin_0;                      // 1: a horizontal line is drawn at y = 0
  int ncr;                        // number of cursor slots
  para par;                       // scale and visible range
  int ixmax, ixmin, iymax, iymin; // plot frame in pixels (iymin top, iymax bottom)

  // Window at cells (1, 1) to (56, 21), fill 1, axes 10, n_cr cursor slots.
  bgraf(int mode_, int n_cr);
  // Window from (x_i, y_i) to (x_i + l_x, y_i + l_y), fill c_fond, axes c_ax, n_cr slots.
  bgraf(int mode_, int x_i, int y_i, int l_x, int l_y, int c_fond, int c_ax, int n_cr);

  // New mode and window corners; the frame is recomputed and the range reset.
  void nouvel_dimension(int mode_, int n_xi, int n_yi, int n_xf, int n_yf);
  // Adds a curve in colour colorin (mode 0 empties the list first); ignored when 20 are held.
  void ad_f(fichier& arg, int mode, int colorin);
  // Cursor i becomes active at (px, py) in colour colorin, numbered unless _q is not 0, and
  // is drawn at once.
  void ad_cr(int i, float px, float py, int colorin, int _q);
  // Activates cursor i and draws it at once.
  void activ_croix(int i);
  // Deactivates cursor i (it disappears at the next drawing).
  void desactiv_croix(int i);
  // Removes cursor i: the following cursors move down one slot, the last slot is inactive.
  void del_croix(int i);
  // Copies the positions of all ncr slots into the two arrays (ncr values each).
  void return_croix(float* xtab_croix, float* ytab_croix) const;
  // Sets the upper caption and its colour.
  void text_up(const std::string& caption, int col);
  // Sets the lower caption and its colour.
  void text_dw(const std::string& caption, int col);
  // Sets the visible range and the scale from two corners (ordered here). A single value
  // along an axis is widened as the drawing widens a flat curve; corners that are not
  // finite are refused and the window keeps its range.
  void set_zoom(double xmin_z, double ymin_z, double xmax_z, double ymax_z);
  // The visible range: xdep, ydep, xfin, yfin.
  void lire(float& xmin_z, float& ymin_z, float& xmax_z, float& ymax_z) const;
  // Resets the range: the next drawing shows all curves whole.
  void zoom_out();
  // Toggles automatic axes; switching them off also resets the range.
  void auto_manu();
  // Toggles the zero line.
  void active_lin();

  // Draws the window: fill, range, frame, zero line, legend and curves, cursors, captions.
  void operator+();
  // Erases the window with a bar in the background colour (its 3D edge included).
  void operator-();

  // The user picks a point with the mouse (left button); 1 and its data coordinates rounded
  // to 0.001, or 0 on the right button (ressa and ressb then unchanged).
  int srg(float& ressa, float& ressb);
  // The user drags a rectangle with the mouse (left press, move, left press); 1 and its two
  // corners in data coordinates, not ordered, or 0 on the right button.
  int souris_zoom(float& amin, float& bmin, float& amax, float& bmax);

  // Frame, ticks, tick values and the axis titles of file type index. The y title keeps
  // between the two captions: where the window is too low for it, it loses its unit in
  // parentheses, then as many of its last characters as it must.
  void encadre(int index);
  // Whole-step x axis: x limits from scale(), scale recomputed, a tick and a value on every
  // second step; the y axis gets none.
  void ech_automatic();
  // Writes the values of the x ticks at pixel columns px (texts from tick_texts, at
  // (px - 24, iymax + 15)), leaving out a value that would come within a character of the
  // one before it or run off the screen; the power of ten, if any, at the right end of the
  // x title's row.
  void valeurs_x(const int* px, const double* v, int n, int decimals);
  // The same for the y ticks at pixel rows py, written upwards at column ixmin - 10 and kept
  // below the upper caption; the power of ten above the frame's top left corner.
  void valeurs_y(const int* py, const double* v, int n, int decimals);
  // Draws the visible points of f_f in colour colori as a polyline or circles.
  void dessiner(const fichier& f_f, int colori);
  // Draws cursor i when it is active, within the range (+-0.01) and inside the frame.
  void d_croix(int i);
  // Draws a cross of half-length l at pixel (a, b) in colour col, its arms cut at the frame.
  void des_cur2(int a, int b, int l, int col);

  // Pixel column of abscissa x (kept within +-1e6 so that far points stay representable).
  int pixel_x(double x) const;
  // Pixel row of ordinate y (kept within +-1e6).
  int pixel_y(double y) const;
  // Abscissa of pixel column px.
  double data_x(int px) const;
  // Ordinate of pixel row py.
  double data_y(int py) const;

 private:
  // Frame in pixels from the window corners and the mode.
  void set_frame();
  // Takes the range from the curves (a single value v becomes v -+ max(1, 5% of |v|), no
  // curve gives 0..1);
  // returns false when no curve could give it.
  bool range_from_curves();
  // echx and echy from the frame and the visible range.
  void set_scale();
  // The box of the mouse readouts; c and r as in srg.
  void readout_box(int c, int r) const;
  // Writes x and y in the readout box.
  void readout(int c, int r, double x, double y) const;
};
