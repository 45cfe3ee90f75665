// picture.h - pictures of any screen: F12, wherever the program reads keys.
//
// What this header holds:
//   - set_picture_handler: what F12 does (the key itself never reaches the program)
//   - name_screen, screen_name: the label of the screen now shown, for picture names
//   - saved_screen, save_screen, restore_screen: the whole screen kept and put back, so that
//     a notice drawn over it leaves no trace
//   - write_numbered_png: the screen as BASE_N.png, N the first number not yet taken
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

// Sets what an F12 press does: bioskey (and so getch, kbhit and lecturetouche) takes the
// key, calls handler and goes on reading as if the key had not been pressed. While the
// handler runs, F12 is an ordinary key. An empty handler (the default) lets F12 through.
void set_picture_handler(std::function<void()> handler);

// Names the screen now shown ("main_menu", "limits_selection"): lower case, every run of
// characters other than letters and digits made one "_".
void name_screen(std::string_view label);
// The label last given ("screen" before any).
const std::string& screen_name();

// The screen as it stands: pixels, drawing settings, console window and cursor, and the
// text items that `screen` lists.
struct saved_screen;
// Keeps the screen.
std::shared_ptr<const saved_screen> save_screen();
// Puts a kept screen back exactly as it was.
void restore_screen(const saved_screen& s);

// Writes the screen as the PNG file base + "_" + N + ".png" for the smallest N from 1 whose
// file does not exist (the file is created exclusively, so no earlier picture is ever
// replaced). Returns its path, or "" when it cannot be written (errno tells why).
std::string write_numbered_png(const std::string& base);

}  // namespace platform
