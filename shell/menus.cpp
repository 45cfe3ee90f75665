// menus.cpp - the menu screens, the answer loop, the title screen and the top loops.
#include "shell/menus.h"

#include <initializer_list>
#include <memory>
#include <string>

#include "core/ask.h"
#include "core/workspace.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/picture.h"
#include "shell/explorer.h"
#include "shell/help.h"
#include "shell/lecture.h"
#include "shell/picture.h"
#include "shell/settings.h"
#include "shell/traitement.h"
#include "ui/boite.h"
#include "ui/messages.h"

namespace {

// One text line of a menu: text and colour (the box's default colour 14 when not given).
struct menu_line {
  // Drawn exactly as written: the lists below space and centre their columns with blanks inside
  // the text itself.
  std::string text;
  // Because of this default a list entry can be text alone, as in {"1:    System"}, next to
  // entries such as {"MAIN MENU", MAGENTA}. The member order text, colour is what those braces
  // rely on.
  int colour = YELLOW;
};

// A box at (x, y) of the given lines; with digits > 0 the last line carries the choice field,
// an integer field of that many digits, in colour 10.
std::unique_ptr<boite> menu_box(int x, int y, std::initializer_list<menu_line> lines,
                                int digits) {
  // With digits > 0 the list must hold at least one line, since its last entry becomes the field
  // line. The box is told how many lines are plain and how many are integer fields: the 14 lines
  // of mmain() give 13 and 1, the same split the loop below then fills in.
  const int n = static_cast<int>(lines.size());
  const int fields = digits > 0 ? 1 : 0;
  auto box = std::make_unique<boite>(x, y, n, n - fields, fields, 0, 0);
  int i = 0;
  for (const menu_line& l : lines) {
    // The field line takes its text from the list but not its colour: LIGHTGREEN is used whatever
    // the entry says.
    if (fields && i == n - 1)
      box->ligne(i, l.text, FIELD_INT, digits, 1, LIGHTGREEN);
    else
      box->ligne(i, l.text, FIELD_NONE, 0, 1, l.colour);
    ++i;
  }
  return box;
}

// A box of `rows` lines at (x, y) whose first line is empty and whose next lines are `lines`;
// the lines after them are empty.
std::unique_ptr<boite> column_box(int x, int y, int rows, std::initializer_list<menu_line> lines) {
  auto box = std::make_unique<boite>(x, y, rows);
  box->ligne(0, "");
  int i = 1;
  for (const menu_line& l : lines) {
    if (i >= rows) break;
    box->ligne(i, l.text, FIELD_NONE, 0, 1, l.colour);
    ++i;
  }
  for (; i < rows; ++i) box->ligne(i, "");
  return box;
}

const std::string stars57(57, '*');

}  // namespace

// Shows, reads and hides the boxes on every pass, so the caller or the help viewer starts with the
// menu gone. The number typed is not checked against the choices printed: a caller must expect any
// value its digits allow. The companions are borrowed pointers and must stay alive until the
// return.
int answer_menu(boite& m_boite, int help_flag, const std::string& help_name,
                const std::vector<boite*>& companions) {
  for (;;) {
    // Set before the read, because F12 may be pressed during it and picture_base() puts the screen
    // label into the file name. It is set again after each showing of the help.
    platform::name_screen(menu_screen_name(help_name));
    for (boite* c : companions) +*c;
    +m_boite;
    const int confirmed = m_boite.lireboite();
    // The field is read only after a confirmation; Esc gives 0 whatever was typed. Esc and a typed
    // 0 are therefore the same answer to the caller.
    const int answer = confirmed ? m_boite.resi(0) : 0;
    -m_boite;
    for (boite* c : companions) -*c;
    // Testing confirmed as well keeps Esc from ever opening the help. Since a confirmed help
    // choice loops, callers need no case for it: in mmain() a 4 shows M_main.hlp and asks again.
    if (confirmed && answer == help_flag) {
      onlhelp(help_file(help_name));
      continue;
    }
    return answer;
  }
}

// The help number appears twice, in the printed line "4:    Help" and as the argument 4 below;
// both must change together.
int mmain() {
  auto box = menu_box(0, 0,
                      {{""}, {"MAIN MENU", MAGENTA}, {""}, {"0:    Quit"}, {""}, {"1:    System"},
                       {""}, {"2:    Files"}, {""}, {"3:    Treatment"}, {""}, {"4:    Help"},
                       {""}, {"Choice..."}},
                      1);
  return answer_menu(*box, 4, "M_main.hlp");
}

// Choices run up to 11, hence a field of two digits. No line offers 0, yet Esc and a typed 0 both
// return it.
int mfichier() {
  auto box = menu_box(0, 0,
                      {{""},
                       {"FILE MENU", LIGHTGREEN},
                       {""},
                       {"Read", WHITE},
                       {""},
                       {"1: Experimental 2: Treatment   3: Compare   4: Special "},
                       {""},
                       {"View", WHITE},
                       {""},
                       {"5: Treatment   6: Other "},
                       {""},
                       {"Information", WHITE},
                       {""},
                       {"7: Treatment  8: Other                  11: Help"},
                       {""},
                       {"Edit", WHITE},
                       {""},
                       {"9: Treatment  10: Other"},
                       {""},
                       {"Choice..."}},
                      2);
  return answer_menu(*box, 11, "m_file.hlp");
}

// The rows hold choices side by side, so a choice's number is only part of the text and has no
// link to its line index. Renumbering one means changing the text here and whatever handles the
// answer.
int mlecture() {
  auto box = menu_box(0, 0,
                      {{""},
                       {"                     FILE  LECTURE", LIGHTGRAY},
                       {stars57, LIGHTCYAN},
                       {"            ABSORPTION          EXAFS SIGNAL     ", WHITE},
                       {""},
                       {"            1: Energy ABS       3: Energy EEX"},
                       {""},
                       {"            2: Pixel LOG        4: K EXK"},
                       {""},
                       {stars57, LIGHTCYAN},
                       {"  FOURIER TRANSFORM                     SPECIAL", WHITE},
                       {""},
                       {"Direct:   5:k1  6:k2 7:k3          11:Phase    12: Amplitude"},
                       {""},
                       {"Inverse:  8:k1  9:k2 10:k3         13: Energy  14: Fit"},
                       {""},
                       {"   " + std::string(43, '*'), LIGHTCYAN},
                       {""},
                       {"15: Help            Choice..."}},
                      2);
  return answer_menu(*box, 15, "m_lect.hlp");
}

int mlecture_special() {
  auto box = menu_box(0, 0,
                      {{"Especial Files", LIGHTGRAY},
                       {""},
                       {"EXAFS Phase-shift                 (PHA):        1"},
                       {"EXAFS backscattering Amplitud     (AMP):        2"},
                       {"Energy-Pixel File (only for DXAS) (ENE):        3"},
                       {"Reference File    (only for DXAS) (ABS):        4"},
                       {"Help:                                           5"},
                       {""},
                       {"Choice..."}},
                      1);
  return answer_menu(*box, 5, "M_spfile.hlp");
}

int mlecture_experim() {
  auto box = menu_box(0, 0,
                      {{""},
                       {"EXPERIMENTAL FILES LECTURE", LIGHTGRAY},
                       {""},
                       {"One column files", WHITE},
                       {""},
                       {"1: 1 PIX File"},
                       {"2: 2 PIX Files: abs=log[I0/I]"},
                       {"3: 3 PIX Files: abs=log[I0/(I-Iblack)]"},
                       {"4: 4 PIX Files: abs=log[(I0-I0black)/(I-Iblack)]"},
                       {""},
                       {"Three column files", WHITE},
                       {""},
                       {"5: E: col(1) abs=log[col(2)/col(3)]"},
                       {"6: E: col(1) abs=col(2)/col(3)"},
                       {""},
                       {"7: Help"},
                       {""},
                       {"Choice..."}},
                      1);
  return answer_menu(*box, 7, "lec_exp.hlp");
}

// Only the header has a field, so it is the box that is read; the four columns are companions that
// are merely drawn and hidden with it. They start at row 7, below the two-line header. The
// unique_ptrs live to the end of this function, which keeps the raw pointers valid during
// answer_menu().
int mtraiter() {
  auto header = menu_box(
      0, 0, {{""}, {"TREATMENT MENU                                 Choice...     "}}, 2);
  auto c1 = column_box(0, 7, 21,
                       {{"Operations I     ", LIGHTGREEN}, {""}, {"1:Limit"}, {""}, {"2:Energy"},
                        {"calibration"}, {""}, {"3:Deglitch"}, {""}, {"4:Smoothing"}, {""},
                        {"5:1 File"}, {"  operations"}, {""}, {"6: HELP"}});
  auto c2 = column_box(20, 7, 21,
                       {{"Operations II  ", LIGHTGREEN}, {""}, {"7:Straighten"}, {""},
                        {"8:2 points"}, {"normalization"}, {""}, {"9:Edge "}, {""},
                        {"10:After edge"}, {"baseline"}, {"substraction"}, {""},
                        {"11:Before/After"}, {"edge baseline subs."}, {""},
                        {"12:Two sections"}, {"baseline subs."}});
  auto c3 = column_box(41, 7, 21,
                       {{"Operations III ", LIGHTGREEN}, {""}, {"13: FFT"}, {""},
                        {"14: IFFT &"}, {"phase/amplitud"}, {"extraction"}, {""},
                        {"15: FFT Filter"}});
  auto c4 = column_box(60, 7, 21,
                       {{"Operations IV  ", LIGHTGREEN}, {""}, {"16: Fit with"},
                        {"EXAFS formula"}, {""}, {"17: Spline"}, {"background"}});
  return answer_menu(*header, 6, "M_treat.hlp", {c1.get(), c2.get(), c3.get(), c4.get()});
}

int minformations() {
  auto box = menu_box(0, 0,
                      {{""}, {"SYSTEM MENU", LIGHTGREEN}, {""}, {"0: Main Menu"}, {""},
                       {"1: Available Memory"}, {""}, {"2: Explore Disk"}, {""},
                       {"3: Master Path"}, {""}, {"4: PIX number"}, {""}, {"5: Help"}, {""},
                       {"Choice..."}},
                      1);
  return answer_menu(*box, 5, "m_syst.hlp");
}

// Needs the graphics screen already open: main() calls it after initfond(). The texts are placed
// by their bottom edge, so the large title at y = 165 grows upwards into the space below the
// frame's top at 80.
void presentation_EXAFS() {
  setbkcolor(BLACK);
  cleardevice();
  setfillstyle(SOLID_FILL, CYAN);
  setcolor(YELLOW);
  bar3d(85, 80, 585, 380, 5, 1);
  settextjustify(LEFT_TEXT, BOTTOM_TEXT);
  settextstyle(TRIPLEX_FONT, HORIZ_DIR, 7);
  setcolor(RED);
  outtextxy(100, 165, "O R N I K  2.6");
  settextstyle(TRIPLEX_FONT, HORIZ_DIR, 1);
  setcolor(YELLOW);
  outtextxy(220, 225, "X-ray absorption spectroscopy:");
  outtextxy(220, 250, "EXAFS and XANES of scanned and");
  outtextxy(220, 275, "energy-dispersive spectra");
  settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
  // The session number also names the subdirectory shown: session 2 reads temp/2/. A first session
  // sees neither line.
  if (session_travail > 1) {  // another ornik works in this start directory
    setcolor(WHITE);
    outtextxy(100, 340, "Another ORNIK session works in this directory:");
    outtextxy(100, 355, "this one keeps its work in temp/" + std::to_string(session_travail) + "/");
  }
  bioskey(0);  // any key, taken whole (see show_message)
  setfillstyle(SOLID_FILL, BLACK);
  // Covers the frame with a margin: 85 to 585 across and 80 to 380 down, plus its depth of 5, lie
  // within 70 to 600 and 70 to 400.
  bar(70, 70, 600, 400);
}

// Esc leaves this menu like choice 0. A number without a case, such as 7, goes to winexistant()
// and the menu returns; 5 never gets here, as answer_menu() handles it.
void informations() {
  for (;;) {
    switch (minformations()) {
      case 0: return;
      case 1: winmemoire(); break;
      case 2: lecmain(0); break;
      case 3: repertoire__maitre(); break;
      case 4: chang_npix(); break;
      default: winexistant(); break;
    }
  }
}

namespace {
// The question of leaving, from the main menu or the window's close button.
bool leave_ornik() { return won("You are going to leave ORNIK", "O.K.? (y/*)") != 0; }
}  // namespace

// Shares leave_ornik() with choice 0 of the main menu, so both ways out ask the same question and
// read the reply alike.
void install_close_question() { platform::set_close_handler(leave_ornik); }

// Refusing to leave only ends the switch, so the main menu is drawn again. Returning from here is
// what lets main() go on to closegraph().
void ornik_main_loop() {
  for (;;) {
    switch (mmain()) {
      case 0:
        if (leave_ornik()) return;
        break;
      case 1: informations(); break;
      case 2: fichier_(); break;
      case 3:
        // An index of -1 means no spectrum has been read; traitement() is entered only when calcul
        // holds one.
        if (calcul.indexer() == -1)
          nofichier();
        else
          traitement();
        break;
      default: winexistant(); break;
    }
  }
}

// The core asks through these handlers and so needs no knowledge of the boxes. main() installs
// them before the first menu can lead to a save.
void install_ask_boxes() {
  set_ask_handlers(
      [](const std::string& line1, const std::string& line2) {
        // won() answers with a number while the core expects a letter: nonzero becomes 'y', 0
        // becomes 'n'.
        return won(line1, line2) ? 'y' : 'n';
      },
      [](const std::string& line1, const std::string& line2) { winmessage(line1, line2); });
}
