// fit_screen.h - script lines and listing look-ups for the tests that drive the fit screen
// through ornik's menus (with ornik_run.h).
//
// Index
//   read_treatment       file menu: a treatment file of a type read from a directory
//   read_phase_amplitude file menu: a phase and an amplitude file read as special files
//   leave_fit            from the fit screen to the end of the program
//   values, flags        the value box (F8) and the flag box (shifted F3) of the selected shell
//   shown, shown_value, shown_shell, shown_flags   what the value and flag boxes show
//   at                   the text at one pixel of a listing
//   column_of, pick      a mouse pick of an abscissa on the fit plot
//   shell_value          a value of a "SHELL n" block of a saved fit's information file
#pragma once

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/ornik_run.h"

namespace ornik_test {

// From the file menu: "2: Treatment", the file type of the reading menu (4: K EXK, 9: inverse
// transform k^2, ...), the directory and the name without extension. Back in the file menu.
inline std::string read_treatment(const std::string& dir, int type, const std::string& name) {
  return "line 2\nline " + std::to_string(type) + "\nline " + dir + "\nline " + name + "\n";
}
// From the file menu: "4: Special", phase NAME.pha then amplitude NAME.amp from dir.
inline std::string read_phase_amplitude(const std::string& dir, const std::string& pha,
                                        const std::string& amp) {
  return "line 4\nline 1\nline " + dir + "\nline " + pha + "\n"
         "line 4\nline 2\nline " + dir + "\nline " + amp + "\n";
}
// From the fit screen to the end of the program.
inline const std::string leave_fit = "key F10\nline 0\nline 0\nline y\n";

// The value box of the selected shell edited with F8: N, d, s2, L, Eo, Ph, Am.
inline std::string values(const std::string& n, const std::string& d, const std::string& s2,
                          const std::string& l, const std::string& e0, int ph = 1, int am = 1) {
  return "key F8\nline " + n + "\nline " + d + "\nline " + s2 + "\nline " + l + "\nline " + e0 +
         "\nline " + std::to_string(ph) + "\nline " + std::to_string(am) + "\n";
}
// The flag box of the selected shell edited with shifted F3.
inline std::string flags(const std::string& f) {
  std::string s = "key S-F3\n";
  for (char c : f) s += std::string("line ") + c + "\n";
  return s;
}

// Rows of the value and flag lines N, d, s2, L, Eo, Ph, Am in the listings.
inline int row_y(int line) { return 48 + 32 * line; }
// The text shown on value line `line` (0 N ... 6 Am) of shell s; flag line when flag is set.
inline std::string shown(const ornik_run& r, const std::string& screen, int s, int line,
                         bool flag = false) {
  const int x0 = flag ? 8 * (17 + 15 * s) : 8 * (7 + 15 * s);
  const int x1 = flag ? x0 + 8 : 8 * (14 + 15 * s);
  for (const shown_text& t : r.texts(screen))
    if (t.y == row_y(line) && t.x >= x0 && t.x < x1) return t.text;
  return "?";
}
inline float shown_value(const ornik_run& r, const std::string& screen, int s, int line) {
  return std::strtof(shown(r, screen, s, line).c_str(), nullptr);
}
// The seven value lines of shell s as shown.
inline std::vector<std::string> shown_shell(const ornik_run& r, const std::string& screen,
                                            int s) {
  std::vector<std::string> v;
  for (int line = 0; line < 7; line++) v.push_back(shown(r, screen, s, line));
  return v;
}
// The five flags of shell s as shown.
inline std::string shown_flags(const ornik_run& r, const std::string& screen, int s) {
  std::string f;
  for (int line = 0; line < 5; line++) f += shown(r, screen, s, line, true);
  return f;
}
// The text of the screen at pixel (x, y).
inline std::string at(const ornik_run& r, const std::string& screen, int x, int y) {
  for (const shown_text& t : r.texts(screen))
    if (t.x == x && t.y == y) return t.text;
  return "?";
}

// The pixel column of abscissa k in the fit plot over a spectrum from k0 to k1 (cells 1 to
// 49 across, the whole range shown).
inline int column_of(float k, float k0, float k1) {
  return static_cast<int>(std::lround(8 + (k - k0) * 384.0 / (k1 - k0)));
}
inline std::string pick(float k, float k0, float k1) {
  return "click left " + std::to_string(column_of(k, k0, k1)) + " 400\n";
}

// A value of the block "SHELL n" of an information file: the line after the label; NaN
// when the block or the label is missing.
inline float shell_value(const std::string& inf, const std::string& label, int n = 1) {
  const std::size_t p = inf.find("SHELL " + std::to_string(n) + "\r\n");
  if (p == std::string::npos) return NAN;
  const std::size_t q = inf.find(label + "\r\n", p);
  if (q == std::string::npos) return NAN;
  return std::strtof(inf.c_str() + q + label.size() + 2, nullptr);
}

}  // namespace ornik_test
