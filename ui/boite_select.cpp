// boite_select.cpp - the selection list over column boxes of the dialog box.
#include "ui/boite_select.h"

#include <algorithm>
#include <memory>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "ui/boite.h"

namespace {

// Colour of the current string.
constexpr int current_colour = LIGHTRED;
// Colour of the other strings (the box's default text colour).
constexpr int plain_colour = YELLOW;

// The column boxes of one list and the strings they show.
struct columns {
  int a, b, num_boite, hauteur, longitude;
  const std::vector<std::string>& pil;
  int numpil;
  bool marque_coupe;
  std::vector<std::unique_ptr<boite>> boxes;

  // True when the string at visible place `place` is cut and its last cell is marked.
  bool cut_at(int first, int place) const {
    const int k = first + place;
    return marque_coupe && k >= 0 && k < numpil && static_cast<int>(pil[k].size()) > longitude;
  }

  // Text of visible place `place` when the list starts at `first`; "" past the end. A marked
  // cut string leaves its last cell to mark_cut.
  std::string text_at(int first, int place) const {
    const int k = first + place;
    if (k < 0 || k >= numpil) return std::string();
    return pil[k].substr(0, cut_at(first, place) ? longitude - 1 : longitude);
  }

  // The last visible cell of the cut string at visible place `place`: its character in
  // cut_colour on a cell of cut_background.
  void mark_cut(int first, int place) const {
    if (!cut_at(first, place)) return;
    const int i = place / hauteur, j = place % hauteur;
    if (i < 0 || i >= static_cast<int>(boxes.size())) return;
    const boite& box = *boxes[i];
    const int x = CELL_W * (box.win.xi + 2 + longitude - 1), base = CELL_H * (box.win.yi + j + 1);
    setfillstyle(SOLID_FILL, cut_background);
    bar(x, base - 8, x + CELL_W - 1, base + 1);
    settextjustify(LEFT_TEXT, BOTTOM_TEXT);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    setcolor(cut_colour);
    outtextxy(x, base, pil[first + place].substr(longitude - 1, 1));
  }

  // Every box drawn again for a list starting at `first`.
  void draw_all(int first) {
    boxes.clear();
    for (int i = 0; i < num_boite; ++i) {
      auto box = std::make_unique<boite>(a + (longitude + 3) * i, b, hauteur);
      for (int j = 0; j < hauteur; ++j) {
        std::string t = text_at(first, hauteur * i + j);
        if (j == 0 && static_cast<int>(t.size()) < longitude) t.resize(longitude, ' ');
        box->ligne(j, t);
      }
      +*box;
      boxes.push_back(std::move(box));
    }
    for (int place = 0; place < num_boite * hauteur; ++place) mark_cut(first, place);
  }

  // Visible place `place` drawn again in `colour`, over a cleared line.
  void draw_line(int first, int place, int colour) {
    const int i = place / hauteur, j = place % hauteur;
    if (i < 0 || i >= static_cast<int>(boxes.size())) return;
    boite& box = *boxes[i];
    const int x = CELL_W * (box.win.xi + 2);
    const int base = CELL_H * (box.win.yi + j + 1);
    setfillstyle(SOLID_FILL, box.win.colorboite);
    bar(x, base - 10, x + CELL_W * longitude - 1, base + 1);
    box.colori[j] = colour;
    box.que[j] = text_at(first, place);
    box.p_ligne(j);
    mark_cut(first, place);
  }
};

}  // namespace

void select_move(select_state& s, int step, int count, int capacity) {
  if (count <= 0 || capacity <= 0) return;
  s.current = std::clamp(s.current + step, 0, count - 1);
  if (step < 0) {
    if (s.highlight + step > 0) {
      s.highlight += step;
    } else {
      s.highlight = 0;
      s.first = s.current;
    }
  } else if (step > 0) {
    if (s.highlight + step < capacity) {
      s.highlight += step;
    } else {
      s.highlight = capacity - 1;
      s.first = s.current - (capacity - 1);
    }
  }
}

int boite_select(int a, int b, int num_boite, int hauteur, int longitude,
                 const std::vector<std::string>& pil, int numpil, int depart,
                 bool marque_coupe) {
  numpil = std::clamp(numpil, 0, static_cast<int>(pil.size()));
  num_boite = std::max(1, num_boite);
  hauteur = std::max(1, hauteur);
  longitude = std::max(1, longitude);
  const int capacity = std::min(numpil, num_boite * hauteur);

  columns cols{a, b, num_boite, hauteur, longitude, pil, numpil, marque_coupe, {}};
  select_state s;
  if (depart > 0 && depart < numpil) select_move(s, depart, numpil, capacity);
  cols.draw_all(s.first);
  if (numpil > 0) cols.draw_line(s.first, s.highlight, current_colour);

  for (;;) {
    const int key = bioskey(0);
    int step = 0;
    switch (key) {
      case keys::ESC: return SELECT_ESC;
      case keys::TAB: return SELECT_TAB;
      case keys::ENTER: return numpil > 0 ? s.current : SELECT_ESC;
      case keys::UP: step = -1; break;
      case keys::DOWN: step = 1; break;
      case keys::LEFT:
      case keys::PGUP: step = -hauteur; break;
      case keys::RIGHT:
      case keys::PGDN: step = hauteur; break;
      case keys::HOME: step = -s.current; break;
      case keys::END: step = numpil - 1 - s.current; break;
      default: continue;
    }
    if (numpil == 0 || step == 0) continue;
    const select_state before = s;
    select_move(s, step, numpil, capacity);
    if (s.first != before.first) {
      cols.draw_all(s.first);
      cols.draw_line(s.first, s.highlight, current_colour);
    } else if (s.highlight != before.highlight) {
      cols.draw_line(s.first, before.highlight, plain_colour);
      cols.draw_line(s.first, s.highlight, current_colour);
    }
  }
}
