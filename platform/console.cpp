// Console text on the graphics screen: a window of cells, a cursor, the 8 x 16 font.
#include "platform/console.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/detail.h"
#include "platform/fonts.h"

using platform::detail::scr;

namespace {

// Paints one cell with its background and the glyph of byte c.
void paint_cell(int col, int row, unsigned char c) {
  const auto& s = scr();
  const int x0 = col * CELL_W, y0 = row * CELL_H;
  platform::detail::fill_rect(x0, y0, x0 + CELL_W - 1, y0 + CELL_H - 1, s.text_bg);
  const auto& f = platform::fonts().console;
  const int g = f.glyph_of_char[c];
  for (int y = 0; y < CELL_H && y < f.height; ++y)
    for (int x = 0; x < CELL_W && x < f.width; ++x)
      if (f.pixel(g, x, y)) platform::detail::plot_pixel(x0 + x, y0 + y, s.text_fg);
}

// Scrolls the window up one row; the last row is painted in the background colour.
void scroll_window() {
  auto& s = scr();
  const int l = s.win_l * CELL_W, r = (s.win_r + 1) * CELL_W - 1;
  const int t = s.win_t * CELL_H, b = (s.win_b + 1) * CELL_H - 1;
  for (int y = t; y + CELL_H <= b; ++y)
    for (int x = l; x <= r; ++x) s.px[y * SCREEN_W + x] = s.px[(y + CELL_H) * SCREEN_W + x];
  platform::detail::fill_rect(l, b - CELL_H + 1, r, b, s.text_bg);
  platform::detail::cover(l, t, r, b);
}

// Writes a run of characters of one row of the window as one text item, joined to the item
// written just before it when it goes on where that one ended.
void write_run(int col, int row, const std::string& run) {
  if (run.empty()) return;
  auto& s = scr();
  const int x = col * CELL_W, y = row * CELL_H;
  const int w = static_cast<int>(run.size()) * CELL_W;
  platform::detail::cover(x, y, x + w - 1, y + CELL_H - 1);
  for (std::size_t i = 0; i < run.size(); ++i) paint_cell(col + static_cast<int>(i), row, static_cast<unsigned char>(run[i]));
  // blanks before the text move its start
  const std::size_t first = run.find_first_not_of(' ');
  if (first == std::string::npos) return;
  const int tx = x + static_cast<int>(first) * CELL_W;
  const std::string text = run.substr(first);
  if (!s.items.empty()) {
    auto& last = s.items.back();
    if (last.console && last.y == y && last.colour == s.text_fg &&
        last.x + static_cast<int>(last.text.size()) * CELL_W == x) {
      // the blanks between the two writes belong to the joined text
      last.text += run;
      const std::size_t end = last.text.find_last_not_of(' ');
      last.text.resize(end + 1);
      last.w = static_cast<int>(last.text.size()) * CELL_W;
      return;
    }
  }
  platform::detail::record_text(tx, y, static_cast<int>(text.size()) * CELL_W, CELL_H, s.text_fg, text, true);
}

// Writes bytes at the cursor with wrapping, line ends and scrolling.
int write_text(const char* text, std::size_t n) {
  platform::detail::require_fonts();
  auto& s = scr();
  const int width = s.win_r - s.win_l + 1, height = s.win_b - s.win_t + 1;
  std::string run;
  int run_col = 0, run_row = 0;
  auto flush = [&] {
    write_run(run_col, run_row, run);
    run.clear();
  };
  auto next_row = [&] {
    flush();
    s.cur_x = 0;
    if (++s.cur_y >= height) {
      scroll_window();
      s.cur_y = height - 1;
    }
  };
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\n') {
      next_row();
    } else if (c == '\r') {
      flush();
      s.cur_x = 0;
    } else if (c == '\a') {
      continue;
    } else {
      if (s.cur_x >= width) next_row();
      if (run.empty()) {
        run_col = s.win_l + s.cur_x;
        run_row = s.win_t + s.cur_y;
      }
      run.push_back(static_cast<char>(c));
      ++s.cur_x;
    }
  }
  flush();
  return static_cast<int>(n);
}

}  // namespace

void window(int left, int top, int right, int bottom) {
  if (left < 1 || top < 1 || right > CELL_COLUMNS || bottom > CELL_ROWS || left > right || top > bottom) return;
  auto& s = scr();
  s.win_l = left - 1;
  s.win_t = top - 1;
  s.win_r = right - 1;
  s.win_b = bottom - 1;
  s.cur_x = s.cur_y = 0;
}

void gotoxy(int x, int y) {
  auto& s = scr();
  if (x < 1 || y < 1 || x > s.win_r - s.win_l + 1 || y > s.win_b - s.win_t + 1) return;
  s.cur_x = x - 1;
  s.cur_y = y - 1;
}

int wherex() { return scr().cur_x + 1; }
int wherey() { return scr().cur_y + 1; }
void textcolor(int colour) { scr().text_fg = colour & 15; }
void textbackground(int colour) { scr().text_bg = colour & 15; }

int cprintf(const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  va_list again;
  va_copy(again, ap);
  const int n = std::vsnprintf(nullptr, 0, format, ap);
  va_end(ap);
  if (n <= 0) {
    va_end(again);
    return 0;
  }
  std::vector<char> buf(static_cast<std::size_t>(n) + 1);
  std::vsnprintf(buf.data(), buf.size(), format, again);
  va_end(again);
  return write_text(buf.data(), static_cast<std::size_t>(n));
}

int cputs(const char* text) { return text ? write_text(text, std::char_traits<char>::length(text)) : 0; }

int putch(int c) {
  const char ch = static_cast<char>(c);
  write_text(&ch, 1);
  return c;
}

void clreol() {
  auto& s = scr();
  const int n = s.win_r - s.win_l + 1 - s.cur_x;
  if (n <= 0) return;
  write_run(s.win_l + s.cur_x, s.win_t + s.cur_y, std::string(static_cast<std::size_t>(n), ' '));
}

void clrscr() {
  auto& s = scr();
  const int l = s.win_l * CELL_W, r = (s.win_r + 1) * CELL_W - 1;
  const int t = s.win_t * CELL_H, b = (s.win_b + 1) * CELL_H - 1;
  platform::detail::fill_rect(l, t, r, b, s.text_bg);
  platform::detail::cover(l, t, r, b);
  s.cur_x = s.cur_y = 0;
}
