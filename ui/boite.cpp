// boite.cpp - the dialog box: sizing, drawing, field values, reading and the three editors.
#include "ui/boite.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/sound.h"

int resnum = 0;
std::string reschaine;
float resff = 0.0f;

namespace {

// Longest text a line holds: one less than the 80 columns of the screen.
constexpr std::size_t max_line_text = 79;
// Colour of typed values over the field fill.
constexpr int typed_colour = BLACK;

// Running counters of compteur, kept between calls: lines defined so far by kind.
int count_void_ = 0, count_int_ = 0, count_char_ = 0, count_float_ = 0;

int key_char(int key) { return key & 0xFF; }

bool is_digit_char(int c) { return c >= '0' && c <= '9'; }

// Colour of the first cell of a text longer than its field: more of it lies to the left.
constexpr int scrolled_colour = RED;

// A text field wider than one cell holds a name or a path, of any length; a one-cell field
// holds the one character of an answer.
bool holds_any_length(int kind, int width) { return kind == FIELD_TEXT && width > 1; }

// Writes text into the field whose console window is set, from its first cell: the whole
// text when it fits the `width` cells, else its last `width` characters, the first of them
// in scrolled_colour. The field is blanked first; the cursor is left after the text.
void show_in_field(const std::string& text, int width) {
  gotoxy(1, 1);
  cputs(std::string(std::max(0, width), ' ').c_str());
  gotoxy(1, 1);
  if (static_cast<int>(text.size()) <= width) {
    cputs(text.c_str());
    return;
  }
  const std::string tail = text.substr(text.size() - width);
  textcolor(scrolled_colour);
  putch(static_cast<unsigned char>(tail[0]));
  textcolor(typed_colour);
  cputs(tail.c_str() + 1);
}

// Decimal value of the typed digits truncated to an int; empty text gives 0.
int text_to_int(const std::string& text) {
  long long v = std::strtoll(text.c_str(), nullptr, 10);
  return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

// Value of the typed decimal text; empty text gives 0.
float text_to_float(const std::string& text) {
  return static_cast<float>(std::strtod(text.c_str(), nullptr));
}

}  // namespace

int compteur(int n, int ntyp, int& snumvoid, int& snumint, int& snumchar, int& snumfloat) {
  if (n == 0) count_void_ = count_int_ = count_char_ = count_float_ = 0;
  snumvoid = count_void_;
  snumint = count_int_;
  snumchar = count_char_;
  snumfloat = count_float_;
  switch (ntyp) {
    case FIELD_INT: return count_int_++;
    case FIELD_TEXT: return count_char_++;
    case FIELD_FLOAT: return count_float_++;
    default: return count_void_++;
  }
}

void refusal_tone() {
  sound(440);
  delay(50);
  nosound();
}

boite::boite(int debutx, int debuty, int numlignes, int nombrevoid, int nombreint,
             int nombrechar, int nombrefloat, int colorboite, int colormarque, int colorres) {
  nombrelignes = std::max(0, numlignes);
  numvoid = std::max(0, nombrevoid);
  numint = std::max(0, nombreint);
  numchar = std::max(0, nombrechar);
  numfloat = std::max(0, nombrefloat);
  que.assign(nombrelignes, std::string());
  tipores.assign(nombrelignes, FIELD_NONE);
  longres.assign(nombrelignes, 0);
  colori.assign(nombrelignes, YELLOW);
  taille.assign(nombrelignes, 1);
  const int fields = numint + numchar + numfloat;
  type_res.assign(fields, 0);
  saise.assign(fields, boite_s{});
  decimals_.assign(fields, 2);
  reschar.assign(numchar, std::string());
  resint.assign(numint, 0);
  resfloat.assign(numfloat, 0.0f);
  win.xi = debutx;
  win.yi = debuty;
  win.xf = debutx;
  win.yf = debuty;
  win.colorboite = colorboite;
  win.colormarque = colormarque;
  win.colorres = colorres;
}

boite::boite(int debutx, int debuty, int numlignes, int nombrevoid, int nombreint,
             int nombrechar, int nombrefloat)
    : boite(debutx, debuty, numlignes, nombrevoid, nombreint, nombrechar, nombrefloat, BLUE,
            LIGHTRED, LIGHTGRAY) {}

boite::boite(int debutx, int debuty, int numlignes)
    : boite(debutx, debuty, numlignes, numlignes, 0, 0, 0) {}

boite::boite(int numlignes) : boite(0, 0, numlignes) {}

void boite::ligne(int n, const std::string& nmes, int ntyp, int nlon, int ntai, int ncol) {
  if (n < 0 || n >= nombrelignes) return;
  int sv, si, sc, sf;
  const int kind_index = compteur(n, ntyp, sv, si, sc, sf);
  que[n] = nmes.substr(0, max_line_text);
  tipores[n] = ntyp;
  longres[n] = ntyp == FIELD_NONE ? 0 : std::max(0, nlon);
  taille[n] = std::max(1, ntai);
  colori[n] = ncol;
  if (ntyp != FIELD_NONE) {
    const int champ = si + sc + sf;  // fields defined before this line
    if (champ < static_cast<int>(type_res.size())) {
      type_res[champ] = kind_index;
      saise[champ].type_s = ntyp;
    }
  }
}

void boite::ligne(int n, const std::string& nmes, int ntyp, int nlon) {
  ligne(n, nmes, ntyp, nlon, 1, YELLOW);
}

void boite::ligne(int n, const std::string& nmes) { ligne(n, nmes, FIELD_NONE, 0, 1, YELLOW); }

void boite::operator+() { tracer(); }

void boite::operator-() { effacer(); }

void boite::taille_win(int& charmax, int& resmax) {
  resmax = 0;
  charmax = 0;
  int plain = 0;
  int rows = 0;
  for (int i = 0; i < nombrelignes; ++i) {
    resmax = std::max(resmax, longres[i]);
    const int text = static_cast<int>(que[i].size()) * taille[i];
    if (tipores[i] != FIELD_NONE)
      charmax = std::max(charmax, text);
    else
      plain = std::max(plain, text);
    rows += taille[i];
  }
  int inner = 0;
  for (int i = 0; i < nombrelignes; ++i) inner = std::max(inner, longres[i] + charmax);
  inner = std::max(inner, plain);

  if (win.xi == 0 && win.yi == 0) {
    win.xi = (CELL_COLUMNS - (inner + 4)) / 2;
    win.yi = 4;
  }
  win.xf = win.xi + inner + 4;
  win.yf = win.yi + rows + 1;

  setfillstyle(SOLID_FILL, win.colorboite);
  setcolor(win.colorres);
  bar3d(CELL_W * win.xi, CELL_H * win.yi, CELL_W * win.xf, CELL_H * win.yf, 4, 1);
}

void boite::tracer() {
  int charmax = 0, resmax = 0;
  taille_win(charmax, resmax);
  settextjustify(LEFT_TEXT, BOTTOM_TEXT);
  int ytot = 0;
  int champ = 0;
  for (int i = 0; i < nombrelignes; ++i) {
    ytot += taille[i];
    settextstyle(DEFAULT_FONT, HORIZ_DIR, taille[i]);
    setcolor(colori[i]);
    outtextxy(CELL_W * (win.xi + 2), CELL_H * (win.yi + ytot), que[i]);
    if (tipores[i] == FIELD_NONE || champ >= nombre_champs()) continue;
    boite_s& f = saise[champ++];
    f.type_s = tipores[i];
    f.yi = win.yi + ytot - 1;
    f.yf = win.yi + ytot;
    if (que[i].empty()) {
      f.xi = win.xi + 2;
      f.xf = f.xi + longres[i];
    } else {
      f.xf = win.xi + charmax + resmax + 3;
      f.xi = f.xf - longres[i];
    }
    setfillstyle(SOLID_FILL, win.colorres);
    bar(CELL_W * f.xi, CELL_H * f.yi, CELL_W * f.xf, CELL_H * f.yf);
    setcolor(win.colorres);
    rectangle(CELL_W * f.xi - 1, CELL_H * f.yi - 1, CELL_W * f.xf + 1, CELL_H * f.yf + 1);
  }
  settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
}

void boite::effacer() {
  setfillstyle(SOLID_FILL, getbkcolor());
  bar(CELL_W * win.xi - 1, CELL_H * win.yi - 4, CELL_W * win.xf + 4, CELL_H * win.yf + 1);
}

int boite::trouver(int x, int y, int& champ) const {
  for (int i = 0; i < nombre_champs(); ++i) {
    const boite_s& f = saise[i];
    if (x >= CELL_W * f.xi && x <= CELL_W * f.xf && y >= CELL_H * f.yi && y <= CELL_H * f.yf) {
      champ = i;
      return 1;
    }
  }
  return 0;
}

void boite::set_field_window(int champ) const {
  const boite_s& f = saise[champ];
  window(f.xi + 1, f.yi + 1, std::max(f.xi + 1, f.xf), f.yi + 1);
  textbackground(win.colorres);
  textcolor(typed_colour);
}

void boite::blank_field(int champ) const {
  set_field_window(champ);
  const int width = saise[champ].xf - saise[champ].xi;
  cprintf("%s", std::string(std::max(0, width), ' ').c_str());
  gotoxy(1, 1);
}

void boite::write_field(int champ) const {
  if (champ < 0 || champ >= nombre_champs()) return;
  blank_field(champ);
  const int width = saise[champ].xf - saise[champ].xi;
  const int k = type_res[champ];
  char buf[64];
  std::string text;
  switch (saise[champ].type_s) {
    case FIELD_INT:
      std::snprintf(buf, sizeof buf, "%d", resint[k]);
      text = buf;
      break;
    case FIELD_TEXT:
      // a name or a path longer than its field shows its end, as it does while typed
      if (holds_any_length(FIELD_TEXT, width) && static_cast<int>(reschar[k].size()) > width) {
        show_in_field(reschar[k], width);
        return;
      }
      text = reschar[k];
      break;
    case FIELD_FLOAT: {
      const int d = decimals_[champ];
      char format[32];
      std::snprintf(format, sizeof format, "%%%d.%df", width - d, d);
      std::snprintf(buf, sizeof buf, format, static_cast<double>(resfloat[k]));
      text = buf;
      break;
    }
    default:
      return;
  }
  // The field shows as much of the value as its width holds; the result keeps all of it.
  if (static_cast<int>(text.size()) > width) text.resize(std::max(0, width));
  cputs(text.c_str());
}

void boite::asumi(int i, int num) {
  if (i < 0 || i >= nombre_champs() || saise[i].type_s != FIELD_INT) return;
  resint[type_res[i]] = num;
  write_field(i);
}

void boite::asumc(int i, const std::string& nom) {
  if (i < 0 || i >= nombre_champs() || saise[i].type_s != FIELD_TEXT) return;
  reschar[type_res[i]] = nom;
  write_field(i);
}

void boite::asumf(int i, float flot, int decimal) {
  if (i < 0 || i >= nombre_champs() || saise[i].type_s != FIELD_FLOAT) return;
  resfloat[type_res[i]] = flot;
  decimals_[i] = std::max(0, decimal);
  write_field(i);
}

int boite::resi(int i) const { return i >= 0 && i < numint ? resint[i] : 0; }

std::string boite::resc(int i) const { return i >= 0 && i < numchar ? reschar[i] : std::string(); }

float boite::resf(int i) const { return i >= 0 && i < numfloat ? resfloat[i] : 0.0f; }

void boite::actual() {
  for (int champ = 0; champ < nombre_champs(); ++champ) write_field(champ);
}

void boite::p_ligne(int numl) {
  if (numl < 0 || numl >= nombrelignes) return;
  settextjustify(LEFT_TEXT, BOTTOM_TEXT);
  settextstyle(DEFAULT_FONT, HORIZ_DIR, taille[numl]);
  setcolor(colori[numl]);
  outtextxy(CELL_W * (win.xi + 2), CELL_H * (win.yi + numl + 1), que[numl]);
  settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
}

void boite::mark(int champ, int colour) const {
  const boite_s& f = saise[champ];
  setcolor(colour);
  rectangle(CELL_W * f.xi - 3, CELL_H * f.yi - 3, CELL_W * f.xf + 3, CELL_H * f.yf + 3);
}

int boite::lireboite() { return run(0); }

int boite::lecture(int x, int y) {
  int champ = 0;
  if (!trouver(x, y, champ)) return 1;
  return run(champ);
}

int boite::run(int start) {
  const int n = nombre_champs();
  if (n == 0) return 1;
  int i = std::clamp(start, 0, n - 1);
  for (;;) {
    mark(i, win.colormarque);
    const int key = bioskey(0);
    int next = i;
    switch (key) {
      case keys::ESC:
        mark(i, win.colorboite);
        return 0;
      case keys::ENTER:
        if (i == n - 1) {
          mark(i, win.colorboite);
          return 1;
        }
        next = i + 1;
        break;
      case keys::UP: next = std::max(0, i - 1); break;
      case keys::DOWN: next = std::min(n - 1, i + 1); break;
      case keys::PGUP: next = 0; break;
      case keys::PGDN: next = n - 1; break;
      default: {
        set_field_window(i);
        clrscr();
        const int width = saise[i].xf - saise[i].xi;
        const int k = type_res[i];
        int ok = 0;
        switch (saise[i].type_s) {
          case FIELD_INT:
            ok = lec_integer(width, key, i);
            if (ok) resint[k] = resnum;
            break;
          case FIELD_TEXT:
            ok = lec_chaine(width, key, i);
            if (ok) reschar[k] = reschaine;
            break;
          case FIELD_FLOAT:
            ok = lec_float(width, key, i);
            if (ok) resfloat[k] = resff;
            break;
          default:
            break;
        }
        if (!ok) {
          mark(i, win.colorboite);
          return 0;
        }
        if (i == n - 1) {
          mark(i, win.colorboite);
          return 1;
        }
        next = i + 1;
        break;
      }
    }
    if (next != i) mark(i, win.colorboite);
    i = next;
  }
}

namespace {

// What an editor accepts as the next character of its text.
enum class accept_rule { digits, decimal, text };

// The shared editing loop: keys from `touche` on, accepted characters echoed and appended
// while the text is shorter than `width` (without end when `any_length`: the field then
// scrolls to show the end being typed); 1 on Enter, 0 on Esc, the typed text in `text`.
int edit_text(int width, int touche, accept_rule rule, bool any_length, std::string& text) {
  text.clear();
  int key = touche;
  for (;;) {
    if (key == keys::ESC) return 0;
    if (key == keys::ENTER) return 1;
    const int c = key_char(key);
    if (key == keys::BACKSPACE) {
      if (static_cast<int>(text.size()) > width) {
        text.pop_back();
        show_in_field(text, width);
      } else if (!text.empty()) {
        gotoxy(static_cast<int>(text.size()), 1);
        clreol();
        text.pop_back();
        gotoxy(1, 1);
        cputs(text.c_str());
      }
    } else {
      bool kind_ok = false;
      switch (rule) {
        case accept_rule::digits:
          kind_ok = is_digit_char(c);
          break;
        case accept_rule::decimal:
          // The decimal point: the main keyboard's full stop or the keypad's point.
          kind_ok = is_digit_char(c) || key == keys::KP_DECIMAL || key == keys::FULL_STOP ||
                    (c == '-' && text.empty());
          break;
        case accept_rule::text:
          // Printable characters only: control codes and keys without a character are
          // refused, and never take a place in the field.
          kind_ok = c >= 32 && c < 127 && key != keys::TAB;
          break;
      }
      if (kind_ok && (any_length || static_cast<int>(text.size()) < width)) {
        const char ch = key == keys::KP_DECIMAL || key == keys::FULL_STOP ? '.' : static_cast<char>(c);
        text.push_back(ch);
        if (static_cast<int>(text.size()) <= width)
          putch(static_cast<unsigned char>(ch));
        else
          show_in_field(text, width);
      } else {
        refusal_tone();
      }
    }
    key = bioskey(0);
  }
}

}  // namespace

int boite::lec_integer(int longint, int touche, int index) {
  std::string text;
  const int r = edit_text(longint, touche, accept_rule::digits, false, text);
  resnum = text_to_int(text);
  return r;
}

int boite::lec_chaine(int longchaine, int touche, int index) {
  std::string text;
  const int r = edit_text(longchaine, touche, accept_rule::text,
                             holds_any_length(FIELD_TEXT, longchaine), text);
  reschaine = text;
  return r;
}

int boite::lec_float(int longint, int touche, int index) {
  std::string text;
  const int r = edit_text(longint, touche, accept_rule::decimal, false, text);
  resff = text_to_float(text);
  return r;
}

std::string sans_blancs(const std::string& text) {
  const std::size_t a = text.find_first_not_of(" \t");
  if (a == std::string::npos) return "";
  return text.substr(a, text.find_last_not_of(" \t") - a + 1);
}
