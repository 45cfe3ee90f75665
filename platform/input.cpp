// Keyboard, mouse and speaker functions over the backend in use; the state they share.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/detail.h"
#include "platform/fonts.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/picture.h"
#include "platform/sound.h"

namespace platform::detail {

namespace {
// Serves the keyboard, mouse and speaker calls through one replaceable backend, with an empty
// script standing in until another is installed. All key reading passes through bioskey, which
// deals with picture keys and window closing itself and hands the other codes to kbhit, getch and
// lecturetouche. The mouse functions work on one shared record; those that report state or presses
// poll the backend first, then read the record and clear what they reported. reset_state puts the
// screen, mouse, tone count and pending scan code back to their defaults.
std::unique_ptr<backend>& backend_slot_() {
  static std::unique_ptr<backend> b_;
  return b_;
}
std::function<bool()> close_handler_;  // what closing the window does; empty = end at once
bool closing_ = false;                 // the close handler runs
int beeps_ = 0;          // tones started since the last reset
int getch_pending_ = -1; // scan code that getch returns at its next call, -1 = none
}  // namespace

std::unique_ptr<backend> make_empty_script();  // script.cpp
bool picture_key(std::uint16_t code);          // picture.cpp: the key is F12 for the picture handler
void run_picture_handler();                    // picture.cpp

backend& current_backend() {
  auto& b = backend_slot_();
  if (!b) b = make_empty_script();
  return *b;
}

// The previous backend is destroyed here, so a reference obtained from current_backend must not be
// kept across this call. Installing null makes the next current_backend call create the empty
// script again.
void install_backend(std::unique_ptr<backend> b) { backend_slot_() = std::move(b); }

void window_closed() {
  // The handler may read keys itself, and a second close arriving through bioskey would otherwise
  // start it again inside itself.
  if (closing_) return;
  if (!close_handler_) end_program(0, "");
  struct running {  // closing_ for the handler's time, also when the run ends inside it
    running() { closing_ = true; }
    ~running() { closing_ = false; }
  } guard;
  // The handler may draw over the screen and change the pointer's visibility. When it returns
  // false the run goes on, and both are put back as they were.
  const auto kept = save_screen();
  const int shown = mouse().shown;
  if (close_handler_()) end_program(0, "");
  restore_screen(*kept);
  mouse().shown = shown;
}

int& beeps() { return beeps_; }
int& getch_pending_ref() { return getch_pending_; }

mouse_data& mouse() {
  static mouse_data m_;
  return m_;
}

void mouse_data::move_to(int nx, int ny) {
  // Clamps to the current limits and relies on xmin not exceeding xmax, which mouse_xlimits
  // ensures by swapping.
  x = nx < xmin ? xmin : nx > xmax ? xmax : nx;
  y = ny < ymin ? ymin : ny > ymax ? ymax : ny;
}

// The backend and the close handler are not reset. The shared objects are assigned in place, so
// references to them stay valid.
void reset_state() {
  auto& s = scr();
  s = screen_state{};
  mouse() = mouse_data{};
  beeps_ = 0;
  getch_pending_ = -1;
}

void require_fonts() {
  std::string error;
  if (!load_fonts(error)) end_program(1, "ornik: " + error);
}

}  // namespace platform::detail

void platform::set_close_handler(std::function<bool()> handler) { detail::close_handler_ = std::move(handler); }

using platform::detail::current_backend;

// ---- keyboard

namespace {

// Characters of the main keys by scan code: unshifted, then shifted (US layout).
struct key_chars {
  unsigned char scan;
  char plain, shifted;
};
constexpr key_chars main_keys_[] = {
    {0x29, '`', '~'},  {0x02, '1', '!'},  {0x03, '2', '@'},  {0x04, '3', '#'},  {0x05, '4', '$'},
    {0x06, '5', '%'},  {0x07, '6', '^'},  {0x08, '7', '&'},  {0x09, '8', '*'},  {0x0A, '9', '('},
    {0x0B, '0', ')'},  {0x0C, '-', '_'},  {0x0D, '=', '+'},  {0x10, 'q', 'Q'},  {0x11, 'w', 'W'},
    {0x12, 'e', 'E'},  {0x13, 'r', 'R'},  {0x14, 't', 'T'},  {0x15, 'y', 'Y'},  {0x16, 'u', 'U'},
    {0x17, 'i', 'I'},  {0x18, 'o', 'O'},  {0x19, 'p', 'P'},  {0x1A, '[', '{'},  {0x1B, ']', '}'},
    {0x1E, 'a', 'A'},  {0x1F, 's', 'S'},  {0x20, 'd', 'D'},  {0x21, 'f', 'F'},  {0x22, 'g', 'G'},
    {0x23, 'h', 'H'},  {0x24, 'j', 'J'},  {0x25, 'k', 'K'},  {0x26, 'l', 'L'},  {0x27, ';', ':'},
    {0x28, '\'', '"'}, {0x2B, '\\', '|'}, {0x2C, 'z', 'Z'},  {0x2D, 'x', 'X'},  {0x2E, 'c', 'C'},
    {0x2F, 'v', 'V'},  {0x30, 'b', 'B'},  {0x31, 'n', 'N'},  {0x32, 'm', 'M'},  {0x33, ',', '<'},
    {0x34, '.', '>'},  {0x35, '/', '?'},  {0x39, ' ', ' '}};

struct named_key {
  const char* name;
  std::uint16_t code;
};
constexpr named_key named_keys_[] = {
    {"F1", keys::F1},       {"F2", keys::F2},       {"F3", keys::F3},     {"F4", keys::F4},
    {"F5", keys::F5},       {"F6", keys::F6},       {"F7", keys::F7},     {"F8", keys::F8},
    {"F9", keys::F9},       {"F10", keys::F10},     {"S-F1", keys::S_F1}, {"S-F2", keys::S_F2},
    {"S-F3", keys::S_F3},   {"S-F4", keys::S_F4},   {"S-F5", keys::S_F5}, {"S-F6", keys::S_F6},
    {"S-F7", keys::S_F7},   {"S-F8", keys::S_F8},   {"S-F9", keys::S_F9}, {"S-F10", keys::S_F10},
    {"Esc", keys::ESC},     {"Enter", keys::ENTER}, {"Tab", keys::TAB},   {"Backspace", keys::BACKSPACE},
    {"Up", keys::UP},       {"Down", keys::DOWN},   {"Left", keys::LEFT}, {"Right", keys::RIGHT},
    {"PgUp", keys::PGUP},   {"PgDn", keys::PGDN},   {"Home", keys::HOME}, {"End", keys::END},
    {"KP.", keys::KP_DECIMAL}, {"Space", keys::SPACE}, {"F11", keys::F11}, {"F12", keys::F12}};

}  // namespace

std::uint16_t key_code_for_char(char c) {
  for (const auto& k : main_keys_) {
    // The scan code goes in the high byte and the character in the low one: 'a' gives 0x1E61 and
    // 'A' gives 0x1E41.
    if (k.plain == c || k.shifted == c) return static_cast<std::uint16_t>(k.scan << 8 | static_cast<unsigned char>(c));
  }
  return 0;
}

std::uint16_t key_code_for_name(std::string_view name) {
  // A single character is looked up as a key of the main block; the table names have at least two
  // characters and must match exactly, case included.
  if (name.size() == 1) return key_code_for_char(name[0]);
  for (const auto& k : named_keys_)
    if (name == k.name) return k.code;
  return 0;
}

// Command 0 waits for a key and removes it, 1 looks without removing it, and any other returns 0.
// After handling a picture key or a close the loop starts over, so callers do not see those codes.
int bioskey(int cmd) {
  // F12 is taken here, wherever the program reads keys, for a picture of the screen.
  for (;;) {
    std::uint16_t code = 0;
    if (cmd == 0) {
      code = current_backend().wait_key();
      if (!platform::detail::picture_key(code) && code != keys::CLOSE) return code;
    } else if (cmd == 1) {
      code = current_backend().peek_key();
      if (!platform::detail::picture_key(code) && code != keys::CLOSE) return code;
      // Peeking left the key in place; without removing it the next turn of the loop would find it
      // again.
      current_backend().wait_key();
    } else {
      return 0;
    }
    // closing the window is taken here too, wherever the program reads keys
    if (code == keys::CLOSE)
      platform::detail::window_closed();
    else
      platform::detail::run_picture_handler();
  }
}

// The key stays queued for the next read, but the call can still run the picture or close handler
// on the way.
int kbhit() { return bioskey(1) != 0 ? 1 : 0; }

int getch() {
  auto& pending = platform::detail::getch_pending_ref();
  // A key without a character takes two calls: the first returns 0 and stores the scan code, the
  // second returns it here without reading a new key.
  if (pending >= 0) {
    const int scan = pending;
    pending = -1;
    return scan;
  }
  const int code = bioskey(0);
  if ((code & 0xFF) == 0) {
    pending = (code >> 8) & 0xFF;
    return 0;
  }
  return code & 0xFF;
}

// Waits until one of its keys comes and discards the others. F1 to F10 give 1 to 10, the shifted
// ones 11 to 20, and Esc gives 10 like F10.
int lecturetouche() {
  for (;;) {
    const int code = bioskey(0);
    if (code == keys::ESC) return 10;
    // Relies on consecutive function keys being 0x100 apart: F3 lies 0x200 above F1, so 2 + 1 = 3.
    // The low-byte test rejects character keys whose codes fall inside the range.
    if (code >= keys::F1 && code <= keys::F10 && (code & 0xFF) == 0) return ((code - keys::F1) >> 8) + 1;
    if (code >= keys::S_F1 && code <= keys::S_F10 && (code & 0xFF) == 0) return ((code - keys::S_F1) >> 8) + 11;
  }
}

// ---- mouse

int mouse_reset() {
  auto& m = platform::detail::mouse();
  m.xmin = 0;
  m.xmax = SCREEN_W - 1;
  m.ymin = 0;
  m.ymax = SCREEN_H - 1;
  m.presses[0] = m.presses[1] = 0;
  m.held_unread = 0;
  m.position_news = false;
  m.shown = -1;
  // Must follow the new limits, since move_to clamps to them; the pointer lands at 320,240.
  m.move_to(SCREEN_W / 2, SCREEN_H / 2);
  return 2;
}

// The counter stops at 0, so hides add up while extra shows do not: after two hides from 0 it
// takes two shows to get back.
void mouse_show() {
  auto& m = platform::detail::mouse();
  if (m.shown < 0) ++m.shown;
}

void mouse_hide() { --platform::detail::mouse().shown; }

int mouse_state(int& x, int& y) {
  current_backend().mouse_poll(platform::detail::mouse_query::state);
  auto& m = platform::detail::mouse();
  x = m.x;
  y = m.y;
  // Buttons noted in held_unread are reported once together with those held now, then cleared.
  const int held = m.held | m.held_unread;
  m.held_unread = 0;
  m.position_news = false;
  return held;
}

int mouse_presses(int button) {
  // Any value other than MOUSE_RIGHT counts as the left button. Reading the count sets it back to
  // zero.
  const int b = button == MOUSE_RIGHT ? 1 : 0;
  current_backend().mouse_poll(b ? platform::detail::mouse_query::presses_right
                                 : platform::detail::mouse_query::presses_left);
  auto& m = platform::detail::mouse();
  const int n = m.presses[b];
  m.presses[b] = 0;
  return n;
}

void mouse_xlimits(int xmin, int xmax) {
  auto& m = platform::detail::mouse();
  // Swapping comes before clamping, so 700 and -5 become 0 and 639. The final move_to pulls the
  // pointer inside the new range at once.
  if (xmin > xmax) std::swap(xmin, xmax);
  m.xmin = xmin < 0 ? 0 : xmin > SCREEN_W - 1 ? SCREEN_W - 1 : xmin;
  m.xmax = xmax < 0 ? 0 : xmax > SCREEN_W - 1 ? SCREEN_W - 1 : xmax;
  m.move_to(m.x, m.y);
}

void mouse_ylimits(int ymin, int ymax) {
  auto& m = platform::detail::mouse();
  if (ymin > ymax) std::swap(ymin, ymax);
  m.ymin = ymin < 0 ? 0 : ymin > SCREEN_H - 1 ? SCREEN_H - 1 : ymin;
  m.ymax = ymax < 0 ? 0 : ymax > SCREEN_H - 1 ? SCREEN_H - 1 : ymax;
  m.move_to(m.x, m.y);
}

// ---- speaker

void sound(int hertz) {
  ++platform::detail::beeps();
  current_backend().tone(hertz);
}

void nosound() { current_backend().silence(); }

void delay(int ms) {
  // A zero or negative time returns without reaching the backend.
  if (ms > 0) current_backend().pause(ms);
}

void beep() {
  // The tone lasts until nosound, so the delay between the two calls sets its length: 440 Hz for
  // 35 ms.
  sound(440);
  delay(35);
  nosound();
}
