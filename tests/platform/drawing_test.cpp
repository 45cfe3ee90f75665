// Drawing on the frame buffer: bars, 3D bars, outlines, lines, circles, XOR, images, clipping.
#include <gtest/gtest.h>

#include "platform/graphics.h"
#include "screen_fixture.h"

namespace {

// Draws with the graphics calls on a fresh screen and checks the result pixel by pixel. A drawing
// is a body handed to on_fresh_screen, and most tests read it back after that run has ended, with
// getpixel for one spot or ink_in for the extent of what was drawn. The XOR tests compare whole
// frame copies inside the body instead, because they need the state between two drawings. Colour,
// fill, line style and write mode are shared by the calls that follow, so a body sets them before
// it draws.
struct bar3d_case {
  int depth, topflag;
  int x, y;
  int expected;
  const char* what;
};

// The box spans x 85 to 585 and y 80 to 380. Depth 5 moves the back edges to x = 590 and y = 75,
// so 591 and 74 are the first pixels beyond them. The point (587, 78) is two steps along the
// diagonal from (585, 80).
TEST(Bar3d, FillOutlineSideAndTopFace) {
  // the title screen's box: cyan fill, yellow outline, depth 5 with top
  const bar3d_case cases[] = {
      {5, 1, 300, 200, CYAN, "inside is the fill"},
      {5, 1, 85, 80, YELLOW, "front top-left corner"},
      {5, 1, 585, 380, YELLOW, "front bottom-right corner"},
      {5, 1, 85, 300, YELLOW, "front left edge"},
      {5, 1, 590, 200, YELLOW, "back edge of the right face"},
      {5, 1, 587, 78, YELLOW, "diagonal from the top-right corner"},
      {5, 1, 300, 75, YELLOW, "back edge of the top face"},
      {5, 1, 591, 200, BLACK, "right of the depth"},
      {5, 1, 300, 74, BLACK, "above the depth"},
      {5, 1, 586, 200, BLACK, "right face is not filled"},
      {5, 0, 590, 200, YELLOW, "right face also without top"},
      {5, 0, 300, 75, BLACK, "no top face without the flag"},
      {0, 1, 590, 200, BLACK, "no depth, no side"},
  };
  // The box is redrawn on a fresh screen for every row, so an edge left by one depth or flag can't
  // satisfy the next row.
  for (const auto& c : cases) {
    on_fresh_screen([&] {
      setfillstyle(SOLID_FILL, CYAN);
      setcolor(YELLOW);
      bar3d(85, 80, 585, 380, c.depth, c.topflag);
    });
    EXPECT_EQ(getpixel(c.x, c.y), c.expected) << c.what;
  }
}

// The drawing colour is WHITE while the fill is BLUE, so an outline would show up in the two
// corner checks.
TEST(Bar, FillsInclusiveCornersInAnyOrderWithoutOutline) {
  on_fresh_screen([] {
    setcolor(WHITE);
    setfillstyle(SOLID_FILL, BLUE);
    bar(20, 30, 10, 15);  // corners given reversed
  });
  // The searched area is larger than the bar, so a bar one pixel too big changes the box.
  // Inclusive corners make it 11 pixels wide and 16 high.
  const ink_box k = ink_in(0, 0, 100, 100);
  EXPECT_EQ(k.l, 10);
  EXPECT_EQ(k.t, 15);
  EXPECT_EQ(k.r, 20);
  EXPECT_EQ(k.b, 30);
  EXPECT_EQ(getpixel(10, 15), BLUE);
  EXPECT_EQ(getpixel(20, 30), BLUE);
}

// XOR with the same colour twice gives back the old value (p ^ c ^ c = p), also where the shapes
// cross. This needs the second pass to touch exactly the pixels of the first.
TEST(Xor, DrawingTwiceRestoresTheScreen) {
  on_fresh_screen([] {
    setfillstyle(SOLID_FILL, BLUE);
    bar(0, 0, 300, 200);
    setcolor(YELLOW);
    outtextxy(20, 20, "x: 1.25");
    // Taken after the bar and the text, which are drawn before XOR mode is set, so the comparison
    // covers coloured, black and text pixels.
    const auto before = frame_copy();
    setwritemode(XOR_PUT);
    setcolor(LIGHTGREEN);
    rectangle(10, 10, 250, 150);
    line(0, 0, 639, 479);
    moveto(5, 100);
    lineto(400, 120);
    EXPECT_NE(frame_copy(), before);
    // The diagonal passes (10, 10) at about y = 7, so only the rectangle touches this pixel. If
    // two of its sides both drew the corner, the colour would cancel back to BLUE.
    EXPECT_EQ(getpixel(10, 10), BLUE ^ LIGHTGREEN) << "a corner is drawn once, not cancelled";
    EXPECT_EQ(getpixel(400, 120), LIGHTGREEN) << "XOR on black";
    rectangle(10, 10, 250, 150);
    line(0, 0, 639, 479);
    // lineto moves the current position to its end point, so without this moveto the second line
    // would start at (400, 120) and erase nothing.
    moveto(5, 100);
    lineto(400, 120);
    EXPECT_EQ(frame_copy(), before);
  });
}

TEST(Xor, ImagePutTwiceRestoresAndCopyPutsItBack) {
  on_fresh_screen([] {
    setfillstyle(SOLID_FILL, RED);
    bar(100, 100, 109, 104);
    putpixel(105, 102, WHITE);
    // Corners are inclusive: 10 columns by 5 rows at one byte a pixel, plus 4 bytes in front,
    // makes 54.
    EXPECT_EQ(imagesize(100, 100, 109, 104), 4u + 10u * 5u);
    std::vector<unsigned char> img(imagesize(100, 100, 109, 104));
    getimage(100, 100, 109, 104, img.data());
    putimage(300, 300, img.data(), COPY_PUT);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 10; ++x) ASSERT_EQ(getpixel(300 + x, 300 + y), getpixel(100 + x, 100 + y));
    // The green band ends at row 90, above the red source at row 100, and lies under the whole 10
    // x 5 target at (50, 50). The white pixel, at offset (5, 2) in the image, therefore lands on
    // green at (55, 52).
    setfillstyle(SOLID_FILL, GREEN);
    bar(0, 0, 639, 90);
    const auto before = frame_copy();
    putimage(50, 50, img.data(), XOR_PUT);
    EXPECT_EQ(getpixel(55, 52), GREEN ^ WHITE);
    putimage(50, 50, img.data(), XOR_PUT);
    EXPECT_EQ(frame_copy(), before);
  });
}

TEST(Clipping, NothingOutsideTheScreenAndTheVisiblePartDrawn) {
  on_fresh_screen([] {
    setfillstyle(SOLID_FILL, WHITE);
    bar(-10, -10, 5, 5);
    setcolor(YELLOW);
    line(-100, -100, 700, 700);
    circle(0, 240, 20);
    putpixel(640, 0, RED);
    putpixel(-1, 0, RED);
    // The box is 20 x 20 but only columns 630 to 639 and rows 470 to 479 are on the screen, so
    // both the read here and the put at x = -5 cross an edge.
    std::vector<unsigned char> img(imagesize(630, 470, 649, 489));
    getimage(630, 470, 649, 489, img.data());
    putimage(-5, 300, img.data(), COPY_PUT);
  });
  EXPECT_EQ(getpixel(-1, 0), 0);
  EXPECT_EQ(getpixel(0, 5), WHITE);
  EXPECT_EQ(getpixel(5, 0), WHITE);
  // The diagonal is y = x, so it passes through (6, 6) and leaves (6, 5) black, just right of the
  // clipped bar.
  EXPECT_EQ(getpixel(6, 5), 0);
  EXPECT_EQ(getpixel(479, 479), YELLOW) << "the diagonal runs to the bottom edge";
  EXPECT_EQ(getpixel(20, 240), YELLOW) << "right half of the circle on the left edge";
  EXPECT_EQ(getpixel(300, 300), YELLOW);
  // In a buffer stored row by row, an unclipped (-1, 1) of the bar would land on (639, 0).
  EXPECT_EQ(getpixel(639, 0), 0);
}

TEST(Lines, StylesAndThickness) {
  on_fresh_screen([] {
    setcolor(WHITE);
    setlinestyle(DOTTED_LINE, 0, NORM_WIDTH);
    line(0, 10, 15, 10);
    setlinestyle(USERBIT_LINE, 0xF000, NORM_WIDTH);
    line(0, 20, 31, 20);
    setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
    line(0, 40, 100, 40);
  });
  // the dotted pattern is two pixels on, two off
  const int dotted[16] = {15, 15, 0, 0, 15, 15, 0, 0, 15, 15, 0, 0, 15, 15, 0, 0};
  for (int x = 0; x < 16; ++x) EXPECT_EQ(getpixel(x, 10), dotted[x]) << x;
  // The highest bit of the pattern comes first: 0xF000 lights 4 pixels and skips 12, and the
  // pattern starts again at x = 16.
  for (int x = 0; x < 32; ++x) EXPECT_EQ(getpixel(x, 20), (x % 16) < 4 ? WHITE : 0) << x;
  // Rows 38 and 42 are included to show that the thick line is exactly three rows, centred on y =
  // 40.
  for (int y = 38; y <= 42; ++y) EXPECT_EQ(getpixel(50, y), (y >= 39 && y <= 41) ? WHITE : 0) << y;
}

TEST(Circle, RadiusAndSymmetry) {
  on_fresh_screen([] {
    setcolor(LIGHTCYAN);
    circle(100, 100, 3);
  });
  EXPECT_EQ(getpixel(103, 100), LIGHTCYAN);
  EXPECT_EQ(getpixel(97, 100), LIGHTCYAN);
  EXPECT_EQ(getpixel(100, 103), LIGHTCYAN);
  EXPECT_EQ(getpixel(100, 97), LIGHTCYAN);
  EXPECT_EQ(getpixel(100, 100), 0);
  // The search reaches 10 pixels from the centre, so a stray pixel outside radius 3 would widen
  // the box.
  const ink_box k = ink_in(90, 90, 110, 110);
  EXPECT_EQ(k.l, 97);
  EXPECT_EQ(k.r, 103);
  EXPECT_EQ(k.t, 97);
  EXPECT_EQ(k.b, 103);
  for (int dy = -3; dy <= 3; ++dy)
    for (int dx = -3; dx <= 3; ++dx) EXPECT_EQ(getpixel(100 + dx, 100 + dy), getpixel(100 - dx, 100 + dy));
}

// Both colours are moved off their start values first, otherwise the checks would pass even if
// initfond did nothing.
TEST(Settings, InitfondGivesTheScreensStartValues) {
  on_fresh_screen([] {
    setcolor(3);
    setbkcolor(2);
    initfond();
    EXPECT_EQ(getcolor(), YELLOW);
    EXPECT_EQ(getbkcolor(), BLACK);
    outtextxy(0, 7, "X");  // left and bottom: the 8 x 8 text ends on row 7
  });
  // Bottom alignment at y = 7 puts the 8 rows at 0 to 7, so the recorded item has its top at y =
  // 0. The ink itself may end higher than row 7, hence the "at most".
  const ink_box k = ink_in(0, 0, 20, 20);
  EXPECT_FALSE(k.empty());
  EXPECT_LE(k.b, 7);
  EXPECT_EQ(k.l, 0);
  EXPECT_EQ(platform::text_items().at(0).y, 0);
}

}  // namespace
