// window.h - the pure parts of the SDL2 window backend, kept apart for testing.
//
// What this header holds:
//   - window_key_code: an SDL key press taken as a physical key, as the BIOS code
//   - window_text_codes: the characters of an SDL text input, as BIOS codes
//   - window_scale_for: the default whole scale factor for a display
//   - picture_rect, letterbox: where the 640 x 480 picture stands in a window of any size
//   - window_to_screen: a window position back to a screen pixel
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

// The BIOS code of an SDL key press taken as a physical key: function keys, Esc, Enter,
// Backspace, Tab, the arrows and the cursor block, the keypad (its decimal point whatever
// the layout prints on it), and Ctrl with a letter. 0 for the keys whose character comes
// through text input (letters, digits, punctuation, Space, following the user's layout), for
// modifiers alone and for unknown keys.
std::uint16_t window_key_code(int sdl_keycode, int sdl_scancode, unsigned sdl_mod, bool laptop);

// The BIOS codes of the characters of an SDL text input (UTF-8): a printable ASCII character
// gives the code of its key (US positions); with `laptop` a full stop gives the keypad's
// decimal point. A character beyond ASCII gives its code page 437 byte without scan code
// (0x00FF when it has none), which every field refuses.
std::vector<std::uint16_t> window_text_codes(std::string_view utf8, bool laptop);

// The largest whole factor by which 640 x 480 fits a display of w x h pixels (at least 1).
int window_scale_for(int display_w, int display_h);

// The place of the picture in a window, in the window's pixels.
struct picture_rect {
  int x = 0, y = 0, w = 0, h = 0;
};

// The 640 x 480 picture scaled to fit a window of w x h with its proportions kept, centred
// with bars on the two other sides.
picture_rect letterbox(int window_w, int window_h);

// The screen pixel under window position wx, wy when the picture stands at r, kept on the
// screen (a position on a bar gives the nearest edge pixel).
void window_to_screen(int wx, int wy, const picture_rect& r, int& x, int& y);

}  // namespace platform
