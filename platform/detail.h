// detail.h - state shared by the platform's own sources (not for the screens).
//
// What this header holds:
//   - screen_state, scr: the frame buffer, drawing settings and text items
//   - plot_pixel, solid_line, fill_rect: drawing for the text and console code
//   - cover, record_text: bookkeeping of the visible text items
//   - mouse_data, mouse: the pointer as the driver functions report it
//   - backend, current_backend, install_backend: the input, sound and display side
//   - reset_state: everything back to power-on
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics.h"

namespace platform::detail {

// A text item as drawn, with its extent for the covering test.
struct item_rec {
  int x, y, w, h;          // top-left corner and extent in pixels
  int colour;
  std::string text;        // code page 437 bytes
  bool console;            // written by console output (may be extended by the next write)
};

// The screen and every drawing setting.
struct screen_state {
  std::uint8_t px[SCREEN_W * SCREEN_H];   // colour indexes, row by row
  int colour = 15, bkcolour = 0;
  int fill_style = SOLID_FILL, fill_colour = 15;
  int line_style = SOLID_LINE, thickness = 1;
  unsigned pattern = 0xFFFF;
  int wmode = COPY_PUT;
  int cx = 0, cy = 0;                     // pen
  int hjust = LEFT_TEXT, vjust = TOP_TEXT;
  int font = DEFAULT_FONT, dir = HORIZ_DIR, size = 1;
  // console window (0-based cells, bounds included), cursor (0-based, within the window)
  int win_l = 0, win_t = 0, win_r = 79, win_b = 29;
  int cur_x = 0, cur_y = 0;
  int text_fg = 7, text_bg = 0;
  std::vector<item_rec> items;            // in drawing order
};

// The one screen.
screen_state& scr();

// Sets one pixel (clipped), overwriting.
void plot_pixel(int x, int y, int colour);
// A solid thin line in copy mode (clipped), both ends included.
void solid_line(int x1, int y1, int x2, int y2, int colour);
// Fills a rectangle (inclusive corners, any order, clipped) without touching the text items.
void fill_rect(int left, int top, int right, int bottom, int colour);

// A fill of the rectangle (inclusive, already clipped or not): every text item it touches
// stops being visible.
void cover(int left, int top, int right, int bottom);
// Records a drawn text item; items of blanks only are not recorded, trailing blanks dropped.
void record_text(int x, int y, int w, int h, int colour, const std::string& text, bool console);

// The pointer as the driver functions see it.
struct mouse_data {
  int x = 320, y = 240;
  int xmin = 0, xmax = SCREEN_W - 1, ymin = 0, ymax = SCREEN_H - 1;
  int presses[2] = {0, 0};
  int held = 0;                 // MOUSE_*_HELD bits
  int shown = -1;               // 0 = pointer visible; each hide subtracts one
  // for the script backend: changes not yet read by the program
  bool position_news = false;
  int held_unread = 0;          // buttons clicked, reported held by the next mouse_state
  // moves the pointer, kept within the limits
  void move_to(int nx, int ny);
};

// The one pointer.
mouse_data& mouse();

// What a mouse query is about to read.
enum class mouse_query { state, presses_left, presses_right };

// The input, sound and display side of a run.
class backend {
 public:
  virtual ~backend() = default;
  // Waits for a key and returns its code.
  virtual std::uint16_t wait_key() = 0;
  // The code of the waiting key without taking it, 0 when none.
  virtual std::uint16_t peek_key() = 0;
  // Called before a mouse query reads `mouse()`.
  virtual void mouse_poll(mouse_query q) = 0;
  // Starts a tone.
  virtual void tone(int hertz) = 0;
  // Stops the tone.
  virtual void silence() = 0;
  // Waits ms milliseconds.
  virtual void pause(int ms) = 0;
  // The orderly end of the run (the program ends normally).
  virtual void finish() = 0;
};

// The backend in use (a script without lines until one is installed).
backend& current_backend();
// Puts a backend in place of the current one.
void install_backend(std::unique_ptr<backend> b);
// Screen, settings, items, console, mouse, keyboard leftovers and beep count to power-on.
void reset_state();
// Tones started (the beep count).
int& beeps();
// The scan code getch returns at its next call, -1 for none.
int& getch_pending_ref();

// True while the program's exit handlers run (the backend's finish at the end of a run).
bool& finishing_at_exit();

// The window was closed: runs the close handler (set_close_handler) over the kept screen.
void window_closed();

// Writes a message naming the missing font's package and ends with status 1 when the fonts
// cannot be loaded.
void require_fonts();

// How write_png compresses: zlib's fastest level, which keeps a screen of flat colours
// nearly as small as the default level does in half the time (the snapshot benchmark
// compares the two).
struct png_settings {
  int level = 1;     // zlib level, -1 its default (6)
  int strategy = 0;  // zlib strategy: 0 the default, 3 run lengths only
};
extern png_settings png_writing;

}  // namespace platform::detail
