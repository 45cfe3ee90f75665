// boite_select.h - the selection list: strings in side-by-side column boxes, a highlight
// moved with the cursor keys, the chosen index returned.
//
// Index
//   SELECT_ESC, SELECT_TAB   what boite_select returns when the user leaves without choosing
//   select_state             current index, first visible string, highlight place
//   select_move              one move of the highlight, scrolling the visible part
//   boite_select             shows the list and returns the chosen index
#pragma once

#include <string>
#include <vector>

// boite_select's result for Esc.
constexpr int SELECT_ESC = -1;
// boite_select's result for Tab.
constexpr int SELECT_TAB = -2;

// Where a selection list stands.
struct select_state {
  int current = 0;    // index of the current string
  int first = 0;      // index of the first visible string
  int highlight = 0;  // place of the highlight among the visible ones: current - first
};

// Moves the list by `step` strings (negative: back): the current index is clamped to
// 0 .. count - 1; going back past the first visible place makes the current string the first
// visible one, going forward past the last place (capacity - 1) makes it the last visible one.
void select_move(select_state& s, int step, int count, int capacity);

// Shows the numpil strings pil in num_boite column boxes of hauteur lines, longitude
// characters wide, the first at text column a, row b; the next ones longitude + 3 columns
// further right. Keys: Up/Down 1, Left/PgUp and Right/PgDn one box, Home/End the ends.
// Returns the index of the string chosen with Enter, SELECT_ESC (-1) for Esc, SELECT_TAB (-2)
// for Tab. An empty list returns SELECT_ESC for Enter as well. The boxes stay on the screen.
// Strings longer than longitude are shown cut to that width; with `marque_coupe` the last
// visible cell of a cut string is drawn in cut_colour on cut_background, so that it is not
// taken for a shorter one. The highlight starts on string `depart` (0 when outside the list).
int boite_select(int a, int b, int num_boite, int hauteur, int longitude,
                 const std::vector<std::string>& pil, int numpil, int depart = 0,
                 bool marque_coupe = false);

// Colours of the last visible cell of a cut string: blue on light grey.
constexpr int cut_colour = 1;
constexpr int cut_background = 7;
