// recipe.cpp - a history read as the recipe of a series.
#include "series/recipe.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/hostfs.h"
#include "fourier/tf.h"

namespace {

// A treatment block: its title, its kind, the number of label / value pairs it records.
struct known_block {
  // Compared whole and exactly with the history's title line, so its spelling must stay as the
  // histories have it. "STRAIGHTEN" and "STREIGHTEN" are two entries with different kinds and
  // counts.
  const char* title;
  recipe_kind kind;
  // A minimum: read_recipe_lines refuses a block with fewer pairs and leaves further lines
  // unconverted. For a transform it is replaced by 7.
  int pairs;
};
constexpr known_block treatments[] = {
    {"LIMITATION", recipe_kind::limitation, 2},
    {"DEGLITCH", recipe_kind::deglitch, 2},
    {"SMOOTHING", recipe_kind::smoothing, 4},
    {"EDGE POSITION", recipe_kind::edge, 1},
    {"NORMALISATION", recipe_kind::normalisation, 3},
    {"STRAIGHTEN", recipe_kind::straighten, 2},
    {"STREIGHTEN", recipe_kind::baseline, 4},
    {"BACKGROUND 1", recipe_kind::background1, 3},
    {"BACKGROUND 2", recipe_kind::background2, 6},
    {"SPLINE BACKGROUND", recipe_kind::spline_background, 8},
    {"OPERATION", recipe_kind::operation, 4},
    {"FOURIER T.", recipe_kind::fourier, 6},
    {"INVERSE TF", recipe_kind::inverse_tf, 4},
    {"FFT FILTER", recipe_kind::fft_filter, 2},
};
// Blocks that do not change the spectrum.
constexpr const char* passed_over[] = {"SAVE FILE", "INTEGRATION", "READ FILE", "LECTURE"};
// Blocks whose values are free text that may hold empty lines.
bool reading_block(const std::string& t) { return t == "READ FILE" || t == "LECTURE"; }

// The pointer leads into the constant table and stays valid; null means the title is not a
// treatment.
const known_block* treatment(const std::string& t) {
  for (const known_block& k : treatments)
    if (t == k.title) return &k;
  return nullptr;
}
bool is_passed_over(const std::string& t) {
  for (const char* p : passed_over)
    if (t == p) return true;
  return false;
}
bool is_fit_block(const std::string& t) {
  // "SHELL 1" and "SHELL 12" match; "SHELL " without a number and "SHELL A" do not.
  if (t.rfind("SHELL ", 0) != 0 || t.size() == 6) return false;
  for (std::size_t i = 6; i < t.size(); ++i)
    if (t[i] < '0' || t[i] > '9') return false;
  return true;
}
bool known_title(const std::string& t) {
  return treatment(t) || is_passed_over(t) || is_fit_block(t);
}

// A recorded value as the field that took it reads it: the whole text a number.
bool number(const std::string& text, float& v) {
  const char* s = text.c_str();
  char* end = nullptr;
  v = std::strtof(s, &end);
  // No digits were read. Blanks after the number are allowed, but other text is not, so "1.5 eV"
  // fails. Infinity, NAN and values too large for a float are refused by the isfinite test.
  if (end == s) return false;
  while (*end == ' ' || *end == '\t') ++end;
  return *end == '\0' && std::isfinite(v);
}

}  // namespace

std::vector<history_block> history_blocks(const std::vector<std::string>& lines) {
  std::vector<history_block> blocks;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    // An empty line followed by a filled one starts a block. Inside a reading block the filled
    // line must also be a known title, since free text has such pairs too: there, an empty line
    // and "some note" both stay in the block. blocks.empty() is tested before back() is used.
    const bool opens = l.empty() && i + 1 < lines.size() && !lines[i + 1].empty() &&
                       (known_title(lines[i + 1]) || blocks.empty() ||
                        !reading_block(blocks.back().title));
    if (opens) {
      blocks.push_back({lines[i + 1], {}});
      // Steps over the title, which would otherwise be stored again as the block's first line.
      ++i;
    } else if (!blocks.empty()) {
      // An empty line that opens nothing is kept for now, as it may be an empty value; those left
      // at the end of the block are trimmed below. Empty lines before the first block are dropped.
      blocks.back().lines.push_back(l);
    } else if (!l.empty()) {
      blocks.push_back({l, {}});  // a file that does not open with an empty line
    }
  }
  // Empty lines at the end of a block are the file's own ends, not values.
  for (history_block& b : blocks)
    while (!b.lines.empty() && b.lines.back().empty() && !reading_block(b.title)) b.lines.pop_back();
  return blocks;
}

bool read_recipe(const std::string& path, recipe& r, std::string& why) {
  std::vector<std::string> lines;
  if (!read_lines(path, lines)) {
    why = path + ": cannot be read";
    return false;
  }
  return read_recipe_lines(lines, path, r, why);
}

bool read_recipe_lines(const std::vector<std::string>& lines, const std::string& where_from,
                       recipe& r, std::string& why) {
  // Clears what an earlier call left. On false, r may hold the steps read before the faulty block,
  // so it must not be used.
  r = recipe{};
  int n = 0;
  for (const history_block& b : history_blocks(lines)) {
    // Counts passed-over blocks too, so the number in a message is the block's place in the
    // history.
    ++n;
    const std::string where = where_from + ", block " + std::to_string(n) + " \"" + b.title + "\"";
    if (is_passed_over(b.title)) continue;
    if (is_fit_block(b.title)) {
      why = where + ": ornik's fit is not replayed; give a tavro parameter file with --fit";
      return false;
    }
    const known_block* k = treatment(b.title);
    if (!k) {
      why = where + ": not a treatment this program can replay";
      return false;
    }
    recipe_step s;
    s.kind = k->kind;
    s.title = b.title;
    s.lines = b.lines;
    int pairs = k->pairs;
    if (k->kind == recipe_kind::fourier) {
      // Order, Window, LIMIT 1..4, then TAU for every window but Kaiser.
      if (b.lines.size() >= 4 && b.lines[3] == noms_fenetre[3]) {
        why = where + ": a transform with the Kaiser window does not record its shape "
                      "parameter and cannot be replayed";
        return false;
      }
      pairs = 7;
    }
    // A block of 3 pairs needs 6 lines; after this test the index 2p + 1 in the loop stays within
    // the block.
    if (static_cast<int>(b.lines.size()) < 2 * pairs) {
      why = where + ": holds " + std::to_string(b.lines.size() / 2) + " values, " +
            std::to_string(pairs) + " expected";
      return false;
    }
    for (int p = 0; p < pairs; ++p) {
      const std::string& text = b.lines[2 * p + 1];
      float v = 0;
      // The window is recorded as a name. It is stored as its index in noms_fenetre, so that
      // values holds numbers only; index 3 was refused above, which leaves 0 to 2.
      if (k->kind == recipe_kind::fourier && p == 1) {
        int w = -1;
        for (int i = 0; i < 4; ++i)
          if (text == noms_fenetre[i]) w = i;
        if (w < 0) {
          why = where + ": the window \"" + text + "\" is not one of the transform's";
          return false;
        }
        v = static_cast<float>(w);
      } else if (!number(text, v)) {
        why = where + ": \"" + b.lines[2 * p] + "\" is \"" + text + "\", not a number";
        return false;
      }
      s.values.push_back(v);
    }
    if (k->kind == recipe_kind::edge) {
      // With several edge blocks the last one gives r.edge, though each stays a step of its own.
      r.has_edge = true;
      r.edge = s.values[0];
    }
    r.steps.push_back(std::move(s));
  }
  // A history made up only of passed-over blocks ends here, as does an empty one.
  if (r.steps.empty()) {
    why = where_from + ": holds no treatment to replay";
    return false;
  }
  return true;
}
