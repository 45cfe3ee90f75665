// keyboard.h - the keyboard as 16-bit BIOS codes: scan code in the high byte, character in
// the low byte.
//
// What this header holds:
//   - named key codes
//   - bioskey, kbhit, getch: reading keys
//   - lecturetouche: waiting for a function key
//   - key_code_for_name: the code of a key name as the script format writes it
#pragma once

#include <cstdint>
#include <string_view>

// Codes of the keys the screens test for.
namespace keys {
constexpr std::uint16_t F1 = 0x3B00, F2 = 0x3C00, F3 = 0x3D00, F4 = 0x3E00, F5 = 0x3F00,
                        F6 = 0x4000, F7 = 0x4100, F8 = 0x4200, F9 = 0x4300, F10 = 0x4400;
constexpr std::uint16_t S_F1 = 0x5400, S_F2 = 0x5500, S_F3 = 0x5600, S_F4 = 0x5700,
                        S_F5 = 0x5800, S_F6 = 0x5900, S_F7 = 0x5A00, S_F8 = 0x5B00,
                        S_F9 = 0x5C00, S_F10 = 0x5D00;
// F11 and F12 as the enhanced keyboard's BIOS gives them; lecturetouche ignores them.
constexpr std::uint16_t F11 = 0x8500, F12 = 0x8600;
constexpr std::uint16_t ESC = 0x011B, ENTER = 0x1C0D, BACKSPACE = 0x0E08, TAB = 0x0F09;
constexpr std::uint16_t UP = 0x4800, DOWN = 0x5000, LEFT = 0x4B00, RIGHT = 0x4D00;
constexpr std::uint16_t PGUP = 0x4900, PGDN = 0x5100, HOME = 0x4700, END = 0x4F00;
constexpr std::uint16_t INSERT = 0x5200, DELETE = 0x5300;
constexpr std::uint16_t SPACE = 0x3920;
// The keypad's decimal point.
constexpr std::uint16_t KP_DECIMAL = 0x532E;
// The main keyboard's full stop.
constexpr std::uint16_t FULL_STOP = 0x342E;
// Not a key: the window's close button, in the key queue where it was pressed. bioskey
// takes it for the close handler (backend.h); the program never reads it.
constexpr std::uint16_t CLOSE = 0xFF00;
}  // namespace keys

// bioskey(0) waits for a key and returns its code; bioskey(1) returns the code of the next
// key without taking it, or 0 when none is waiting.
int bioskey(int cmd);
// 1 when a key is waiting, else 0.
int kbhit();
// Waits for a key and returns its character; a key without character returns 0 first and
// its scan code at the next call.
int getch();
// Waits until F1..F10 (returns 1..10), shifted F1..F10 (11..20) or Esc (10); other keys are
// ignored.
int lecturetouche();

// The codes lecturetouche returns, by key.
namespace touche {
constexpr int F1 = 1, F2 = 2, F3 = 3, F4 = 4, F5 = 5, F6 = 6, F7 = 7, F8 = 8, F9 = 9,
              F10 = 10;
constexpr int S_F1 = 11, S_F2 = 12, S_F3 = 13, S_F4 = 14, S_F5 = 15, S_F6 = 16, S_F7 = 17,
              S_F8 = 18, S_F9 = 19, S_F10 = 20;
}  // namespace touche

// The code of a key named as in a script's `key` line (F1, S-F3, Esc, KP., Space, "a", "."
// ...); 0 for an unknown name.
std::uint16_t key_code_for_name(std::string_view name);
// The code the key of printable character c sends (US layout); 0 when c is not printable
// ASCII. A full stop gives the main keyboard's full stop.
std::uint16_t key_code_for_char(char c);
