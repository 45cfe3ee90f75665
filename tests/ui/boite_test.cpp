// The dialog box: sizing and placing, drawing, field values, reading and the editors, driven
// by scripted keys in-process.
#include "ui/boite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <ostream>
#include <functional>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/graphics.h"

namespace {

// Runs body with keys from script; the run must end normally (no key left unread is fine).
void run_keys(const std::string& script, const std::function<void()>& body) {
  const platform::script_result r = platform::run_script(script, body);
  // A fatal assertion here leaves only this helper, and one inside body leaves only the lambda.
  // The calling test then goes on to its own checks, which is why results are preset to values
  // such as -1 that a finished reading does not return.
  ASSERT_EQ(r.status, 0) << r.message;
}

// The visible text item at pixel (x, y), or nullptr.
const platform::text_item* item_at(const std::vector<platform::text_item>& items, int x, int y) {
  // The match is on the exact top-left pixel, and the first hit wins. The result points into
  // items, so callers keep the list in a local variable for as long as they use the pointer.
  for (const auto& it : items)
    if (it.x == x && it.y == y) return &it;
  return nullptr;
}

// The frame is stored row by row, one colour number per pixel. Nothing checks the range, so x and
// y must lie on the screen.
int pixel(int x, int y) { return platform::frame()[y * SCREEN_W + x]; }

// "Parameters" without field, "Order" with a 3-digit integer field, an unlabelled decimal
// field 8 wide: a box at (0, 0).
struct parameter_box {
  // The last four numbers agree with the lines declared below: one without field, one integer, no
  // text, one decimal.
  boite b{0, 0, 3, 1, 1, 0, 1};
  parameter_box() {
    b.ligne(0, "Parameters");
    b.ligne(1, "Order", FIELD_INT, 3);
    b.ligne(2, "", FIELD_FLOAT, 8);
  }
};

}  // namespace

TEST(Boite, BoxAtOriginIsCentredFromRowFourAndFieldsFollowTheirColumns) {
  run_keys("", [] {
    initfond();
    parameter_box p;
    +p.b;
    // inner width = max(3 + 5, 8 + 5, 10) = 13; box 17 wide centred in 80 columns
    EXPECT_EQ(p.b.win.xi, 31);
    // A centred box starts at row 4. Its end row is 4 + 3 rows of text + 1 = 8, and its end column
    // is 31 + 17 = 48.
    EXPECT_EQ(p.b.win.yi, 4);
    EXPECT_EQ(p.b.win.xf, 48);
    EXPECT_EQ(p.b.win.yf, 8);
    // labelled field: ends at the common column xi + charmax + resmax + 3
    EXPECT_EQ(p.b.saise[0].xf, 31 + 5 + 8 + 3);
    EXPECT_EQ(p.b.saise[0].xi, 47 - 3);
    EXPECT_EQ(p.b.saise[0].yi, 5);
    EXPECT_EQ(p.b.saise[0].yf, 6);
    // unlabelled field: starts at the text column
    EXPECT_EQ(p.b.saise[1].xi, 33);
    EXPECT_EQ(p.b.saise[1].xf, 41);
    EXPECT_EQ(p.b.saise[1].yi, 6);

    // box fill, field fill and field frame, outline in the field colour
    EXPECT_EQ(pixel(8 * 32, 16 * 4 + 4), BLUE);
    EXPECT_EQ(pixel(8 * 45, 16 * 5 + 8), LIGHTGRAY);
    // The field's frame is one pixel thick: x = 351 has the frame's colour and x = 350 is already
    // box fill.
    EXPECT_EQ(pixel(8 * 44 - 1, 16 * 5 + 8), LIGHTGRAY);
    EXPECT_EQ(pixel(8 * 44 - 2, 16 * 5 + 8), BLUE);
    EXPECT_EQ(pixel(8 * 31, 16 * 6), LIGHTGRAY);

    // each line's text at (8 (xi + 2), 16 (yi + running size)), bottom-justified (its last
    // pixel row is that y, its top y - height + 1), colour 14
    const auto items = platform::text_items();
    // The first line ends on pixel row 16 * (4 + 1) = 80. At a height of 8 its top is 80 - 8 + 1 =
    // 73, which is 16 * 5 - 7.
    const auto* title = item_at(items, 8 * 33, 16 * 5 - 7);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text, "Parameters");
    EXPECT_EQ(title->colour, YELLOW);
    // "Order" ends on the first pixel row of the unlabelled field below it, whose bar covers
    // that row: the listing drops the item, the glyphs above that row stay yellow
    int yellow = 0;
    // The rows 89 to 95 are those of "Order" above the covered row 96, and the columns 33 to 37
    // hold its five letters. A lower bound on the count keeps the check independent of the exact
    // glyph shapes.
    for (int y = 16 * 6 - 7; y < 16 * 6; ++y)
      for (int x = 8 * 33; x < 8 * 38; ++x) yellow += pixel(x, y) == YELLOW;
    EXPECT_GT(yellow, 20);
  });
}

TEST(Boite, PlacedBoxKeepsItsCornerAndDoubleSizeLinesTakeTwoRows) {
  run_keys("", [] {
    initfond();
    // A corner other than (0, 0) is used as given, without centring.
    boite b(1, 1, 2);
    b.ligne(0, "Option unknown", FIELD_NONE, 0, 2, RED);
    b.ligne(1, "Press any key");
    +b;
    EXPECT_EQ(b.win.xi, 1);
    EXPECT_EQ(b.win.yi, 1);
    // The double-size line decides the width, as 14 * 2 = 28 cells exceed the 13 of the second
    // line.
    EXPECT_EQ(b.win.xf, 1 + 28 + 4);  // 14 characters at size 2
    EXPECT_EQ(b.win.yf, 1 + 3 + 1);
    const auto items = platform::text_items();
    // The double line fills two rows and ends on pixel row 16 * (1 + 2) = 48, so its top is 48 -
    // 16 + 1 = 33. The next line ends one row lower, at 64, with its top at 57.
    const auto* big = item_at(items, 24, 16 * 3 - 15);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->text, "Option unknown");
    EXPECT_EQ(big->h, 16);
    ASSERT_NE(item_at(items, 24, 16 * 4 - 7), nullptr);
  });
}

TEST(Boite, ErasingClearsTheBoxAndItsDepth) {
  run_keys("", [] {
    initfond();
    parameter_box p;
    +p.b;
    // A value is written first, so that erasing has field text to remove as well as the box's own
    // lines.
    p.b.asumi(0, 12);
    -p.b;
    const des& w = p.b.win;
    // The erased area is larger than the cells of the box: 1 pixel to the left, 4 above, 4 to the
    // right and 1 below. For this box that is x from 247 to 388 and y from 60 to 129.
    for (int y = 16 * w.yi - 4; y <= 16 * w.yf + 1; ++y)
      for (int x = 8 * w.xi - 1; x <= 8 * w.xf + 4; ++x) ASSERT_EQ(pixel(x, y), BLACK) << x << "," << y;
    EXPECT_TRUE(platform::text_items().empty());
  });
}

TEST(Boite, FieldsAreNumberedInLineOrderAndResultsPerKind) {
  run_keys("", [] {
    initfond();
    boite b(0, 0, 3, 0, 1, 0, 2);
    b.ligne(0, "Start", FIELD_FLOAT, 8);
    b.ligne(1, "Order", FIELD_INT, 2);
    b.ligne(2, "End", FIELD_FLOAT, 8);
    // type_res gives each field its index among the results of its own kind. "End" is field 2 but
    // the second decimal, hence 1.
    EXPECT_EQ(b.type_res, (std::vector<int>{0, 0, 1}));
    +b;
    // Values are written by field number but read by index within the kind: what asumf(2, ...)
    // stores comes back from resf(1).
    b.asumf(0, 1.5f);
    b.asumi(1, 3);
    b.asumf(2, 7.25f);
    EXPECT_FLOAT_EQ(b.resf(0), 1.5f);
    EXPECT_EQ(b.resi(0), 3);
    EXPECT_FLOAT_EQ(b.resf(1), 7.25f);
  });
}

TEST(Boite, CompteurCountsLinesOfEachKindAndRestartsAtLineZero) {
  int v, i, c, f;
  EXPECT_EQ(compteur(0, FIELD_NONE, v, i, c, f), 0);
  EXPECT_EQ(compteur(1, FIELD_FLOAT, v, i, c, f), 0);
  EXPECT_EQ(compteur(2, FIELD_INT, v, i, c, f), 0);
  EXPECT_EQ(compteur(3, FIELD_FLOAT, v, i, c, f), 1);
  EXPECT_EQ((std::vector<int>{v, i, c, f}), (std::vector<int>{1, 1, 0, 1}));
  EXPECT_EQ(compteur(0, FIELD_TEXT, v, i, c, f), 0);
  EXPECT_EQ((std::vector<int>{v, i, c, f}), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(compteur(1, FIELD_TEXT, v, i, c, f), 1);
}

TEST(Boite, ValuesAreWrittenIntoTheirFieldsWithTheirFormats) {
  run_keys("", [] {
    initfond();
    boite b(2, 2, 3, 0, 1, 1, 1);
    b.ligne(0, "n", FIELD_INT, 5);
    b.ligne(1, "name", FIELD_TEXT, 6);
    b.ligne(2, "x", FIELD_FLOAT, 8);
    +b;
    b.asumi(0, -42);
    b.asumc(1, "calcul.abs");  // longer than the field: its end shown, kept whole
    b.asumf(2, 3.14159f, 3);   // %5.3f
    const auto items = platform::text_items();
    std::vector<std::string> shown;
    for (int champ = 0; champ < 3; ++champ) {
      const auto* it = item_at(items, 8 * b.saise[champ].xi, 16 * b.saise[champ].yi);
      shown.push_back(it ? it->text : "<none>");
    }
    // the last six characters, the first of them red: more lies to the left
    EXPECT_EQ(shown, (std::vector<std::string>{"-42", "u", "3.142"}));
    EXPECT_EQ(item_at(items, 8 * b.saise[1].xi, 16 * b.saise[1].yi)->colour, RED);
    const auto* rest = item_at(items, 8 * (b.saise[1].xi + 1), 16 * b.saise[1].yi);
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(rest->text, "l.abs");
    EXPECT_EQ(rest->colour, BLACK);
    // Cutting concerns the display only: the result still has all ten characters.
    EXPECT_EQ(b.resc(0), "calcul.abs");

    b.asumf(2, 2.5f);  // two decimals in a field 8 wide: %6.2f, right-aligned in 6 cells
    // The earlier list is a copy of the screen's state at that moment, so the new value needs a
    // fresh one. "2.50" has 4 characters in 6 cells and thus starts 2 cells into the field.
    const auto after = platform::text_items();
    const auto* it = item_at(after, 8 * (b.saise[2].xi + 2), 16 * b.saise[2].yi);
    ASSERT_NE(it, nullptr);
    EXPECT_EQ(it->text, "2.50");
  });
}

// Three integer fields holding 1, 2, 3; keys of the script; what lireboite returns and the
// results afterwards.
struct reading_case {
  const char* what;
  const char* script;
  // 1 when the last field has been confirmed, 0 when Esc ended the reading.
  int returned;
  std::vector<int> results;
  int beeps;
};

// GoogleTest finds this overload by the argument's type and prints the description instead of the
// raw bytes of the case.
void PrintTo(const reading_case& c, std::ostream* os) { *os << c.what; }

class BoiteReading : public ::testing::TestWithParam<reading_case> {};

TEST_P(BoiteReading, KeysMoveBetweenFieldsAndStoreConfirmedValues) {
  const reading_case& c = GetParam();
  int returned = -1;
  std::vector<int> results;
  run_keys(c.script, [&] {
    initfond();
    boite b(0, 0, 3, 0, 3, 0, 0);
    b.ligne(0, "a", FIELD_INT, 3);
    b.ligne(1, "b", FIELD_INT, 3);
    b.ligne(2, "c", FIELD_INT, 3);
    +b;
    b.asumi(0, 1);
    b.asumi(1, 2);
    b.asumi(2, 3);
    // Each confirmed field passes the reading on to the next one. Confirming the last field ends
    // it, and so does Esc anywhere.
    returned = b.lireboite();
    results = {b.resi(0), b.resi(1), b.resi(2)};
  });
  EXPECT_EQ(returned, c.returned);
  EXPECT_EQ(results, c.results);
  EXPECT_EQ(platform::beep_count(), c.beeps);
}

// "line" types its text and then Enter, "type" leaves the field unconfirmed. In the second case Up
// does nothing, 4 is stored in field 0, Down moves from field 1 to 2, the next Down does nothing,
// and 9 ends the reading: {4, 2, 9}. In the full field 123 stays while 4 and 5 each beep. Enter on
// an untouched field keeps its value, whereas after the refused letter the field is empty and
// stores 0.
INSTANTIATE_TEST_SUITE_P(
    Keys, BoiteReading,
    ::testing::Values(
        reading_case{"Enter through every field", "key Enter\nkey Enter\nkey Enter\n", 1,
                     {1, 2, 3}, 0},
        reading_case{"Up on field 0 and Down on the last change nothing",
                     "key Up\nline 4\nkey Down\nkey Down\nline 9\n", 1, {4, 2, 9}, 0},
        reading_case{"PgDn goes to the last field", "key PgDn\nline 7\n", 1, {1, 2, 7}, 0},
        reading_case{"PgUp goes back to field 0", "key PgDn\nkey PgUp\nline 5\nkey Esc\n", 0,
                     {5, 2, 3}, 0},
        reading_case{"Esc while editing the second field keeps the first value",
                     "line 12\ntype 7\nkey Esc\n", 0, {12, 2, 3}, 0},
        reading_case{"a letter clears the field and beeps; Enter then stores 0",
                     "key a\nkey Enter\nkey Esc\n", 0, {0, 2, 3}, 1},
        reading_case{"a full field refuses the next digit", "line 12345\nkey Esc\n", 0,
                     {123, 2, 3}, 2},
        reading_case{"Backspace drops the last digit", "type 56\nkey Backspace\nline 7\n"
                                                       "key Esc\n",
                     0, {57, 2, 3}, 0}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(Boite, EscLeavesConfirmedValueThatActualShowsAgain) {
  // 12 is confirmed and the reading moves to the second field. The 7 typed there is dropped by
  // Esc, so that field keeps its 2.
  run_keys("line 12\ntype 7\nkey Esc\n", [] {
    initfond();
    boite b(0, 0, 2, 0, 2, 0, 0);
    b.ligne(0, "first", FIELD_INT, 3);
    b.ligne(1, "second", FIELD_INT, 3);
    +b;
    b.asumi(0, 1);
    b.asumi(1, 2);
    EXPECT_EQ(b.lireboite(), 0);
    +b;  // drawn again: fields blank until actual
    b.actual();
    const auto items = platform::text_items();
    const auto* first = item_at(items, 8 * b.saise[0].xi, 16 * b.saise[0].yi);
    const auto* second = item_at(items, 8 * b.saise[1].xi, 16 * b.saise[1].yi);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->text, "12");
    EXPECT_EQ(second->text, "2");
  });
}

TEST(Boite, BoxWithoutFieldsReturnsAtOnce) {
  // An empty script: any wait for a key would end the run with status 3.
  run_keys("", [] {
    initfond();
    boite b(3);
    b.ligne(0, "only");
    b.ligne(1, "text");
    b.ligne(2, "lines");
    +b;
    EXPECT_EQ(b.lireboite(), 1);
    // The pixel (320, 96) lies inside the centred box, but without fields there is nothing to read
    // there either.
    EXPECT_EQ(b.lecture(8 * 40, 16 * 6), 1);
  });
}

TEST(Boite, TrouverFindsTheFieldHoldingAPixelBoundsIncluded) {
  run_keys("", [] {
    initfond();
    parameter_box p;
    +p.b;
    const boite_s& f0 = p.b.saise[0];
    const boite_s& f1 = p.b.saise[1];
    struct point_case {
      int x, y, found, champ;
    };
    // The bottom row of field 0 is also the top row of field 1, pixel row 96. The columns decide
    // between them: field 0 spans x from 352 to 376, field 1 from 264 to 328.
    const point_case cases[] = {
        {8 * f0.xi, 16 * f0.yi, 1, 0},       // top-left corner
        {8 * f0.xf, 16 * f0.yf, 1, 0},       // bottom-right corner: row of field 1 starts here
        {8 * f1.xi + 3, 16 * f1.yi + 8, 1, 1},
        {8 * f0.xf + 1, 16 * f0.yi, 0, -1},  // just right of field 0
        {8 * p.b.win.xi + 4, 16 * p.b.win.yi + 4, 0, -1},
    };
    for (const auto& c : cases) {
      // champ is preset so that a search without success can be seen to leave -1 in it.
      int champ = -1;
      EXPECT_EQ(p.b.trouver(c.x, c.y, champ), c.found) << c.x << "," << c.y;
      EXPECT_EQ(champ, c.champ) << c.x << "," << c.y;
    }
  });
}

TEST(Boite, LectureStartsAtTheFieldUnderThePointer) {
  int outside = -1, inside = -1;
  int order = 0;
  float x = 0;
  // The script holds input for one field only. Had the first call read any of it, the second would
  // run out of keys and the run would not end with status 0.
  run_keys("line 4.5\n", [&] {
    initfond();
    parameter_box p;
    +p.b;
    p.b.asumi(0, 3);
    outside = p.b.lecture(0, 0);  // no field: at once, no key read
    // Field 1 is the last field, so its Enter ends the reading at once and field 0 keeps the 3
    // written before.
    inside = p.b.lecture(8 * p.b.saise[1].xi + 1, 16 * p.b.saise[1].yi + 1);
    order = p.b.resi(0);
    x = p.b.resf(0);
  });
  EXPECT_EQ(outside, 1);
  EXPECT_EQ(inside, 1);
  EXPECT_EQ(order, 3);
  EXPECT_FLOAT_EQ(x, 4.5f);
}

// One field of the given kind and width, edited from empty with the script's keys.
struct editor_case {
  const char* what;
  int kind;
  int width;
  const char* script;
  float number;      // integer or decimal result
  const char* text;  // text result
  int beeps;
};

void PrintTo(const editor_case& c, std::ostream* os) { *os << c.what; }

class BoiteEditor : public ::testing::TestWithParam<editor_case> {};

TEST_P(BoiteEditor, AcceptsItsCharactersAndRefusesTheRestWithATone) {
  const editor_case& c = GetParam();
  int returned = -1;
  float number = 0;
  std::string text;
  run_keys(c.script, [&] {
    initfond();
    // The comparisons give 1 for the kind under test and 0 for the other two, so the box declares
    // exactly one field.
    boite b(0, 0, 1, 0, c.kind == FIELD_INT, c.kind == FIELD_TEXT, c.kind == FIELD_FLOAT);
    b.ligne(0, "value", c.kind, c.width);
    +b;
    returned = b.lireboite();
    // A text case reads resf(0) and a number case reads resc(0) although the box has no such
    // field; these must give 0 and an empty string.
    number = c.kind == FIELD_INT ? static_cast<float>(b.resi(0)) : b.resf(0);
    text = b.resc(0);
  });
  EXPECT_EQ(returned, 1);
  EXPECT_FLOAT_EQ(number, c.number);
  EXPECT_EQ(text, c.text);
  EXPECT_EQ(platform::beep_count(), c.beeps);
}

// The beeps count the refused keys. For the integer, "-3." beeps for the sign and the point, the
// separate point beeps again, and the 1 makes 31 with 3 beeps. A text field of width 3 takes more
// characters than it can show, but one of width 1 keeps the "y" of "yes" and beeps for the other
// two.
INSTANTIATE_TEST_SUITE_P(
    Editors, BoiteEditor,
    ::testing::Values(
        editor_case{"integer digits", FIELD_INT, 4, "line 2048\n", 2048, "", 0},
        editor_case{"integer refuses sign and point", FIELD_INT, 4, "type -3.\nkey .\nline 1\n",
                    31, "", 3},
        editor_case{"decimal with keypad point and leading minus", FIELD_FLOAT, 8,
                    "line -1.25\n", -1.25f, "", 0},
        editor_case{"decimal takes the main full stop as the point", FIELD_FLOAT, 8,
                    "type 1\nkey .\nline 55\n", 1.55f, "", 0},
        editor_case{"decimal with a point of each keyboard", FIELD_FLOAT, 8,
                    "type 2\nkey .\nkey 5\nkey KP.\nkey Enter\n", 2.5f, "", 0},
        editor_case{"decimal minus only as first character", FIELD_FLOAT, 8, "line 1-2\n", 12,
                    "", 1},
        editor_case{"decimal width limit", FIELD_FLOAT, 6, "line 12345678\n", 123456, "", 2},
        editor_case{"decimal backspace", FIELD_FLOAT, 8, "type 3.75\nkey Backspace\nkey Enter\n",
                    3.7f, "", 0},
        editor_case{"decimal empty gives 0", FIELD_FLOAT, 8, "key Backspace\nkey Enter\n", 0,
                    "", 0},
        editor_case{"text takes printable keys, refuses Tab and function keys", FIELD_TEXT, 12,
                    "type a.b\nkey Tab\nkey F1\nline c d\n", 0, "a.bc d", 2},
        editor_case{"text backspace on empty does nothing", FIELD_TEXT, 4,
                    "key Backspace\nline xy\n", 0, "xy", 0},
        editor_case{"a name or path of any length in a field of 3", FIELD_TEXT, 3,
                    "type abcdef\nkey Backspace\nline g\n", 0, "abcdeg", 0},
        editor_case{"an answer field holds one character", FIELD_TEXT, 1, "line yes\n", 0,
                    "y", 2}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(Boite, EditorsLeaveTheirLastValueInTheModuleResults) {
  run_keys("line 17\nline ok\nline 0.5\n", [] {
    initfond();
    boite b(0, 0, 3, 0, 1, 1, 1);
    b.ligne(0, "i", FIELD_INT, 3);
    b.ligne(1, "s", FIELD_TEXT, 3);
    b.ligne(2, "f", FIELD_FLOAT, 5);
    +b;
    EXPECT_EQ(b.lireboite(), 1);
    // Each of the three fields is of a different kind, so no later editor overwrites the value an
    // earlier one left here.
    EXPECT_EQ(resnum, 17);
    EXPECT_EQ(reschaine, "ok");
    EXPECT_FLOAT_EQ(resff, 0.5f);
  });
}

TEST(Boite, TypedTextIsShownInTheFieldAndBackspaceWritesItAgain) {
  const std::string dir = ::testing::TempDir();
  int field_x = 0, field_y = 0;
  // The screen listing needs an output directory, which run_keys does not pass on. It is requested
  // before Enter, while the field is still being edited.
  const platform::script_result r = platform::run_script(
      "type 3.5\nkey Backspace\nscreen typed\nkey Enter\n",
      [&] {
        initfond();
        boite b(0, 0, 1, 0, 0, 0, 1);
        b.ligne(0, "x", FIELD_FLOAT, 8);
        +b;
        b.asumf(0, 99.0f);
        // The field's position is copied out because the box no longer exists when the listing is
        // checked.
        field_x = 8 * b.saise[0].xi;
        field_y = 16 * b.saise[0].yi;
        b.lireboite();
      },
      dir);
  ASSERT_EQ(r.status, 0) << r.message;
  std::ifstream in(dir + "/typed.txt");
  ASSERT_TRUE(in.good());
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  // Reading lines[0] below needs at least one line, hence the fatal check.
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "beeps 0");
  // A listing line gives x, y, colour and text. Typed text is black and starts at the field's left
  // edge, unlike the right-aligned values of asumf; after Backspace "3.5" has become "3.".
  const std::string expected =
      std::to_string(field_x) + " " + std::to_string(field_y) + " 0 3.";
  EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected;
  // the old value 99.00 was cleared when typing began
  for (const auto& l : lines) EXPECT_EQ(l.find("99"), std::string::npos) << l;
}
