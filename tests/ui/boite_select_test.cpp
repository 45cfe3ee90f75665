// The selection list: moves, scrolling of the visible part, what it returns, what it shows.
#include "ui/boite_select.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/graphics.h"

namespace {

// "s0" .. "s<n-1>".
std::vector<std::string> strings(int n) {
  std::vector<std::string> v;
  for (int i = 0; i < n; ++i) v.push_back("s" + std::to_string(i));
  return v;
}

// Runs the list of n strings in boxes boxes of 10 lines at (22, 12) with the script's keys.
int run_list(const std::string& script, int n, int boxes = 2) {
  int chosen = 99;
  const platform::script_result r = platform::run_script(script, [&] {
    initfond();
    chosen = boite_select(22, 12, boxes, 10, 15, strings(n), n);
  });
  EXPECT_EQ(r.status, 0) << r.message;
  return chosen;
}

// The visible text items of the given colour.
std::vector<std::string> texts_in(int colour) {
  std::vector<std::string> v;
  for (const auto& it : platform::text_items())
    if (it.colour == colour) v.push_back(it.text);
  return v;
}

}  // namespace

TEST(SelectMove, TwentyFiveStringsInTwentyPlacesScrollAtThe21st) {
  struct move_case {
    const char* what;
    std::vector<int> steps;
    select_state expected;
  };
  const move_case cases[] = {
      {"19 downs stay within the visible places", std::vector<int>(19, 1), {19, 0, 19}},
      {"the 20th down scrolls by one", std::vector<int>(20, 1), {20, 1, 19}},
      {"a box step past the end clamps to the last string", {10, 10, 10}, {24, 5, 19}},
      {"back from the end moves the highlight only", {24, -1}, {23, 5, 18}},
      {"back past the first visible place scrolls", {24, -19, -1}, {4, 4, 0}},
      {"back past the first string clamps to 0", {3, -10}, {0, 0, 0}},
      {"down on the last string keeps it", {24, 1}, {24, 5, 19}},
  };
  for (const auto& c : cases) {
    select_state s;
    for (int step : c.steps) select_move(s, step, 25, 20);
    EXPECT_EQ(s.current, c.expected.current) << c.what;
    EXPECT_EQ(s.first, c.expected.first) << c.what;
    EXPECT_EQ(s.highlight, c.expected.highlight) << c.what;
  }
}

TEST(BoiteSelect, KeysChooseTheIndex) {
  struct key_case {
    const char* script;
    int n;
    int chosen;
  };
  const key_case cases[] = {
      {"key Enter\n", 25, 0},
      {"key Down\nkey Down\nkey Up\nkey Enter\n", 25, 1},
      {"key Right\nkey Right\nkey Enter\n", 25, 20},
      {"key PgDn\nkey PgUp\nkey Left\nkey Enter\n", 25, 0},
      {"key End\nkey Down\nkey Enter\n", 25, 24},
      {"key End\nkey Home\nkey Enter\n", 25, 0},
      {"key F3\nkey a\nkey Down\nkey Enter\n", 25, 1},  // other keys are ignored
      {"key Down\nkey Esc\n", 25, SELECT_ESC},
      {"key End\nkey Tab\n", 25, SELECT_TAB},
      {"key Down\nkey Down\nkey Enter\n", 1, 0},        // one string: nowhere to go
      {"key Enter\n", 0, SELECT_ESC},                   // nothing to choose
  };
  for (const auto& c : cases) EXPECT_EQ(run_list(c.script, c.n), c.chosen) << c.script;
}

TEST(BoiteSelect, ShowsTheCurrentStringInRedAndScrollsWhenPassingTheLastPlace) {
  // 20 downs: s20 is current and the last visible string; s0 has left the screen
  std::string script;
  for (int i = 0; i < 20; ++i) script += "key Down\n";
  script += "screen list\nkey Enter\n";
  std::vector<std::string> red, yellow;
  const platform::script_result r = platform::run_script(script, [&] {
    initfond();
    EXPECT_EQ(boite_select(22, 12, 2, 10, 15, strings(25), 25), 20);
    red = texts_in(LIGHTRED);
    yellow = texts_in(YELLOW);
  });
  ASSERT_EQ(r.status, 0) << r.message;
  EXPECT_EQ(red, (std::vector<std::string>{"s20"}));
  EXPECT_EQ(yellow.size(), 19u);
  EXPECT_EQ(std::count(yellow.begin(), yellow.end(), "s0"), 0);
  EXPECT_EQ(std::count(yellow.begin(), yellow.end(), "s1"), 1);
  EXPECT_EQ(std::count(yellow.begin(), yellow.end(), "s19"), 1);
}

TEST(BoiteSelect, ColumnBoxesStandSideBySideAndLongStringsAreCut) {
  const platform::script_result r = platform::run_script("key Down\nkey Esc\n", [] {
    initfond();
    std::vector<std::string> pil = strings(12);
    pil[11] = "a_very_long_name_of_a_file.abs";
    boite_select(22, 12, 2, 10, 15, pil, 12);
    const auto items = platform::text_items();
    auto at = [&](int x, int y) -> std::string {
      for (const auto& it : items)
        if (it.x == x && it.y == y) return it.text;
      return "<none>";
    };
    // box 0 at column 22, box 1 at column 22 + 15 + 3; line j at row 12 + j + 1 (bottom)
    EXPECT_EQ(at(8 * 24, 16 * 13 - 7), "s0");
    EXPECT_EQ(at(8 * 24, 16 * 14 - 7), "s1");
    EXPECT_EQ(at(8 * 42, 16 * 13 - 7), "s10");
    EXPECT_EQ(at(8 * 42, 16 * 14 - 7), "a_very_long_nam");
    // the second line of box 1 and beyond are empty places
    EXPECT_EQ(at(8 * 42, 16 * 15 - 7), "<none>");
    // the moved highlight: s1 red, s0 back in yellow
    for (const auto& it : items) {
      if (it.text == "s1") {
        EXPECT_EQ(it.colour, LIGHTRED);
      }
      if (it.text == "s0") {
        EXPECT_EQ(it.colour, YELLOW);
      }
    }
    // box fill colour 1 inside the first box
    EXPECT_EQ(platform::frame()[(16 * 12 + 4) * SCREEN_W + 8 * 23], BLUE);
  });
  ASSERT_EQ(r.status, 0) << r.message;
}
