// outtextxy and its settings: the 8 x 8 bitmap font at whole sizes, the triplex stroke font.
#include <cmath>
#include <cstring>
#include <string>

#include "platform/detail.h"
#include "platform/fonts.h"
#include "platform/graphics.h"

using platform::detail::scr;

namespace {

// Pixels per font unit of the triplex font at sizes 1..7.
constexpr double triplex_scale_[8] = {0, 0.6, 0.75, 0.9, 1.0, 1.2, 1.5, 1.8};
// The triplex text box in font units: from the line above the capitals to below the descenders.
constexpr int triplex_top_ = -16, triplex_bottom_ = 16;

double stroke_scale(int size) { return triplex_scale_[size < 1 ? 1 : size > 7 ? 7 : size]; }

// The stroke glyph that shows byte c (A for the Angstrom sign, which gets its ring added).
const platform::stroke_glyph* stroke_glyph_of(unsigned char c) {
  const auto& f = platform::fonts().triplex;
  if (c == 0x8F) c = 'A';
  const platform::stroke_glyph* g = f.glyph(c);
  return g ? g : f.glyph('?');
}

int text_length(const char* text, int font, int size) {
  if (!text) return 0;
  if (font != TRIPLEX_FONT) return static_cast<int>(std::strlen(text)) * 8 * size;
  int units = 0;
  for (const char* p = text; *p; ++p) {
    const auto* g = stroke_glyph_of(static_cast<unsigned char>(*p));
    if (g) units += g->right - g->left;
  }
  return static_cast<int>(std::lround(units * stroke_scale(size)));
}

int text_thickness(int font, int size) {
  if (font != TRIPLEX_FONT) return 8 * size;
  return static_cast<int>(std::lround((triplex_bottom_ - triplex_top_) * stroke_scale(size)));
}

// Maps a point of the text's own frame (u along the text, v across it from its top, both in
// pixels from the text box's corner) onto the screen.
struct placement {
  int left, top;    // screen box corner
  int along;        // text length in pixels
  bool vertical;
  void map(double u, double v, int& sx, int& sy) const {
    if (!vertical) {
      sx = left + static_cast<int>(std::lround(u));
      sy = top + static_cast<int>(std::lround(v));
    } else {
      sx = left + static_cast<int>(std::lround(v));
      sy = top + along - 1 - static_cast<int>(std::lround(u));
    }
  }
};

}  // namespace

void settextjustify(int horiz, int vert) {
  scr().hjust = (horiz >= LEFT_TEXT && horiz <= RIGHT_TEXT) ? horiz : LEFT_TEXT;
  scr().vjust = (vert >= BOTTOM_TEXT && vert <= TOP_TEXT) ? vert : TOP_TEXT;
}

void settextstyle(int font, int direction, int size) {
  scr().font = font == TRIPLEX_FONT ? TRIPLEX_FONT : DEFAULT_FONT;
  scr().dir = direction == VERT_DIR ? VERT_DIR : HORIZ_DIR;
  scr().size = size < 1 ? 1 : size > 7 ? 7 : size;
}

int textwidth(const char* text) { return text_length(text, scr().font, scr().size); }
int textheight(const char* text) { return text_thickness(scr().font, scr().size); }

void outtextxy(int x, int y, const std::string& text) { outtextxy(x, y, text.c_str()); }

void outtextxy(int x, int y, const char* text) {
  if (!text || !*text) return;
  platform::detail::require_fonts();
  const auto& s = scr();
  const int along = textwidth(text), across = textheight(text);
  const bool vertical = s.dir == VERT_DIR;
  // extent on the screen, then the corner from the justification
  const int sw = vertical ? across : along, sh = vertical ? along : across;
  int left = x, top = y;
  if (s.hjust == CENTER_TEXT) left = x - sw / 2;
  if (s.hjust == RIGHT_TEXT) left = x - sw + 1;
  // for vertical text the bottom is where the text starts
  if (s.vjust == CENTER_TEXT) top = y - sh / 2;
  if (s.vjust == BOTTOM_TEXT) top = y - sh + 1;
  const placement pl{left, top, along, vertical};
  const int colour = s.colour;

  if (s.font != TRIPLEX_FONT) {
    const auto& f = platform::fonts().small;
    const int z = s.size;
    int pen = 0;
    for (const char* p = text; *p; ++p, pen += 8 * z) {
      const int g = f.glyph_of_char[static_cast<unsigned char>(*p)];
      for (int gy = 0; gy < 8 && gy < f.height; ++gy)
        for (int gx = 0; gx < 8 && gx < f.width; ++gx) {
          if (!f.pixel(g, gx, gy)) continue;
          for (int a = 0; a < z; ++a)
            for (int b = 0; b < z; ++b) {
              int sx, sy;
              pl.map(pen + gx * z + a, gy * z + b, sx, sy);
              platform::detail::plot_pixel(sx, sy, colour);
            }
        }
    }
  } else {
    const double k = stroke_scale(s.size);
    double pen = 0;
    for (const char* p = text; *p; ++p) {
      const unsigned char c = static_cast<unsigned char>(*p);
      const auto* g = stroke_glyph_of(c);
      if (!g) continue;
      auto to_screen = [&](double gx, double gy, int& sx, int& sy) {
        pl.map(pen + (gx - g->left) * k, (gy - triplex_top_) * k, sx, sy);
      };
      for (const auto& stroke : g->strokes)
        for (std::size_t i = 0; i < stroke.size(); ++i) {
          int x1, y1, x2, y2;
          to_screen(stroke[i][0], stroke[i][1], x1, y1);
          if (stroke.size() == 1) {
            platform::detail::plot_pixel(x1, y1, colour);
            break;
          }
          if (i + 1 == stroke.size()) break;
          to_screen(stroke[i + 1][0], stroke[i + 1][1], x2, y2);
          platform::detail::solid_line(x1, y1, x2, y2, colour);
        }
      if (c == 0x8F) {
        // the ring of the Angstrom sign above the A
        const double cx = 0, cy = -15, r = 2.5;
        for (int i = 0; i < 8; ++i) {
          int x1, y1, x2, y2;
          to_screen(cx + r * std::cos(i * M_PI / 4), cy + r * std::sin(i * M_PI / 4), x1, y1);
          to_screen(cx + r * std::cos((i + 1) * M_PI / 4), cy + r * std::sin((i + 1) * M_PI / 4), x2, y2);
          platform::detail::solid_line(x1, y1, x2, y2, colour);
        }
      }
      pen += (g->right - g->left) * k;
    }
  }
  platform::detail::record_text(left, top, sw, sh, colour, text, false);
}
