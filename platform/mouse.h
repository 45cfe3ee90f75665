// mouse.h - the mouse driver functions the screens use, in pixels of the 640 x 480 screen.
//
// What this header holds:
//   - button numbers and masks
//   - mouse_reset, mouse_show, mouse_hide: driver reset and pointer display
//   - mouse_state: position and buttons held
//   - mouse_presses: presses of one button since the last call
//   - mouse_xlimits, mouse_ylimits: the rectangle the pointer stays in
#pragma once

// Button numbers for mouse_presses.
enum mouse_button : int { MOUSE_LEFT = 0, MOUSE_RIGHT = 1 };
// Masks of the buttons held, as mouse_state returns them.
enum mouse_button_mask : int { MOUSE_LEFT_HELD = 1, MOUSE_RIGHT_HELD = 2 };

// Resets the driver: pointer hidden, limits the whole screen, press counts cleared, pointer at
// the screen's centre. Returns the number of buttons (2).
int mouse_reset();
// Shows the pointer (undoes one mouse_hide; the pointer shows when the hides are undone).
void mouse_show();
// Hides the pointer.
void mouse_hide();
// Reads the pointer position in pixels and returns the buttons held (MOUSE_*_HELD bits).
int mouse_state(int& x, int& y);
// Number of presses of the button (MOUSE_LEFT or MOUSE_RIGHT) since the last call for it;
// clears the count.
int mouse_presses(int button);
// Keeps the pointer between columns xmin and xmax (bounds included; swapped when reversed).
void mouse_xlimits(int xmin, int xmax);
// Keeps the pointer between rows ymin and ymax.
void mouse_ylimits(int ymin, int ymax);
