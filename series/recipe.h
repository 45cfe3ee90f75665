// recipe.h - a spectrum's history read as the recipe of a series: the treatment blocks in
// the order they were accepted, with the values they record.
//
// Index
//   recipe_kind     the treatments a recipe replays
//   recipe_step     one block: its kind, title, label / value lines and their numbers
//   recipe          the steps, and the edge the history records
//   history_blocks  an information file's text cut into its blocks (title, lines)
//   read_recipe     a history read and checked: every block replayed, passed over or refused
//
// Replayed: LIMITATION, DEGLITCH, SMOOTHING, EDGE POSITION, NORMALISATION, STRAIGHTEN,
// STREIGHTEN (the two-section baseline), BACKGROUND 1, BACKGROUND 2, SPLINE BACKGROUND (its
// first eight values, the parameters; the edge step and the knots follow from them),
// OPERATION, FOURIER T., INVERSE TF, FFT FILTER. Passed over (they do not change the
// spectrum): SAVE FILE, READ FILE, LECTURE, INTEGRATION. Refused, named before any work: the
// blocks of ornik's own fit (SHELL n: the series fits with tavro's parameter file), a
// transform with the Kaiser window (its shape parameter is not recorded), and any block this
// program does not know.
#pragma once

#include <string>
#include <vector>

enum class recipe_kind {
  limitation, deglitch, smoothing, edge, normalisation, straighten, baseline, background1,
  background2, spline_background, operation, fourier, inverse_tf, fft_filter
};

// One replayed block.
struct recipe_step {
  recipe_kind kind{};
  std::string title;                 // as recorded ("BACKGROUND 2")
  std::vector<std::string> lines;    // label / value lines as recorded
  std::vector<float> values;         // the value lines read as numbers (the window's name
                                     // of FOURIER T. is given as its number 0..3)
};

struct recipe {
  std::vector<recipe_step> steps;
  bool has_edge = false;             // an EDGE POSITION block was found
  float edge = 0;                    // the last one's value (eV)
};

// One block of an information file.
struct history_block {
  std::string title;
  std::vector<std::string> lines;
};
// The blocks of an information file's lines (line ends already taken off): a block starts at
// an empty line followed by a title this program knows, or by any line when the block before
// is not a reading block (whose information text may hold empty lines of its own).
std::vector<history_block> history_blocks(const std::vector<std::string>& lines);

// The recipe of the information file path: true, or false with the reason in why (the file
// cannot be read, a block cannot be replayed, a value is not a number, no treatment at all).
bool read_recipe(const std::string& path, recipe& r, std::string& why);
// The same from the file's lines (where_from names it in the messages).
bool read_recipe_lines(const std::vector<std::string>& lines, const std::string& where_from,
                       recipe& r, std::string& why);
