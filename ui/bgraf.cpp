// bgraf.cpp - the plot window: scale, frame, curves, cursors, mouse picking and zoom.
#include "ui/bgraf.h"

#include <algorithm>
#include <cmath>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/mouse.h"
#include "platform/sound.h"

namespace {

// Shown width of a caption, in characters.
constexpr std::size_t caption_width = 60;
// Pixel coordinates are kept within this bound so that far points stay representable.
constexpr double pixel_bound = 1e6;
// Tolerance of the cursor range test, data units.
constexpr double cursor_slack = 0.01;
// Cursor cross half-length, pixels.
constexpr int cursor_arm = 6;
// Mouse sprite half-length, pixels, and colour.
constexpr int sprite_arm = 5;
constexpr int sprite_colour = LIGHTGREEN;

int to_pixel(double v) {
  if (!(v > -pixel_bound)) return static_cast<int>(-pixel_bound);  // NaN too
  if (!(v < pixel_bound)) return static_cast<int>(pixel_bound);
  return static_cast<int>(std::trunc(v));
}

// The sprite of the point picking: an 11 x 11 cross drawn in XOR, so that drawing it twice
// at the same place removes it. The centre pixel is drawn once.
void xor_sprite(int x, int y) {
  setwritemode(XOR_PUT);
  setcolor(sprite_colour);
  line(x - sprite_arm, y, x + sprite_arm, y);
  line(x, y - sprite_arm, x, y - 1);
  line(x, y + 1, x, y + sprite_arm);
  setwritemode(COPY_PUT);
}

void default_text(int horiz, int vert, int direction = HORIZ_DIR) {
  settextjustify(horiz, vert);
  settextstyle(DEFAULT_FONT, direction, 1);
}

// Widens a range holding a single value so that it can be scaled.
void widen(double& lo, double& hi) {
  if (hi > lo) return;
  double half = std::max(1.0, std::fabs(lo) * 0.05);
  lo -= half;
  hi = lo + 2 * half;
}

// The longest form of the vertical title `title` that, centred at row cy in the current text
// style, keeps within rows top..bottom: the whole title, else the title without the unit in
// parentheses that ends it, else as many of its first characters as fit.
std::string title_within(std::string title, int cy, int top, int bottom) {
  auto fits = [&](const std::string& s) {
    const int length = textwidth(s.c_str());
    const int first = cy - length / 2;
    return first >= top && first + length - 1 <= bottom;
  };
  if (fits(title)) return title;
  const std::size_t unit = title.rfind(" (");
  if (unit != std::string::npos && title.back() == ')') title.erase(unit);
  while (!title.empty() && !fits(title)) title.pop_back();
  while (!title.empty() && title.back() == ' ') title.pop_back();
  return title;
}

// The least room between two tick values, pixels: one character, so that two values never
// read as one.
constexpr int tick_gap = 8;

// The factor written once at an axis whose values are over 10^exposant.
std::string puissance_de_dix(int exposant) { return "x1E" + std::to_string(exposant); }

// True when no two of the texts are the same.
bool distinctes(const std::vector<std::string>& t) {
  for (std::size_t i = 0; i < t.size(); ++i)
    for (std::size_t j = i + 1; j < t.size(); ++j)
      if (t[i] == t[j]) return false;
  return true;
}

}  // namespace

std::vector<std::string> tick_texts(const double* v, int n, int decimals, int& exposant) {
  exposant = 0;
  auto textes = [&](double facteur, int d) {
    std::vector<std::string> t;
    for (int k = 0; k < n; ++k) t.push_back(ftoc(static_cast<float>(v[k] / facteur), d));
    return t;
  };
  std::vector<std::string> t = textes(1, decimals);
  if (distinctes(t)) return t;
  // the least distance between two ticks that differ
  double pas = 0;
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j) {
      const double d = std::fabs(v[j] - v[i]);
      if (d > 0 && (pas == 0 || d < pas)) pas = d;
    }
  if (!(pas > 0) || !std::isfinite(pas)) return t;  // ticks of one value: nothing tells them apart
  for (int d = decimals + 1; d <= 4; ++d) {
    std::vector<std::string> plus = textes(1, d);
    if (distinctes(plus)) return plus;
  }
  // over the power of ten of the ticks' distance, which then lies between 1 and 10
  const int p = static_cast<int>(std::floor(std::log10(pas)));
  for (int d = decimals; d <= 4; ++d) {
    std::vector<std::string> plus = textes(std::pow(10.0, p), d);
    if (distinctes(plus)) {
      exposant = p;
      return plus;
    }
  }
  return t;
}

axis_titles titles_for_type(int index) {
  switch (index) {
    case 1: return {"Pixel", "Intensity (arb. unit.)"};
    case 2: return {"Pixel", "Absorbtion (arb. unit.)"};
    case 3: return {"Energy (eV)", "Absorbtion (arb. unit.)"};
    case 4: return {"E - Eo (eV)", "EXAFS Signal (arb. unit.)"};
    case 5: return {"k (1/\x8F)", "EXAFS Signal (arb. unit.)"};
    case 6: return {"d (\x8F)", "k*Amplitude (arb. unit.)"};
    case 7: return {"d (\x8F)", "k2*Amplitude (arb. unit.)"};
    case 8: return {"d (\x8F)", "k3*Amplitude (arb. unit.)"};
    case 9:
    case 10:
    case 11: return {"k (1/\x8F)", "FChi(k)"};
    case 14: return {"Energy (eV)", "Pixel"};
    default: return {"X", "Y"};
  }
}

void des_cur(int a, int b, int l, int col) {
  setcolor(col);
  line(a - l, b, a + l, b);
  line(a, b - l, a, b + l);
}

void scale(double a, double b, double scale_[3]) {
  double d = b - a;
  if (d == 0 || !std::isfinite(d)) return;
  if (d < 0) std::swap(a, b);
  double e = std::log10(b - a);
  if (e < 0) e = e - 1;
  double p = std::pow(10.0, std::trunc(e));
  double lo = std::trunc(a / p);
  if (a < 0) lo -= 1;
  double hi = std::trunc(b / p) + 1;
  if (b < 0) hi -= 1;
  scale_[0] = lo * p;
  scale_[1] = hi * p;
  scale_[2] = std::fabs(hi - lo);
}

bgraf::bgraf(int mode_, int n_cr) : bgraf(mode_, 1, 1, 55, 20, 1, 10, n_cr) {}

bgraf::bgraf(int mode_, int x_i, int y_i, int l_x, int l_y, int c_fond, int c_ax, int n_cr)
    : mode(mode_), autoscale(0), numfic(0), lin_0(0), ncr(std::max(0, n_cr)) {
  win.xi = x_i;
  win.yi = y_i;
  win.xf = x_i + l_x;
  win.yf = y_i + l_y;
  win.colfond = c_fond;
  win.colaxes = c_ax;
  cr.assign(ncr, croix{});
  set_frame();
  par.echx = -1;
}

void bgraf::set_frame() {
  if (mode == 0) {
    ixmin = 8 * win.xi;
    iymin = 16 * win.yi;
    ixmax = 8 * win.xf;
    iymax = 16 * win.yf;
  } else {
    ixmin = 8 * (win.xi + 7);
    iymin = 16 * (win.yi + 3);
    ixmax = 8 * (win.xf - 2);
    iymax = 16 * (win.yf - 3);
  }
}

void bgraf::nouvel_dimension(int mode_, int n_xi, int n_yi, int n_xf, int n_yf) {
  mode = mode_;
  win.xi = n_xi;
  win.yi = n_yi;
  win.xf = n_xf;
  win.yf = n_yf;
  set_frame();
  par.echx = -1;
}

void bgraf::ad_f(fichier& arg, int mode_add, int colorin) {
  if (mode_add == 0) numfic = 0;
  if (numfic >= bgraf_max_curves) return;
  f[numfic].fic = &arg;
  f[numfic].col = colorin;
  numfic++;
}

void bgraf::ad_cr(int i, float px, float py, int colorin, int _q) {
  if (i < 0 || i >= ncr) return;
  cr[i].status = 1;
  cr[i].posx = px;
  cr[i].posy = py;
  cr[i].col = colorin;
  cr[i].q_l = _q;
  d_croix(i);
}

void bgraf::activ_croix(int i) {
  if (i < 0 || i >= ncr) return;
  cr[i].status = 1;
  d_croix(i);
}

void bgraf::desactiv_croix(int i) {
  if (i < 0 || i >= ncr) return;
  cr[i].status = 0;
}

void bgraf::del_croix(int i) {
  if (i < 0 || i >= ncr) return;
  for (int k = i; k + 1 < ncr; ++k) cr[k] = cr[k + 1];
  cr[ncr - 1].status = 0;
}

void bgraf::return_croix(float* xtab_croix, float* ytab_croix) const {
  for (int k = 0; k < ncr; ++k) {
    xtab_croix[k] = cr[k].posx;
    ytab_croix[k] = cr[k].posy;
  }
}

void bgraf::text_up(const std::string& caption, int col) {
  tex.up = caption;
  tex.colu = col;
}

void bgraf::text_dw(const std::string& caption, int col) {
  tex.dw = caption;
  tex.cold = col;
}

void bgraf::set_scale() {
  par.echx = (ixmax - ixmin) / (par.xfin - par.xdep);
  par.echy = (iymin - iymax) / (par.yfin - par.ydep);
}

void bgraf::set_zoom(double xmin_z, double ymin_z, double xmax_z, double ymax_z) {
  if (!std::isfinite(xmin_z) || !std::isfinite(xmax_z) || !std::isfinite(ymin_z) ||
      !std::isfinite(ymax_z))
    return;
  par.xdep = std::min(xmin_z, xmax_z);
  par.xfin = std::max(xmin_z, xmax_z);
  par.ydep = std::min(ymin_z, ymax_z);
  par.yfin = std::max(ymin_z, ymax_z);
  widen(par.xdep, par.xfin);
  widen(par.ydep, par.yfin);
  set_scale();
}

void bgraf::lire(float& xmin_z, float& ymin_z, float& xmax_z, float& ymax_z) const {
  xmin_z = static_cast<float>(par.xdep);
  ymin_z = static_cast<float>(par.ydep);
  xmax_z = static_cast<float>(par.xfin);
  ymax_z = static_cast<float>(par.yfin);
}

void bgraf::zoom_out() { par.echx = -1; }

void bgraf::auto_manu() {
  autoscale = !autoscale;
  if (!autoscale) par.echx = -1;
}

void bgraf::active_lin() { lin_0 = !lin_0; }

int bgraf::pixel_x(double x) const { return to_pixel((x - par.xdep) * par.echx + ixmin); }

int bgraf::pixel_y(double y) const { return to_pixel((y - par.ydep) * par.echy + iymax); }

double bgraf::data_x(int px) const { return (px - ixmin) / par.echx + par.xdep; }

double bgraf::data_y(int py) const { return (py - iymax) / par.echy + par.ydep; }

bool bgraf::range_from_curves() {
  bool any = false;
  double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  for (int i = 0; i < numfic; ++i) {
    const fichier* c = f[i].fic;
    if (c == nullptr || c->dimen() < 2 || c->nnpt() < 1 || !c->holds_values()) continue;
    double cx0 = c->mini(0), cx1 = c->maxi(0), cy0 = c->mini(1), cy1 = c->maxi(1);
    if (!any) {
      x0 = cx0, x1 = cx1, y0 = cy0, y1 = cy1;
      any = true;
    } else {
      x0 = std::min(x0, cx0), x1 = std::max(x1, cx1);
      y0 = std::min(y0, cy0), y1 = std::max(y1, cy1);
    }
  }
  if (!any || !std::isfinite(x0) || !std::isfinite(x1)) x0 = 0, x1 = 1;
  if (!any || !std::isfinite(y0) || !std::isfinite(y1)) y0 = 0, y1 = 1;
  widen(x0, x1);
  widen(y0, y1);
  par.xdep = x0, par.xfin = x1, par.ydep = y0, par.yfin = y1;
  set_scale();
  return any;
}

void bgraf::operator+() {
  setwritemode(COPY_PUT);
  setlinestyle(SOLID_LINE, 0xFFFF, NORM_WIDTH);
  setfillstyle(SOLID_FILL, win.colfond);
  setcolor(win.colaxes);
  bar3d(8 * win.xi, 16 * win.yi, 8 * win.xf, 16 * win.yf, 4, 1);

  // Without curves the range 0..1 serves this drawing only: the next one looks again.
  bool provisional = false;
  if (par.echx < 0) provisional = !range_from_curves();

  if (mode != 0) encadre(numfic > 0 && f[0].fic ? f[0].fic->indexer() : -1);

  if (lin_0) {
    int py = pixel_y(0.0);
    if (py >= iymin && py <= iymax) {
      setcolor(win.colaxes);
      line(ixmin, py, ixmax, py);
    }
  }

  for (int i = 0; i < numfic; ++i) {
    if (f[i].fic == nullptr) continue;
    default_text(RIGHT_TEXT, BOTTOM_TEXT);
    setcolor(f[i].col);
    // the name with the extension of its file type: a saved spectrum has no extension of
    // its own left, and its file is the name followed by the type's extension
    const fichier& fic = *f[i].fic;
    outtextxy(8 * (win.xf - 8), 16 * (win.yi + i + 1),
              fic.indexer() >= 0 ? fic.nom_ext() : fic.nom + fic.ext);
    dessiner(*f[i].fic, f[i].col);
  }

  for (int i = 0; i < ncr; ++i) d_croix(i);

  default_text(LEFT_TEXT, BOTTOM_TEXT);
  setcolor(tex.colu);
  outtextxy(8 * (win.xi + 2), 16 * (win.yi + 1), tex.up.substr(0, caption_width));
  setcolor(tex.cold);
  outtextxy(8 * (win.xi + 2), 16 * (win.yf - 1), tex.dw.substr(0, caption_width));

  if (provisional) par.echx = -1;
}

void bgraf::operator-() {
  setfillstyle(SOLID_FILL, getbkcolor());
  bar(8 * win.xi - 1, 16 * win.yi - 4, 8 * win.xf + 4, 16 * win.yf + 1);
}

void bgraf::encadre(int index) {
  setcolor(win.colaxes);
  setlinestyle(SOLID_LINE, 0xFFFF, NORM_WIDTH);
  rectangle(ixmin, iymin, ixmax, iymax);

  if (autoscale) {
    ech_automatic();
  } else {
    int px[4], py[4];
    double vx[4], vy[4];
    setcolor(win.colaxes);
    for (int k = 0; k < 4; ++k) {
      px[k] = ixmin + k * (ixmax - ixmin) / 4;
      py[k] = iymax - k * (iymax - iymin) / 4;
      line(px[k], iymax, px[k], iymax - 8);
      line(ixmin, py[k], ixmin + 8, py[k]);
      vx[k] = static_cast<float>(data_x(px[k]));
      vy[k] = static_cast<float>(data_y(py[k]));
    }
    valeurs_x(px, vx, 4, 2);
    valeurs_y(py, vy, 4, 1);
  }

  axis_titles t = titles_for_type(index);
  setcolor(win.colaxes);
  default_text(CENTER_TEXT, CENTER_TEXT);
  outtextxy((ixmax - ixmin) / 2 + ixmin, iymax + 40, t.x);
  // The y title stays between the upper and the lower caption, so that in a low window it
  // neither runs out of the window (where erasing would leave it) nor over the captions.
  default_text(CENTER_TEXT, CENTER_TEXT, VERT_DIR);
  const int cy = (iymax - iymin) / 2 + iymin;
  const std::string y_title =
      title_within(t.y, cy, 16 * (win.yi + 1) + 1, 16 * (win.yf - 1) - textheight("Y"));
  if (!y_title.empty()) outtextxy(ixmin - 35, cy, y_title);
  default_text(LEFT_TEXT, BOTTOM_TEXT);
}

void bgraf::ech_automatic() {
  double s[3] = {par.xdep, par.xfin, 0};
  scale(par.xdep, par.xfin, s);
  par.xdep = s[0];
  par.xfin = s[1];
  set_scale();
  int n = static_cast<int>(s[2]);
  if (n <= 0) return;
  double step = (s[1] - s[0]) / n;
  int pixel_step = to_pixel(par.echx * step);
  setcolor(win.colaxes);
  std::vector<int> px;
  std::vector<double> v;
  for (int g = 0; g <= n; g += 2) {
    px.push_back(ixmin + g * pixel_step);
    line(px.back(), iymax, px.back(), iymax - 8);
    v.push_back(static_cast<float>(s[0] + g * step));
  }
  valeurs_x(px.data(), v.data(), static_cast<int>(v.size()), 0);
}

void bgraf::valeurs_x(const int* px, const double* v, int n, int decimals) {
  int exposant = 0;
  const std::vector<std::string> t = tick_texts(v, n, decimals, exposant);
  setcolor(win.colaxes);
  default_text(LEFT_TEXT, BOTTOM_TEXT);
  int fin = -1 << 30;  // the first column free after the last value written
  for (int k = 0; k < n; ++k) {
    const int debut = px[k] - 24, largeur = textwidth(t[k].c_str());
    if (debut < fin + tick_gap || debut < 0 || debut + largeur > SCREEN_W) continue;
    outtextxy(debut, iymax + 15, t[k]);
    fin = debut + largeur;
  }
  if (exposant != 0) {
    default_text(RIGHT_TEXT, CENTER_TEXT);
    outtextxy(ixmax, iymax + 40, puissance_de_dix(exposant));
    default_text(LEFT_TEXT, BOTTOM_TEXT);
  }
}

void bgraf::valeurs_y(const int* py, const double* v, int n, int decimals) {
  int exposant = 0;
  const std::vector<std::string> t = tick_texts(v, n, decimals, exposant);
  setcolor(win.colaxes);
  default_text(LEFT_TEXT, BOTTOM_TEXT, VERT_DIR);
  // written upwards from the tick's row; the highest row a value may take
  const int haut = 16 * (win.yi + 1) + 1;
  int libre = 1 << 30;  // the first row free above the last value written
  for (int k = 0; k < n; ++k) {
    const int longueur = textwidth(t[k].c_str());
    if (py[k] > libre - tick_gap || py[k] - longueur + 1 < std::max(haut, 0)) continue;
    outtextxy(ixmin - 10, py[k], t[k]);
    libre = py[k] - longueur + 1;
  }
  default_text(LEFT_TEXT, BOTTOM_TEXT);
  if (exposant != 0) outtextxy(ixmin, iymin - 3, puissance_de_dix(exposant));
}

void bgraf::dessiner(const fichier& f_f, int colori) {
  if (f_f.dimen() < 2 || !f_f.holds_values()) return;
  int tt = f_f.type_trac();
  if (tt != 1 && tt != 2) return;
  setcolor(colori);
  setwritemode(COPY_PUT);
  const float* xs = f_f.col(0);
  const float* ys = f_f.col(1);
  bool first = true;
  int lx = 0, ly = 0;
  for (int j = 0; j < f_f.nnpt(); ++j) {
    double x = xs[j], y = ys[j];
    if (!(par.xdep <= x && x <= par.xfin && par.ydep <= y && y <= par.yfin)) continue;
    int px = pixel_x(x), py = pixel_y(y);
    if (tt == 2) {
      circle(px, py, 3);
    } else if (first) {
      putpixel(px, py, colori);
    } else {
      line(lx, ly, px, py);
    }
    first = false;
    lx = px, ly = py;
  }
}

void bgraf::d_croix(int i) {
  if (i < 0 || i >= ncr || cr[i].status != 1) return;
  const croix& c = cr[i];
  if (!(par.xdep - cursor_slack <= c.posx && c.posx <= par.xfin + cursor_slack &&
        par.ydep - cursor_slack <= c.posy && c.posy <= par.yfin + cursor_slack))
    return;
  int px = pixel_x(c.posx), py = pixel_y(c.posy);
  if (px < ixmin || px > ixmax || py < iymin || py > iymax) return;
  des_cur2(px, py, cursor_arm, c.col);
  if (c.q_l == 0) {
    int nx = px, ny = py;
    if (py < iymax - 20) ny += 10;
    if (px > ixmax - 10) nx -= 10;
    default_text(LEFT_TEXT, BOTTOM_TEXT);
    setcolor(c.col);
    outtextxy(nx, ny, std::to_string(i + 1));
  }
}

void bgraf::des_cur2(int a, int b, int l, int col) {
  setcolor(col);
  setwritemode(COPY_PUT);
  line(std::max(a - l, ixmin), b, std::min(a + l, ixmax), b);
  line(a, std::max(b - l, iymin), a, std::min(b + l, iymax));
}

void bgraf::readout_box(int c, int r) const {
  setfillstyle(SOLID_FILL, DARKGRAY);
  setcolor(win.colaxes);
  bar3d(8 * c, 16 * (r - 1) - 4, 8 * (c + 24), 16 * r + 4, 5, 1);
  setcolor(WHITE);
  default_text(LEFT_TEXT, BOTTOM_TEXT);
  outtextxy(8 * (c + 2), 16 * (r - 1) + 8, "x:");
  outtextxy(8 * (c + 13), 16 * (r - 1) + 8, "y:");
}

void bgraf::readout(int c, int r, double x, double y) const {
  textcolor(WHITE);
  textbackground(DARKGRAY);
  gotoxy(c + 5, r);
  cprintf("%-7.2f", x);
  gotoxy(c + 16, r);
  cprintf("%-7.2f", y);
}

int bgraf::srg(float& ressa, float& ressb) {
  window(1, 1, CELL_COLUMNS, CELL_ROWS);
  const int c = win.xf - 28, r = win.yi + 2;
  if (mode != 0) readout_box(c, r);
  mouse_hide();
  delay(300);

  // The sprite is moved only when the pointer moves, which looks the same as removing and
  // drawing it at every poll and keeps the screen from flickering.
  bool sprite_on = false;
  int sx = 0, sy = 0;
  double x = 0, y = 0;
  for (;;) {
    if (mouse_presses(MOUSE_RIGHT) > 0) {
      if (sprite_on) xor_sprite(sx, sy);
      return 0;
    }
    bool left = mouse_presses(MOUSE_LEFT) > 0;
    int mx = 0, my = 0;
    mouse_state(mx, my);
    mx = std::clamp(mx, ixmin, ixmax);
    my = std::clamp(my, iymin, iymax);
    bool moved = !sprite_on || mx != sx || my != sy;
    if (sprite_on && (left || moved)) {
      xor_sprite(sx, sy);
      sprite_on = false;
    }
    if (!left && !sprite_on) {
      xor_sprite(mx, my);
      sprite_on = true;
      sx = mx, sy = my;
    }
    x = std::round(data_x(mx) * 1000.0) / 1000.0;
    y = std::round(data_y(my) * 1000.0) / 1000.0;
    if (mode != 0 && (moved || left)) readout(c, r, x, y);
    if (left) break;
  }
  ressa = static_cast<float>(x);
  ressb = static_cast<float>(y);
  return 1;
}

int bgraf::souris_zoom(float& amin, float& bmin, float& amax, float& bmax) {
  mouse_reset();
  mouse_show();
  window(1, 1, CELL_COLUMNS, CELL_ROWS);
  const int c = win.xf - 28, r = win.yi + 2;
  readout_box(c, r);
  mouse_xlimits(ixmin, ixmax);
  mouse_ylimits(iymin, iymax);
  setcolor(sprite_colour);
  // The reset has cleared the press counts; a further query here would take the first
  // action of a script as already seen.

  int mx = 0, my = 0;
  for (;;) {
    if (mouse_presses(MOUSE_RIGHT) > 0) {
      mouse_reset();
      return 0;
    }
    bool left = mouse_presses(MOUSE_LEFT) > 0;
    mouse_state(mx, my);
    if (left) break;
    if (mode != 0) readout(c, r, data_x(mx), data_y(my));
  }

  // The first corner is where the button went down; the rubber band starts there.
  amin = static_cast<float>(data_x(mx));
  bmin = static_cast<float>(data_y(my));
  const int ax = mx, ay = my;
  mouse_show();
  mouse_hide();
  // The left press count was cleared by reading it.
  setwritemode(XOR_PUT);
  setcolor(sprite_colour);

  int px = ax, py = ay;
  bool band_on = false;
  auto follow = [&](int nx, int ny) {
    if (nx == px && ny == py) return;
    if (band_on) rectangle(ax, ay, px, py);
    rectangle(ax, ay, nx, ny);
    band_on = true;
    px = nx, py = ny;
    readout(c, r, data_x(px), data_y(py));
  };
  for (;;) {
    int nx = 0, ny = 0;
    mouse_state(nx, ny);
    follow(nx, ny);
    if (mouse_presses(MOUSE_LEFT) > 0) {
      mouse_state(nx, ny);
      follow(nx, ny);
      break;
    }
  }
  setwritemode(COPY_PUT);
  amax = static_cast<float>(data_x(px));
  bmax = static_cast<float>(data_y(py));
  mouse_reset();
  return 1;
}
