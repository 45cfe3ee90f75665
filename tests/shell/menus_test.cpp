// The menu screens in-process: their lines and colours, the choice they return, Esc, the
// help choice that shows help and reads the menu again.
#include "shell/menus.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/ask.h"
#include "core/workspace.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "ui/messages.h"

namespace {

// Runs menu with the script's keys; returns its answer.
int run_menu(const std::function<int()>& menu, const std::string& script) {
  // Starts at -1, which no test here expects, so a script that runs out before the menu answers
  // cannot pass for a real choice.
  int answer = -1;
  const platform::script_result r = platform::run_script(script, [&] {
    initfond();
    answer = menu();
  });
  EXPECT_EQ(r.status, 0) << r.message;
  return answer;
}

// The visible items of a menu waiting for its first key, as "text@colour".
std::vector<std::string> menu_items(const std::function<int()>& menu) {
  // The empty script stops the menu at its first wait for input, so its text is still shown when
  // the run returns. Such a run ends with status 3, so the result is not checked here.
  platform::run_script("", [&] {
    initfond();
    menu();
  });
  std::vector<std::string> v;
  for (const auto& it : platform::text_items())
    v.push_back(it.text + "@" + std::to_string(it.colour));
  return v;
}

// Compares the whole item with its colour: leading blanks and inner spacing count, and part of a
// line does not match.
bool has(const std::vector<std::string>& v, const std::string& s) {
  for (const auto& x : v)
    if (x == s) return true;
  return false;
}

// What the two table-driven tests below need to know of one menu. The name serves only the failure
// messages, and some_lines is a selection, not the full screen.
struct menu_case {
  const char* name;
  std::function<int()> menu;
  // This number differs from menu to menu. It must not be 1 or 3, which the tests below type as
  // ordinary choices.
  int help;                            // the help choice
  std::vector<std::string> some_lines; // "text@colour"
};

const std::vector<menu_case>& menus() {
  // Built on the first call and then shared. Each text must be one whole item as the menu draws
  // it, so a line holding several choices is written here as a single string.
  static const std::vector<menu_case> all = {
      {"mmain", mmain, 4, {"MAIN MENU@5", "0:    Quit@14", "4:    Help@14", "Choice...@10"}},
      {"mfichier", mfichier, 11,
       {"FILE MENU@10", "Read@15", "1: Experimental 2: Treatment   3: Compare   4: Special@14",
        "7: Treatment  8: Other                  11: Help@14", "Edit@15", "Choice...@10"}},
      {"mlecture", mlecture, 15,
       {"                     FILE  LECTURE@7", std::string(57, '*') + "@11",
        "   " + std::string(43, '*') + "@11", "            ABSORPTION          EXAFS SIGNAL@15",
        "Inverse:  8:k1  9:k2 10:k3         13: Energy  14: Fit@14",
        "15: Help            Choice...@10"}},
      {"mlecture_special", mlecture_special, 5,
       {"Especial Files@7", "EXAFS backscattering Amplitud     (AMP):        2@14",
        "Help:                                           5@14", "Choice...@10"}},
      {"mlecture_experim", mlecture_experim, 7,
       {"EXPERIMENTAL FILES LECTURE@7", "One column files@15",
        "4: 4 PIX Files: abs=log[(I0-I0black)/(I-Iblack)]@14", "7: Help@14", "Choice...@10"}},
      {"minformations", minformations, 5,
       {"SYSTEM MENU@10", "0: Main Menu@14", "4: PIX number@14", "Choice...@10"}},
      {"mtraiter", mtraiter, 6,
       {"TREATMENT MENU                                 Choice...@10", "Operations I@10",
        "6: HELP@14", "Operations II@10", "edge baseline subs.@14", "Operations III@10",
        "15: FFT Filter@14", "Operations IV@10", "EXAFS formula@14",
        "17: Spline@14", "background@14"}},
  };
  return all;
}

}  // namespace

TEST(Menus, EachMenuShowsItsLinesInTheirColours) {
  for (const auto& m : menus()) {
    const auto items = menu_items(m.menu);
    for (const auto& line : m.some_lines) EXPECT_TRUE(has(items, line)) << m.name << ": " << line;
  }
}

TEST(Menus, EachMenuReturnsTheTypedChoiceOrZeroForEsc) {
  // The path is a global that other code reads too, so it is put back at the end. The checks in
  // the loop are EXPECT, not ASSERT, so that a failure still reaches that line.
  const std::string saved = repprincipal;
  repprincipal = std::string(FIXTURE_DIR) + "/../../";  // the source tree ships hlp/
  for (const auto& m : menus()) {
    EXPECT_EQ(run_menu(m.menu, "line 3\n"), 3) << m.name;
    EXPECT_EQ(run_menu(m.menu, "key Esc\n"), 0) << m.name;
    // the help choice shows the help (left with Esc) and reads the menu again
    EXPECT_EQ(run_menu(m.menu, "line " + std::to_string(m.help) + "\nkey Esc\nline 1\n"), 1)
        << m.name;
    // the menu is hidden once answered
    EXPECT_TRUE(platform::text_items().empty()) << m.name;
  }
  repprincipal = saved;
}

TEST(Menus, SavingAsksAndTellsThroughTheScreenBoxes) {
  struct ask_case {
    const char* script;
    int answer;
  };
  // The answer comes back in one form: a capital Y gives 'y', and Esc counts as 'n'.
  for (const ask_case& c : {ask_case{"line y\n", 'y'}, ask_case{"line Y\n", 'y'},
                            ask_case{"line n\n", 'n'}, ask_case{"key Esc\n", 'n'}}) {
    // 0 is neither 'y' nor 'n', so a question that was never answered shows up as a failure.
    int answer = 0;
    const platform::script_result r = platform::run_script(c.script, [&] {
      initfond();
      install_ask_boxes();
      answer = ask_question("This File already exists", "Should it be re-written? (y/*)");
    });
    ASSERT_EQ(r.status, 0) << r.message;
    EXPECT_EQ(answer, c.answer) << c.script;
  }
  // the message waits for a key in a box of its own
  const platform::script_result r = platform::run_script("", [] {
    initfond();
    install_ask_boxes();
    ask_message("Not enaugh memory", "Verify your last files saved");
  });
  // Status 3 means that the script ran out while the box waited. A message that returned without a
  // key would not end this way.
  EXPECT_EQ(r.status, 3);
  std::vector<std::string> texts;
  for (const auto& it : platform::text_items()) texts.push_back(it.text);
  // The full list is compared, so the order counts and nothing else may be on the screen. The
  // first two strings are those passed to ask_message, letter for letter.
  EXPECT_EQ(texts, (std::vector<std::string>{"Not enaugh memory", "Verify your last files saved",
                                             "Press any key to follow"}));
  // The handlers outlive the run, so they are reset for the tests that follow.
  reset_ask_handlers();
}

TEST(Menus, TreatmentMenuPlacesItsFourColumnBoxes) {
  // Called for the screen it leaves behind. Its strings carry no positions, so the items are read
  // again below.
  menu_items(mtraiter);
  const auto items = platform::text_items();
  auto x_of = [&](const std::string& t) {
    for (const auto& it : items)
      if (it.text == t) return it.x;
    // -1 stands for a missing text and equals none of the expected positions.
    return -1;
  };
  // titles on the second line of boxes at columns 0, 20, 41, 60, row 7
  EXPECT_EQ(x_of("Operations I"), 8 * 2);
  // A column is 8 pixels wide and a title starts two columns inside its box: the box at column 20
  // gives 8 * 22 = 176, and the one at 41 gives 8 * 43 = 344.
  EXPECT_EQ(x_of("Operations II"), 8 * 22);
  EXPECT_EQ(x_of("Operations III"), 8 * 43);
  EXPECT_EQ(x_of("Operations IV"), 8 * 62);
  for (const auto& it : items)
    if (it.text == "Operations I") {
      // Rows are 16 pixels high: two rows below row 7, less 7 pixels, is 16 * 9 - 7 = 137.
      EXPECT_EQ(it.y, 16 * (7 + 2) - 7);
    }
}


// The script holds one key, which the title must use up. If F10 were left over for the next box,
// that box would close and the run would not end with status 3.
TEST(Menus, TitleLeftWithAFunctionKeyLeavesNothingForTheNextBox) {
  const platform::script_result r = platform::run_script("key F10\n", [] {
    initfond();
    presentation_EXAFS();
    nofichier();
  });
  EXPECT_EQ(r.status, 3);  // the box waits for a key of its own
  std::vector<std::string> texts;
  for (const auto& it : platform::text_items()) texts.push_back(it.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"No file available", "Press any key to follow"}));
}
