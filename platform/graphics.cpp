// The frame buffer and the drawing operations.
#include "platform/graphics.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/console.h"
#include "platform/detail.h"

namespace platform::detail {

// Draws into one 640 x 480 buffer of palette indexes, a byte per pixel, in the shared state that
// scr returns. Lines, circles and putimage go through plot, which clips and combines one pixel at
// a time; bars go through fill, which clips once and writes whole rows. The setters only store
// settings, forced into range, and the shape functions read them when they draw. Beside the pixels
// the state keeps a list of text items: record_text adds to it, cover removes what a bar or an
// overwriting image hides, and clearing the screen empties it.
screen_state& scr() {
  // Never destroyed: the exit handler writes the screen's last pictures and listings.
  static screen_state& s_ = *new screen_state;
  return s_;
}

// Drops a whole item as soon as one pixel of its box lies in the rectangle. Both boxes are
// inclusive: an item at x 10 with width 8 spans 10 to 17, so a rectangle starting at 17 removes it
// and one starting at 18 does not.
void cover(int left, int top, int right, int bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  auto& items = scr().items;
  std::erase_if(items, [&](const item_rec& it) {
    return it.x <= right && it.x + it.w - 1 >= left && it.y <= bottom && it.y + it.h - 1 >= top;
  });
}

void record_text(int x, int y, int w, int h, int colour, const std::string& text, bool console) {
  // Trailing spaces are cut and blank text adds no item, but w and h are kept as passed, so the
  // box can be wider than the stored text.
  std::size_t end = text.find_last_not_of(' ');
  if (end == std::string::npos) return;
  scr().items.push_back({x, y, w, h, colour, text.substr(0, end + 1), console});
}

}  // namespace platform::detail

using platform::detail::scr;

namespace {

// Line patterns of the fixed styles, first pixel in the highest bit.
constexpr unsigned style_pattern_[] = {0xFFFF, 0xCCCC, 0xFC78, 0xF8F8};

bool on_screen(int x, int y) { return x >= 0 && x < SCREEN_W && y >= 0 && y < SCREEN_H; }

// Sets one pixel in the given write mode.
void plot(int x, int y, int colour, int mode) {
  // Callers pass unclipped coordinates, so this test is what keeps lines, circles and images
  // partly off the screen inside the buffer.
  if (!on_screen(x, y)) return;
  std::uint8_t& p = scr().px[y * SCREEN_W + x];
  const std::uint8_t c = static_cast<std::uint8_t>(colour & 15);
  switch (mode) {
    case XOR_PUT: p ^= c; break;
    case OR_PUT: p |= c; break;
    case AND_PUT: p &= c; break;
    // The complement sets the high bits too, so it needs its own mask: colour 5 gives 10. The
    // other modes stay within 0 to 15 because both operands do.
    case NOT_PUT: p = static_cast<std::uint8_t>(~c & 15); break;
    default: p = c; break;
  }
}

// Solid fill of a rectangle (inclusive corners, any order), clipped to the screen.
void fill(int l, int t, int r, int b, int colour) {
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  l = std::max(l, 0);
  t = std::max(t, 0);
  r = std::min(r, SCREEN_W - 1);
  b = std::min(b, SCREEN_H - 1);
  // A rectangle wholly off the screen ends up reversed by the clamping (700 to 720 becomes 700 to
  // 639). Without this return the row length could go negative and turn into a huge memset size.
  if (l > r || t > b) return;
  for (int y = t; y <= b; ++y) std::memset(&scr().px[y * SCREEN_W + l], colour & 15, r - l + 1);
}

// Bresenham line, both ends included, in the current style, thickness and the given mode.
// A thick line adds the pixels on either side across its main direction.
void draw_line(int x1, int y1, int x2, int y2, int colour, int mode, unsigned pattern, int thick) {
  // Taking dy as negative lets one error term serve all directions. From 0,0 to 3,1, err starts at
  // 3 - 1 = 2 and the pixels are 0,0 then 1,0 then 2,1 then 3,1.
  const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  const bool steep = -dy > dx;
  int err = dx + dy;
  int n = 0;
  for (;;) {
    // The pattern repeats every 16 steps and n advances on skipped pixels too, so 0xCCCC draws two
    // pixels and skips two, counted from the first end point.
    if (pattern & (0x8000u >> (n & 15))) {
      plot(x1, y1, colour, mode);
      if (thick > 1) {
        if (steep) {
          plot(x1 - 1, y1, colour, mode);
          plot(x1 + 1, y1, colour, mode);
        } else {
          plot(x1, y1 - 1, colour, mode);
          plot(x1, y1 + 1, colour, mode);
        }
      }
    }
    ++n;
    // Tested after plotting, so the last point is included and a line of zero length still sets
    // its one pixel.
    if (x1 == x2 && y1 == y2) break;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x1 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y1 += sy;
    }
  }
}

// The stored pattern counts only for USERBIT_LINE; the fixed styles take theirs from the table,
// whatever was passed to setlinestyle.
unsigned current_pattern() {
  const auto& s = scr();
  if (s.line_style == USERBIT_LINE) return s.pattern & 0xFFFF;
  if (s.line_style >= 0 && s.line_style < 4) return style_pattern_[s.line_style];
  return 0xFFFF;
}

void styled_line(int x1, int y1, int x2, int y2, int mode) {
  draw_line(x1, y1, x2, y2, scr().colour, mode, current_pattern(), scr().thickness);
}

// Rectangle outline with each pixel drawn once, so that XOR drawing leaves no gaps at the
// corners.
void outline(int l, int t, int r, int b, int mode) {
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  styled_line(l, t, r, t, mode);
  // With a single row the bottom edge would repeat the top one, and in XOR mode erase it.
  if (b == t) return;
  styled_line(l, b, r, b, mode);
  // Two rows leave nothing between the corners; the vertical edges would run backwards from t + 1
  // to t and draw the corners again.
  if (b - t < 2) return;
  styled_line(l, t + 1, l, b - 1, mode);
  if (r != l) styled_line(r, t + 1, r, b - 1, mode);
}

// Midpoint circle of radius r around cx, cy; each pixel set once.
void draw_circle(int cx, int cy, int r, int colour) {
  // A thick circle of radius 0 asks for an inner ring of radius -1, which draws nothing.
  if (r < 0) return;
  if (r == 0) {
    plot(cx, cy, colour, COPY_PUT);
    return;
  }
  // Walks one octant from the x axis to the diagonal and mirrors it eight ways. For radius 3 the
  // steps are 3,0 then 3,1 then 2,2, with err going -2, 1, 2.
  int x = r, y = 0, err = 1 - r;
  while (x >= y) {
    const int pts[8][2] = {{x, y}, {y, x}, {-y, x}, {-x, y}, {-x, -y}, {-y, -x}, {y, -x}, {x, -y}};
    for (int i = 0; i < 8; ++i) {
      bool repeat = false;  // the same point from an earlier octant (on the axes, the diagonals)
      for (int j = 0; j < i && !repeat; ++j) repeat = pts[j][0] == pts[i][0] && pts[j][1] == pts[i][1];
      if (!repeat) plot(cx + pts[i][0], cy + pts[i][1], colour, COPY_PUT);
    }
    ++y;
    if (err < 0) {
      err += 2 * y + 1;
    } else {
      --x;
      err += 2 * (y - x) + 1;
    }
  }
}

}  // namespace

namespace platform::detail {
void plot_pixel(int x, int y, int colour) { plot(x, y, colour, COPY_PUT); }
// Mode, pattern and thickness are fixed here, so the caller's current line settings neither affect
// the result nor change.
void solid_line(int x1, int y1, int x2, int y2, int colour) { draw_line(x1, y1, x2, y2, colour, COPY_PUT, 0xFFFF, 1); }
void fill_rect(int left, int top, int right, int bottom, int colour) { fill(left, top, right, bottom, colour); }
}  // namespace platform::detail

namespace {

// Stored in front of the pixels, which follow row by row, one byte each. It is moved with memcpy
// because the caller's buffer need not be aligned for it.
struct image_header {
  std::uint16_t w, h;   // width and height in pixels
};

}  // namespace

void initgra() {
  // Comes first because missing fonts end the program, before any of the screen state is reset.
  platform::detail::require_fonts();
  auto& s = scr();
  std::memset(s.px, 0, sizeof s.px);
  s.colour = 15;
  s.bkcolour = 0;
  s.fill_style = SOLID_FILL;
  s.fill_colour = 15;
  s.line_style = SOLID_LINE;
  s.pattern = 0xFFFF;
  s.thickness = 1;
  s.wmode = COPY_PUT;
  s.cx = s.cy = 0;
  s.hjust = LEFT_TEXT;
  s.vjust = TOP_TEXT;
  s.font = DEFAULT_FONT;
  s.dir = HORIZ_DIR;
  s.size = 1;
  s.items.clear();
  window(1, 1, CELL_COLUMNS, CELL_ROWS);
  textcolor(7);
  textbackground(0);
}

void initfond() {
  initgra();
  setbkcolor(0);
  setcolor(14);
  setlinestyle(SOLID_LINE, 0xFFFF, NORM_WIDTH);
  settextjustify(LEFT_TEXT, BOTTOM_TEXT);
  settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
}

// Changes nothing: the buffer and the settings keep their last values.
void closegraph() {}

void setcolor(int colour) { scr().colour = colour & 15; }
int getcolor() { return scr().colour; }
void setbkcolor(int colour) { scr().bkcolour = colour & 15; }
int getbkcolor() { return scr().bkcolour; }

void setfillstyle(int style, int colour) {
  scr().fill_style = style == EMPTY_FILL ? EMPTY_FILL : SOLID_FILL;
  scr().fill_colour = colour & 15;
}

void setlinestyle(int style, unsigned pattern, int thickness) {
  auto& s = scr();
  // An unknown style falls back to solid, and below a thickness other than 3 becomes 1.
  s.line_style = (style >= SOLID_LINE && style <= USERBIT_LINE) ? style : SOLID_LINE;
  s.pattern = pattern & 0xFFFF;
  s.thickness = thickness == THICK_WIDTH ? THICK_WIDTH : NORM_WIDTH;
}

// Only XOR is taken over; OR_PUT, AND_PUT and NOT_PUT count as COPY_PUT here and work only as
// putimage operations.
void setwritemode(int mode) { scr().wmode = mode == XOR_PUT ? XOR_PUT : COPY_PUT; }
int getx() { return scr().cx; }
int gety() { return scr().cy; }

void cleardevice() {
  std::memset(scr().px, 0, sizeof scr().px);
  scr().items.clear();
  scr().cx = scr().cy = 0;
}

void putpixel(int x, int y, int colour) { plot(x, y, colour, COPY_PUT); }

int getpixel(int x, int y) { return on_screen(x, y) ? scr().px[y * SCREEN_W + x] : 0; }

void line(int x1, int y1, int x2, int y2) { styled_line(x1, y1, x2, y2, scr().wmode); }

void moveto(int x, int y) {
  scr().cx = x;
  scr().cy = y;
}

void lineto(int x, int y) {
  styled_line(scr().cx, scr().cy, x, y, scr().wmode);
  moveto(x, y);
}

void rectangle(int left, int top, int right, int bottom) { outline(left, top, right, bottom, scr().wmode); }

void bar(int left, int top, int right, int bottom) {
  const int c = scr().fill_style == EMPTY_FILL ? 0 : scr().fill_colour;
  fill(left, top, right, bottom, c);
  platform::detail::cover(left, top, right, bottom);
}

void bar3d(int left, int top, int right, int bottom, int depth, int topflag) {
  // bar and outline sort their own copies, but the depth lines below use right and top directly
  // and need them in order.
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  bar(left, top, right, bottom);
  outline(left, top, right, bottom, COPY_PUT);
  if (depth <= 0) return;
  // the right face, then the top face
  styled_line(right, top, right + depth, top - depth, COPY_PUT);
  styled_line(right + depth, top - depth, right + depth, bottom - depth, COPY_PUT);
  styled_line(right + depth, bottom - depth, right, bottom, COPY_PUT);
  if (topflag) {
    styled_line(left, top, left + depth, top - depth, COPY_PUT);
    styled_line(left + depth, top - depth, right + depth, top - depth, COPY_PUT);
  }
}

void circle(int x, int y, int radius) {
  const int c = scr().colour;
  draw_circle(x, y, radius, c);
  // Thickness 3 is made of three rings, at radius - 1, radius and radius + 1. The line style and
  // write mode play no part.
  if (scr().thickness > 1) {
    draw_circle(x, y, radius - 1, c);
    draw_circle(x, y, radius + 1, c);
  }
}

unsigned imagesize(int left, int top, int right, int bottom) {
  const unsigned w = static_cast<unsigned>(std::abs(right - left)) + 1;
  const unsigned h = static_cast<unsigned>(std::abs(bottom - top)) + 1;
  // The limits of 2560 by 1920 keep the product well within an unsigned, and 0 tells getimage to
  // refuse. A rectangle from 0,0 to 9,4 needs 4 + 10 * 5 = 54 bytes.
  if (w > SCREEN_W * 4u || h > SCREEN_H * 4u) return 0;  // larger than any screen rectangle
  return static_cast<unsigned>(sizeof(image_header)) + w * h;
}

void getimage(int left, int top, int right, int bottom, void* bitmap) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  if (!bitmap || imagesize(left, top, right, bottom) == 0) return;
  image_header hd{static_cast<std::uint16_t>(right - left + 1), static_cast<std::uint16_t>(bottom - top + 1)};
  auto* out = static_cast<std::uint8_t*>(bitmap);
  std::memcpy(out, &hd, sizeof hd);
  out += sizeof hd;
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) *out++ = static_cast<std::uint8_t>(getpixel(x, y));
}

void putimage(int left, int top, const void* bitmap, int op) {
  if (!bitmap) return;
  image_header hd;
  // The size comes from the image itself, so the buffer must have been filled by getimage.
  std::memcpy(&hd, bitmap, sizeof hd);
  const auto* in = static_cast<const std::uint8_t*>(bitmap) + sizeof hd;
  for (int y = 0; y < hd.h; ++y)
    for (int x = 0; x < hd.w; ++x) plot(left + x, top + y, in[y * hd.w + x], op);
  // The other operations combine with the pixels already there and leave the text items listed. An
  // empty image is excluded because a width of 0 would give cover a right edge of left - 1, which
  // it would swap into a two-column rectangle.
  if (op == COPY_PUT && hd.w > 0 && hd.h > 0)
    platform::detail::cover(left, top, left + hd.w - 1, top + hd.h - 1);
}
