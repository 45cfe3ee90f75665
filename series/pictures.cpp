// pictures.cpp - the parameters of a series against the spectrum number.
#include "series/pictures.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/hostfs.h"
#include "platform/fonts.h"

namespace {

// The parameter columns of series.tsv (counted from 0) and the uncertainty column of each
// (-1: none; lambda of shells 2 and 3 is shell 1's).
struct colonne {
  // Position of the value in a row split by cells, used directly as an index by draw_pictures.
  int col;
  // Serves as the picture's file name, its title and the label of its vertical axis.
  const char* name;
  int u;
};
constexpr colonne colonnes[] = {
    {3, "N1", 24},       {4, "R1", 25},      {5, "sigma2_1", 26}, {6, "lambda1", 27},
    {7, "E0_1", 28},     {8, "N2", 29},      {9, "R2", 30},       {10, "sigma2_2", 31},
    {12, "E0_2", 32},    {13, "N3", 33},     {14, "R3", 34},      {15, "sigma2_3", 35},
    {17, "E0_3", 36},
};

constexpr int W = 640, H = 400;
constexpr int left = 90, right = 20, top = 36, bottom = 50;  // the plot area's margins

struct canvas {
  // Three bytes per pixel, row by row from the top, all white at the start.
  std::vector<unsigned char> rgb = std::vector<unsigned char>(W * H * 3, 255);
  void dot(int x, int y, unsigned char r, unsigned char g, unsigned char b) {
    // Points outside the picture are dropped, so line and text may run over the border without a
    // check of their own.
    if (x < 0 || y < 0 || x >= W || y >= H) return;
    unsigned char* p = &rgb[(static_cast<std::size_t>(y) * W + x) * 3];
    p[0] = r, p[1] = g, p[2] = b;
  }
  void line(int x0, int y0, int x1, int y1, unsigned char r, unsigned char g, unsigned char b) {
    // One dot per step along the longer axis, so the line has no gaps. From (0,0) to (4,2), n is 4
    // and y goes 0, 0, 1, 1, 2. When both ends are the same point, n is 0 and a single dot is
    // drawn without dividing.
    const int n = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int i = 0; i <= n; ++i)
      dot(x0 + (n ? (x1 - x0) * i / n : 0), y0 + (n ? (y1 - y0) * i / n : 0), r, g, b);
  }
  // Text in the 8 x 8 font; centred on x when centre, drawn upwards when vertical.
  void text(const platform::bitmap_font& f, int x, int y, const std::string& s, bool centre = false,
            bool vertical = false) {
    const int len = static_cast<int>(s.size()) * f.width;
    // Vertical text runs towards smaller y, so centring moves its start down by half the length,
    // while horizontal text moves left.
    if (centre) (vertical ? y += len / 2 : x -= len / 2);
    for (std::size_t k = 0; k < s.size(); ++k) {
      // The cast keeps bytes above 127 from becoming negative indexes.
      const int g = f.glyph_of_char[static_cast<unsigned char>(s[k])];
      for (int gy = 0; gy < f.height; ++gy)
        for (int gx = 0; gx < f.width; ++gx)
          if (f.pixel(g, gx, gy)) {
            // Distance along the reading direction. For vertical text it is taken from y and the
            // glyph's rows go to the right, which turns the letters a quarter turn to the left.
            const int o = static_cast<int>(k) * f.width + gx;
            if (vertical)
              dot(x + gy, y - o, 0, 0, 0);
            else
              dot(x + o, y + gy, 0, 0, 0);
          }
    }
  }
};

bool write_png(const std::string& path, const canvas& c) {
  // The temporary lies in the same directory, so the rename stays within one file system and
  // replaces an earlier picture in one step.
  const std::string tmp = path + ".tmp";
  std::FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  volatile bool ok = png && info;  // kept across a longjmp of libpng
  // libpng's default error handler jumps back here with a nonzero value, which leads to the else
  // branch. The test of ok comes first because png_jmpbuf needs a valid png.
  if (ok && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, f);
    png_set_IHDR(png, info, W, H, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < H; ++y)
      png_write_row(png, const_cast<png_bytep>(&c.rgb[static_cast<std::size_t>(y) * W * 3]));
    png_write_end(png, nullptr);
  } else {
    ok = false;
  }
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  // fclose stands first so that the file is closed even after a failure. Its result counts because
  // buffered data may only reach the disk at this point.
  ok = std::fclose(f) == 0 && ok;
  if (ok) ok = std::rename(tmp.c_str(), path.c_str()) == 0;
  if (!ok) std::remove(tmp.c_str());
  return ok;
}

std::string label(double v) {
  char t[32];
  // Four significant digits: 0.0123456 is shown as 0.01235.
  std::snprintf(t, sizeof t, "%.4g", v);
  return t;
}

// Split on tabs.
std::vector<std::string> cells(const std::string& line) {
  // Starts with one empty cell, so empty columns keep their place: "a", two tabs and "b" give
  // three cells.
  std::vector<std::string> c(1);
  for (char ch : line) {
    if (ch == '\t') c.emplace_back();
    else c.back() += ch;
  }
  return c;
}

struct point {
  // Spectrum number, value and uncertainty; u is NAN when the table gives none.
  double n, v, u;
};

// One picture: the points of a parameter against the spectrum number.
bool dessiner(const platform::bitmap_font& f, const std::string& name, const std::vector<point>& p,
              const std::string& path) {
  // p must not be empty and must hold at least two different values, or Y would divide by zero;
  // draw_pictures sees to both. The horizontal range relies on the points being in rising order of
  // spectrum number.
  double xmin = p.front().n, xmax = p.back().n, ymin = p[0].v, ymax = p[0].v;
  for (const point& q : p) {
    // A missing uncertainty counts as zero here, since NAN would upset the minimum and maximum.
    const double u = std::isfinite(q.u) ? q.u : 0;
    ymin = std::min(ymin, q.v - u);
    ymax = std::max(ymax, q.v + u);
  }
  // Points that all share one number would make X divide by zero.
  if (xmax == xmin) xmin -= 1, xmax += 1;
  // Values from 1 to 3 are drawn on an axis from 0.9 to 3.1, so extreme points do not touch the
  // frame.
  const double pad = (ymax - ymin) * 0.05;
  ymin -= pad, ymax += pad;
  canvas c;
  const int x0 = left, x1 = W - right, y0 = top, y1 = H - bottom;
  auto X = [&](double n) { return x0 + static_cast<int>(std::lround((n - xmin) / (xmax - xmin) * (x1 - x0))); };
  // Pixel rows count downwards, so the height is subtracted from the bottom edge y1.
  auto Y = [&](double v) { return y1 - static_cast<int>(std::lround((v - ymin) / (ymax - ymin) * (y1 - y0))); };
  // Spectrum numbers at whole steps of 1, 2 or 5 times a power of ten, about five of them.
  double step = std::pow(10.0, std::floor(std::log10(std::max(1.0, (xmax - xmin) / 5))));
  // For spectra 1 to 50 the range is 49 and the step starts at 1; factors 1, 2 and 5 leave more
  // than 6 intervals, 10 leaves 4.9, so the marks stand at 10, 20 and so on to 50. The step is at
  // least 1, so the marks fall on whole numbers.
  for (double m : {1.0, 2.0, 5.0, 10.0})
    if ((xmax - xmin) / (step * m) <= 6) {
      step *= m;
      break;
    }
  for (double xt = std::ceil(xmin / step) * step; xt <= xmax; xt += step) {
    const int gx = X(xt);
    c.line(gx, y0, gx, y1, 220, 220, 220);
    c.text(f, gx, y1 + 6, std::to_string(std::lround(xt)), true);
  }
  for (int t = 0; t <= 4; ++t) {  // the parameter's grid and labels
    const int gy = y1 - (y1 - y0) * t / 4;
    c.line(x0, gy, x1, gy, 220, 220, 220);
    const std::string yl = label(ymin + (ymax - ymin) * t / 4);
    // Moved left by the label's own width, so that labels of different lengths all end 6 pixels
    // before the axis.
    c.text(f, x0 - 6 - static_cast<int>(yl.size()) * f.width, gy - f.height / 2, yl);
  }
  // The frame comes after the grid so that it covers the grey ends of the lines.
  c.line(x0, y0, x0, y1, 0, 0, 0);
  c.line(x0, y1, x1, y1, 0, 0, 0);
  c.line(x1, y0, x1, y1, 0, 0, 0);
  c.line(x0, y0, x1, y0, 0, 0, 0);
  c.text(f, (x0 + x1) / 2, 12, name + " of each spectrum", true);
  c.text(f, (x0 + x1) / 2, H - 20, "spectrum", true);
  c.text(f, 8, (y0 + y1) / 2, name, true, true);
  // -1 means no point drawn yet; real positions start at the left margin and are never negative.
  int px = -1, py = -1;
  for (const point& q : p) {
    const int x = X(q.n), y = Y(q.v);
    if (std::isfinite(q.u) && q.u > 0) {
      const int ya = Y(q.v + q.u), yb = Y(q.v - q.u);
      c.line(x, ya, x, yb, 200, 0, 0);
      c.line(x - 2, ya, x + 2, ya, 200, 0, 0);
      c.line(x - 2, yb, x + 2, yb, 200, 0, 0);
    }
    // Failed spectra are absent from p, so the line runs straight across their numbers.
    if (px >= 0) c.line(px, py, x, y, 0, 90, 200);
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) c.dot(x + dx, y + dy, 0, 0, 160);
    px = x, py = y;
  }
  return write_png(path, c);
}

}  // namespace

void remove_pictures(const std::string& out) {
  // Uses the same names as draw_pictures. That function does not delete the picture of a parameter
  // that no longer varies, so old ones stay unless this is called first.
  for (const colonne& k : colonnes) remove_file(out + "/" + k.name + ".png");
}

bool draw_pictures(const std::string& out, std::string& why) {
  std::vector<std::string> lines;
  if (!read_lines(out + "/series.tsv", lines)) {
    why = out + "/series.tsv cannot be read";
    return false;
  }
  std::vector<std::vector<point>> series(std::size(colonnes));
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::string> c = cells(lines[i]);
    // 37 cells make index 36, the highest in colonnes, valid; a column added further right needs a
    // higher limit.
    if (c.size() < 37 || c[2] != "ok") continue;
    const double n = std::strtod(c[0].c_str(), nullptr);
    for (std::size_t k = 0; k < std::size(colonnes); ++k) {
      const std::string& v = c[static_cast<std::size_t>(colonnes[k].col)];
      if (v.empty()) continue;
      const std::string& u = c[static_cast<std::size_t>(colonnes[k].u)];
      series[k].push_back({n, std::strtod(v.c_str(), nullptr),
                           u.empty() ? NAN : std::strtod(u.c_str(), nullptr)});
    }
  }
  platform::font_set fonts;
  bool fonts_read = false;
  for (std::size_t k = 0; k < std::size(colonnes); ++k) {
    const std::vector<point>& p = series[k];
    // A parameter held fixed has the same value in each row and is left out here.
    if (p.empty() || std::all_of(p.begin(), p.end(), [&](const point& q) { return q.v == p[0].v; }))
      continue;
    // The font is read at the first picture, so a table with nothing to draw succeeds without any
    // font installed.
    if (!fonts_read) {
      const auto files = platform::font_files();
      std::string error;
      if (!platform::read_psf(files[0].path, fonts.small, error)) {
        why = "no pictures: " + error + " (Debian package " + files[0].package + ")";
        return false;
      }
      fonts_read = true;
    }
    const std::string path = out + "/" + colonnes[k].name + ".png";
    // The first failure ends the work; pictures already written stay.
    if (!dessiner(fonts.small, colonnes[k].name, p, path)) {
      why = "cannot write " + path;
      return false;
    }
  }
  return true;
}
