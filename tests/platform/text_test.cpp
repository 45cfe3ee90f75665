// Text on the screen: the 8 x 8 font at sizes and in both directions, justification, the
// triplex font, console text in the 8 x 16 font, and the visible text items.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/fonts.h"
#include "platform/graphics.h"
#include "screen_fixture.h"

namespace {

// Pixels of `text` drawn at size 1 at the top-left of the screen, left and top justified.
std::vector<std::uint8_t> size1_picture(const char* text) {
  on_fresh_screen([&] {
    settextjustify(LEFT_TEXT, TOP_TEXT);
    outtextxy(0, 0, text);
  });
  // A copy, so the picture outlives the next on_fresh_screen and can be compared with what is
  // drawn there.
  return frame_copy();
}

TEST(BitmapText, EachSizeIsTheSize1GlyphScaledUp) {
  // Three glyphs of 8 pixels make the width of 24 used below; the last is the byte 8F, beyond
  // ASCII.
  const auto one = size1_picture("Ag\x8F");
  for (int size = 2; size <= 7; ++size) {
    on_fresh_screen([&] {
      settextjustify(LEFT_TEXT, TOP_TEXT);
      settextstyle(DEFAULT_FONT, HORIZ_DIR, size);
      EXPECT_EQ(textwidth("Ag\x8F"), 24 * size);
      EXPECT_EQ(textheight("Ag\x8F"), 8 * size);
      outtextxy(0, 100, "Ag\x8F");
    });
    // Each pixel is traced back to its size 1 pixel by whole division: at size 3, the pixel 7
    // across and 4 down comes from 7 / 3 = 2 across and 4 / 3 = 1 down.
    for (int y = 0; y < 8 * size; ++y)
      for (int x = 0; x < 24 * size; ++x)
        ASSERT_EQ(getpixel(x, 100 + y) != 0, one[(y / size) * SCREEN_W + x / size] != 0)
            << "size " << size << " at " << x << "," << y;
    EXPECT_TRUE(ink_in(0, 0, 639, 99).empty());
    // The text covers rows 100 to 99 + 8 * size, at size 7 rows 100 to 155. Ink above or below
    // means a glyph scaled or placed wrongly.
    EXPECT_TRUE(ink_in(0, 100 + 8 * size, 639, 479).empty());
  }
}

TEST(BitmapText, VerticalTextIsTheHorizontalTurnedAnticlockwise) {
  // Taken before the vertical text is drawn, because both use the same screen.
  const auto flat = size1_picture("Ag");
  on_fresh_screen([] {
    settextjustify(LEFT_TEXT, BOTTOM_TEXT);
    settextstyle(DEFAULT_FONT, VERT_DIR, 1);
    outtextxy(50, 200, "Ag");  // reads upwards from row 200
  });
  // a pixel u along and v across the flat text lies at (50 + v, 200 - u)
  for (int u = 0; u < 16; ++u)
    for (int v = 0; v < 8; ++v) ASSERT_EQ(getpixel(50 + v, 200 - u) != 0, flat[v * SCREEN_W + u] != 0) << u << "," << v;
  const auto items = platform::text_items();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].x, 50);
  // The 16 pixels of text end at row 200 and go upwards, so the top is 200 - 15 = 185. Width and
  // height change places against the flat text.
  EXPECT_EQ(items[0].y, 185);
  EXPECT_EQ(items[0].w, 8);
  EXPECT_EQ(items[0].h, 16);
}

TEST(BitmapText, AngstromSignIsItsOwnGlyph) {
  const auto a = size1_picture("A");
  const auto ring = size1_picture("\x8F");
  EXPECT_NE(a, ring);
  // The items are those of the last screen drawn, the one with byte 8F, so the order of the two
  // pictures above matters. The item gives the character as Unicode, not as the font's byte.
  EXPECT_EQ(platform::text_items().at(0).text, "\u00C5");
}

struct justify_case {
  int h, v;
  int x, y;  // expected top-left of "ABCD" (32 x 8) written at 100, 100
};

TEST(BitmapText, JustificationPlacesTheText) {
  // The point 100, 100 is itself a pixel of the text. Right and bottom give 100 - 31 = 69 and 100
  // - 7 = 93; centring takes off half the size, 100 - 16 = 84 and 100 - 4 = 96.
  const justify_case cases[] = {
      {LEFT_TEXT, TOP_TEXT, 100, 100},   {LEFT_TEXT, BOTTOM_TEXT, 100, 93},
      {CENTER_TEXT, CENTER_TEXT, 84, 96}, {RIGHT_TEXT, BOTTOM_TEXT, 69, 93},
      {RIGHT_TEXT, TOP_TEXT, 69, 100},
  };
  for (const auto& c : cases) {
    on_fresh_screen([&] {
      settextjustify(c.h, c.v);
      outtextxy(100, 100, "ABCD");
    });
    const auto items = platform::text_items();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].x, c.x) << c.h << "," << c.v;
    EXPECT_EQ(items[0].y, c.y) << c.h << "," << c.v;
    const ink_box k = ink_in(0, 0, 639, 479);
    // Glyphs may have blank columns and rows at their edges, so the ink has to lie within the 32 x
    // 8 box but need not fill it.
    EXPECT_GE(k.l, c.x);
    EXPECT_LE(k.r, c.x + 31);
    EXPECT_GE(k.t, c.y);
    EXPECT_LE(k.b, c.y + 7);
  }
}

TEST(TriplexText, GrowsWithSizeAndStaysInsideItsBox) {
  int last_w = 0, last_h = 0;
  for (int size = 1; size <= 7; ++size) {
    on_fresh_screen([&] {
      setcolor(RED);
      settextjustify(LEFT_TEXT, BOTTOM_TEXT);
      settextstyle(TRIPLEX_FONT, HORIZ_DIR, size);
      outtextxy(20, 300, "O R N I K  2.6");
    });
    const auto items = platform::text_items();
    ASSERT_EQ(items.size(), 1u);
    const auto& it = items[0];
    // Starting from 0 and compared with the size before, both measures must grow at every step.
    // After the loop last_w holds the width at size 7, which the check on the title box uses.
    EXPECT_GT(it.w, last_w);
    EXPECT_GT(it.h, last_h);
    last_w = it.w;
    last_h = it.h;
    EXPECT_EQ(it.y + it.h - 1, 300);
    const ink_box k = ink_in(0, 0, 639, 479);
    ASSERT_FALSE(k.empty());
    EXPECT_GE(k.l, it.x);
    EXPECT_LE(k.r, it.x + it.w);
    EXPECT_GE(k.t, it.y);
    EXPECT_LE(k.b, it.y + it.h);
    // The corner of the box around the ink need not be inked itself, so background is accepted
    // there as well as the text colour.
    EXPECT_EQ(getpixel(k.l, k.t) == 0 || getpixel(k.l, k.t) == RED, true);
  }
  // the title at size 7 fits in the title box from x = 100 to 585
  EXPECT_LT(last_w, 485);
}

TEST(ConsoleText, WindowAndCursorPlaceCellsOnTheGrid) {
  on_fresh_screen([] {
    window(10, 5, 20, 8);
    gotoxy(2, 1);
    textcolor(WHITE);
    textbackground(BLUE);
    cprintf("%d", 7);
    // The cursor is counted from 1 inside the window, not on the screen: one character moves it
    // from column 2 to 3.
    EXPECT_EQ(wherex(), 3);
    EXPECT_EQ(wherey(), 1);
  });
  // window column 2 of a window starting at column 10 is grid column 10 (x = 80), row 4
  for (int y = 64; y < 80; ++y)
    for (int x = 80; x < 88; ++x) EXPECT_TRUE(getpixel(x, y) == BLUE || getpixel(x, y) == WHITE);
  // The pixels just left and right of the cell stay black, so the background colour fills one cell
  // and no more.
  EXPECT_EQ(getpixel(79, 64), 0);
  EXPECT_EQ(getpixel(88, 64), 0);
  EXPECT_FALSE(ink_in(80, 64, 87, 79).empty());
  const auto items = platform::text_items();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].x, 80);
  EXPECT_EQ(items[0].y, 64);
  EXPECT_EQ(items[0].colour, WHITE);
  EXPECT_EQ(items[0].text, "7");
}

TEST(ConsoleText, WrapsAtTheWindowEdgeAndScrolls) {
  on_fresh_screen([] {
    window(1, 1, 5, 2);
    cputs("abcdefg");     // five on row 1, two on row 2
    cputs("\nxyz");       // a new row below the last one scrolls the window
  });
  const auto items = platform::text_items();
  // The scroll pushes "abcde" out and moves "fg" up as pixels only; its item is dropped, which
  // leaves "xyz" as the one item.
  ASSERT_EQ(items.size(), 1u) << platform::screen_listing();
  EXPECT_EQ(items[0].text, "xyz");
  EXPECT_EQ(items[0].y, 16);
  EXPECT_FALSE(ink_in(0, 0, 39, 15).empty()) << "\"fg\" moved up to row 1";
  EXPECT_TRUE(ink_in(40, 0, 639, 479).empty()) << "nothing right of the window";
}

TEST(ConsoleText, CharactersTypedOneByOneMakeOneItem) {
  on_fresh_screen([] {
    window(30, 10, 37, 10);
    cputs("        ");  // a field blanked with spaces
    // Back to the first cell, so the digits replace the blanks. The listing then starts at column
    // 30, x = 29 * 8 = 232, and row 10, y = 9 * 16 = 144.
    gotoxy(1, 1);
    for (char c : std::string("12.5")) putch(c);
  });
  EXPECT_EQ(platform::screen_listing(), "beeps 0\n232 144 7 12.5\n");
}

struct cover_case {
  const char* what;
  // A plain function pointer, so the lambdas in the table can capture nothing and each image
  // buffer is a static of its own lambda.
  void (*fill)();
  bool stays;
};

TEST(TextItems, AFillOverAnyPartHidesAnItem) {
  // The first two bars mark the border: the text's last pixel is 131, 107, so a bar from there
  // touches it, while one starting at x = 132 does not.
  const cover_case cases[] = {
      {"bar over the last pixel", [] { bar(131, 107, 200, 200); }, false},
      {"bar beside it", [] { bar(132, 100, 200, 200); }, true},
      {"3D bar over its middle", [] { bar3d(110, 104, 112, 105, 0, 0); }, false},
      {"clear screen", [] { cleardevice(); }, false},
      {"copied image", [] {
         static unsigned char img[4 + 4];
         getimage(0, 0, 3, 0, img);
         putimage(120, 100, img, COPY_PUT);
       }, false},
      {"XOR image", [] {
         static unsigned char img[4 + 4];
         getimage(0, 0, 3, 0, img);
         putimage(120, 100, img, XOR_PUT);
       }, true},
      {"console text over it", [] {
         // Column 15 and row 7 are the cell from x = 112 to 119 and y = 96 to 111, which lies
         // across the text.
         gotoxy(15, 7);
         cputs("x");
       }, false},
      {"a line over it", [] { line(100, 104, 131, 104); }, true},
  };
  for (const auto& c : cases) {
    on_fresh_screen([&] {
      settextjustify(LEFT_TEXT, BOTTOM_TEXT);
      setcolor(LIGHTGREEN);
      outtextxy(100, 107, "MENU");  // covers 100..131 x 100..107
      c.fill();
    });
    const auto items = platform::text_items();
    // Only items reading MENU are counted, because the console case adds an item of its own to the
    // list.
    const auto menus = std::count_if(items.begin(), items.end(), [](const auto& it) { return it.text == "MENU"; });
    EXPECT_EQ(menus, c.stays ? 1 : 0) << c.what;
  }
}

TEST(TextItems, ListedTopToBottomThenLeftToRight) {
  on_fresh_screen([] {
    settextjustify(LEFT_TEXT, TOP_TEXT);
    setcolor(WHITE);
    // The texts are drawn out of order, so the listing can match only if it is sorted by row first
    // and by column within a row.
    outtextxy(300, 50, "second");
    outtextxy(10, 200, "third");
    outtextxy(10, 50, "first");
    outtextxy(10, 300, "   ");  // blanks only: nothing to read
    setcolor(LIGHTRED);
    // The two blanks at the end are left out of the listing, while the colour, 12 for LIGHTRED, is
    // kept per item.
    outtextxy(400, 200, "fourth  ");
  });
  EXPECT_EQ(platform::screen_listing(),
            "beeps 0\n"
            "10 50 15 first\n"
            "300 50 15 second\n"
            "10 200 15 third\n"
            "400 200 12 fourth\n");
}

}  // namespace
