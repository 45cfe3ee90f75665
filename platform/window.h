// window.h - the pure parts of the SDL2 window backend, kept apart for testing.
//
// What this header holds:
//   - window_key_code: an SDL key press as the BIOS code the screens read
//   - window_scale_for: the default whole scale factor for a display
//   - window_to_screen: a window position back to a screen pixel
#pragma once

#include <cstdint>

namespace platform {

// The BIOS code of an SDL key press (SDL keycode, scancode and modifier bits); 0 for keys
// that give none (modifiers alone, unknown keys). With `laptop` the main keyboard's full stop
// gives the keypad's decimal point.
std::uint16_t window_key_code(int sdl_keycode, int sdl_scancode, unsigned sdl_mod, bool laptop);

// The largest whole factor by which 640 x 480 fits a display of w x h pixels (at least 1).
int window_scale_for(int display_w, int display_h);

// The screen pixel under window position wx, wy at the given scale, kept on the screen.
void window_to_screen(int wx, int wy, int scale, int& x, int& y);

}  // namespace platform
