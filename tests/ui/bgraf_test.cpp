// The plot window: frame and scale, whole-step axes, curves, cursors, zero line, erasing,
// point picking and mouse zoom, checked on the frame buffer and the screen's text items.
#include "ui/bgraf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/done.h"
#include "platform/backend.h"
#include "platform/graphics.h"

namespace {

// Colour index of a screen pixel (0 off the screen).
int at(int x, int y) { return getpixel(x, y); }

// A two-column spectrum of file type `type` drawn with trace type `trace`.
fichier curve(const std::vector<std::pair<float, float>>& pts, int type = 5, int trace = 1,
              const std::string& name = "gaas") {
  fichier c;
  float** m = matriz(2, static_cast<int>(pts.size()));
  for (std::size_t j = 0; j < pts.size(); ++j) {
    m[0][j] = pts[j].first;
    m[1][j] = pts[j].second;
  }
  c.data(m, 2, static_cast<int>(pts.size()));
  free_matriz(m);
  c.indexer(type, trace);
  c.nomf(name);
  return c;
}

// Runs body on a fresh screen with the given script as input; the status must be 0.
void on_screen(const std::function<void()>& body, const std::string& script = "") {
  auto res = platform::run_script(script, [&] {
    initfond();
    body();
  });
  ASSERT_EQ(res.status, 0) << res.message;
}

// Text items whose text is `s`.
std::vector<platform::text_item> items_with(const std::string& s) {
  std::vector<platform::text_item> out;
  for (const auto& it : platform::text_items())
    if (it.text == s) out.push_back(it);
  return out;
}

// The framed window of the treatment screens, bgraf(1, 2), shows x 0..4 and y 0..2:
// frame 64..432 by 64..288, 92 pixels per x unit, 112 per y unit.
bgraf framed_0_4() {
  bgraf g(1, 2);
  g.set_zoom(0, 0, 4, 2);
  return g;
}

TEST(BgrafFrame, FrameFollowsModeAndWindowCells) {
  struct Case {
    bgraf g;
    int ixmin, iymin, ixmax, iymax;
  };
  std::vector<Case> cases = {
      {bgraf(1, 2), 64, 64, 432, 288},                        // cells (1,1)-(56,21), framed
      {bgraf(0, 2), 8, 16, 448, 336},                         // same window, bare
      {bgraf(0, 1, 12, 55, 10, 1, 14, 40), 8, 192, 448, 352},  // the calibration energy plot
      {bgraf(1, 1, 1, 76, 23, 1, 14, 0), 64, 64, 600, 336},    // the View screen
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.g.ixmin, c.ixmin);
    EXPECT_EQ(c.g.iymin, c.iymin);
    EXPECT_EQ(c.g.ixmax, c.ixmax);
    EXPECT_EQ(c.g.iymax, c.iymax);
    EXPECT_LT(c.g.par.echx, 0) << "a new window takes its range from the curves";
  }
  bgraf g(1, 2);
  g.set_zoom(0, 0, 4, 2);
  g.nouvel_dimension(0, 2, 3, 40, 13);
  EXPECT_EQ(g.ixmin, 16);
  EXPECT_EQ(g.iymin, 48);
  EXPECT_EQ(g.ixmax, 320);
  EXPECT_EQ(g.iymax, 208);
  EXPECT_LT(g.par.echx, 0);
}

TEST(BgrafScale, ConversionsTruncateAndInvert) {
  bgraf g = framed_0_4();
  EXPECT_DOUBLE_EQ(g.par.echx, 92.0);
  EXPECT_DOUBLE_EQ(g.par.echy, -112.0);
  struct Case {
    double x, y;
    int px, py;
  };
  const Case cases[] = {
      {0, 0, 64, 288},  {4, 2, 432, 64},     {2, 1, 248, 176},
      {1.01, 0.5, 156, 232},  // 156.92 and 232: truncated, not rounded
      {-0.005, 2.004, 63, 63},  // a hair outside: 63.54 and 63.55
  };
  for (const auto& c : cases) {
    EXPECT_EQ(g.pixel_x(c.x), c.px) << c.x;
    EXPECT_EQ(g.pixel_y(c.y), c.py) << c.y;
  }
  EXPECT_DOUBLE_EQ(g.data_x(156), 1.0);
  EXPECT_DOUBLE_EQ(g.data_y(232), 0.5);
  EXPECT_DOUBLE_EQ(g.data_x(g.ixmax), 4.0);
  EXPECT_DOUBLE_EQ(g.data_y(g.iymin), 2.0);
  // Far points stay representable instead of overflowing an int.
  EXPECT_EQ(g.pixel_x(1e30), 1000000);
  EXPECT_EQ(g.pixel_y(1e30), -1000000);
}

TEST(BgrafScale, SetZoomOrdersCornersAndWidensSingleValues) {
  bgraf g = framed_0_4();
  g.set_zoom(20, 5, 10, 1);  // corners given from upper right to lower left
  float x0, y0, x1, y1;
  g.lire(x0, y0, x1, y1);
  EXPECT_EQ(x0, 10);
  EXPECT_EQ(y0, 1);
  EXPECT_EQ(x1, 20);
  EXPECT_EQ(y1, 5);
  EXPECT_GT(g.par.echx, 0) << "not taken for a reset range";
  // No height: one unit either side instead of a division by zero.
  g.set_zoom(0, 3, 4, 3);
  g.lire(x0, y0, x1, y1);
  EXPECT_EQ(y0, 2);
  EXPECT_EQ(y1, 4);
  EXPECT_DOUBLE_EQ(g.par.echy, -112.0);
  g.set_zoom(0, 0, std::nan(""), 1);
  g.lire(x0, y0, x1, y1);
  EXPECT_EQ(x1, 4) << "a corner that is not a number changes nothing";
  g.zoom_out();
  EXPECT_LT(g.par.echx, 0);
}

TEST(BgrafScale, WholeStepLimits) {
  struct Case {
    double a, b, lo, hi, n;
  };
  const Case cases[] = {
      {123, 498, 100, 500, 4},  {100, 600, 100, 700, 6},  {498, 123, 100, 500, 4},
      {100, 700, 100, 800, 7},  {-150, -20, -200, 0, 2},  {-3.5, 7.2, -10, 10, 2},
      {0.12, 0.57, 0.1, 0.6, 5}, {11800, 12400, 11800, 12500, 7},
  };
  for (const auto& c : cases) {
    double s[3] = {0, 0, 0};
    scale(c.a, c.b, s);
    EXPECT_NEAR(s[0], c.lo, 1e-9) << c.a << " " << c.b;
    EXPECT_NEAR(s[1], c.hi, 1e-9) << c.a << " " << c.b;
    EXPECT_NEAR(s[2], c.n, 1e-9) << c.a << " " << c.b;
  }
  double s[3] = {-1, -2, -3};
  scale(5, 5, s);
  EXPECT_EQ(s[0], -1);
  EXPECT_EQ(s[1], -2);
  EXPECT_EQ(s[2], -3);
}

TEST(BgrafAxes, AutomaticAxesGrowOnEveryDrawing) {
  fichier c = curve({{100, 0}, {350, 1}, {600, 0.5f}});
  bgraf g(1, 0);
  g.ad_f(c, 0, 14);
  g.auto_manu();
  float x0, y0, x1, y1;
  on_screen([&] {
    +g;
    g.lire(x0, y0, x1, y1);
    EXPECT_EQ(x0, 100);
    EXPECT_EQ(x1, 700);
    // Ticks on every second step of 100: pixel step trunc(368 / 600 * 100) = 61.
    for (int px : {64, 186, 308, 430}) EXPECT_EQ(at(px, g.iymax - 4), 10) << px;
    EXPECT_EQ(at(125, g.iymax - 4), 1) << "no tick on odd steps";
    EXPECT_EQ(at(g.ixmin + 4, 176), 1) << "no y ticks with automatic axes";
    EXPECT_EQ(items_with("300.").size(), 1u);
    +g;
    g.lire(x0, y0, x1, y1);
    EXPECT_EQ(x0, 100);
    EXPECT_EQ(x1, 800);
  });
  g.auto_manu();  // off again: back to the curves' own range
  on_screen([&] { +g; });
  g.lire(x0, y0, x1, y1);
  EXPECT_EQ(x0, 100);
  EXPECT_EQ(x1, 600);
}

TEST(BgrafAxes, FourTicksWithValuesAndTitlesOfTheFileType) {
  fichier c = curve({{0, 0}, {4, 2}}, 5);
  bgraf g = framed_0_4();
  g.ad_f(c, 0, 14);
  on_screen([&] {
    +g;
    for (int px : {64, 156, 248, 340}) EXPECT_EQ(at(px, g.iymax - 5), 10) << px;
    for (int py : {288, 232, 176, 120}) EXPECT_EQ(at(g.ixmin + 5, py), 10) << py;
    EXPECT_EQ(at(386, g.iymax - 5), 1);
    // x values with two decimals left of each tick, y values with one decimal.
    auto x1 = items_with("1.00");
    ASSERT_EQ(x1.size(), 1u);
    EXPECT_EQ(x1[0].x, 156 - 24);
    EXPECT_EQ(items_with("3.00").size(), 1u);
    EXPECT_EQ(items_with("1.0").size(), 1u);
    EXPECT_EQ(items_with("1.5").size(), 1u);
    EXPECT_EQ(items_with("k (1/\xC3\x85)").size(), 1u) << "k title with the Angstrom sign";
    EXPECT_EQ(items_with("EXAFS Signal (arb. unit.)").size(), 1u);
    EXPECT_EQ(items_with("gaas.exk").size(), 1u) << "legend: name and extension";
  });

  struct Case {
    int type;
    const char* x;
    const char* y;
  };
  const Case cases[] = {
      {1, "Pixel", "Intensity (arb. unit.)"},
      {3, "Energy (eV)", "Absorbtion (arb. unit.)"},
      {7, "d (\xC3\x85)", "k2*Amplitude (arb. unit.)"},
      {10, "k (1/\xC3\x85)", "FChi(k)"},
      {14, "Energy (eV)", "Pixel"},
      {15, "X", "Y"},
  };
  for (const auto& k : cases) {
    c.indexer(k.type);
    on_screen([&] {
      +g;
      EXPECT_EQ(items_with(k.x).size(), 1u) << k.type;
      EXPECT_EQ(items_with(k.y).size(), 1u) << k.type;
    });
  }
}

TEST(BgrafAxes, TickTextsTellTheTicksApart) {
  struct Case {
    std::vector<double> v;
    int decimals;
    std::vector<std::string> texts;
    int exposant;
  } cases[] = {
      {{0.0, 0.5, 1.0, 1.5}, 1, {".0", ".5", "1.0", "1.5"}, 0},                 // one decimal does
      {{-0.0625, 0.0, 0.0625, 0.125}, 1, {"-.06", ".00", ".06", ".12"}, 0},     // two needed
      {{1.0, 1.0 + 0x1p-16, 1.0 + 0x1p-15, 1.0 + 0x3p-16}, 1,                    // 4 do not
       {"100000.0", "100001.5", "100003.0", "100004.5"}, -5},
      {{3.0, 3.0, 3.0, 3.0}, 1, {"3.0", "3.0", "3.0", "3.0"}, 0},               // nothing tells
      {{100, 200, 300}, 0, {"100.", "200.", "300."}, 0},
  };
  for (const auto& c : cases) {
    int exposant = 99;
    EXPECT_EQ(tick_texts(c.v.data(), static_cast<int>(c.v.size()), c.decimals, exposant), c.texts)
        << c.texts[0];
    EXPECT_EQ(exposant, c.exposant) << c.texts[0];
  }
}

TEST(BgrafAxes, TickValuesOfALowWindowNeitherRepeatNorOverlap) {
  // The 10-row window of the background screens, y from -0.4 to 0.2; and the chi plot's
  // small values, below the first decimal.
  for (const auto& range : {std::pair<float, float>{-0.4f, 0.2f}, {-0.0009f, 0.0012f}}) {
    fichier c = curve({{0, range.first}, {4, range.second}}, 4);
    bgraf g(1, 1, 1, 55, 10, 1, 10, 0);
    g.ad_f(c, 0, 14);
    on_screen([&] {
      +g;
      // the y values: upright items in the column left of the frame
      std::vector<platform::text_item> values;
      for (const auto& it : platform::text_items())
        if (it.x == g.ixmin - 10 && it.h > it.w) values.push_back(it);
      ASSERT_GE(values.size(), 1u) << range.first;
      for (std::size_t i = 0; i < values.size(); ++i) {
        EXPECT_GE(values[i].y, 16 * 2 + 1) << "below the upper caption";
        for (std::size_t j = i + 1; j < values.size(); ++j) {
          EXPECT_NE(values[i].text, values[j].text);
          const bool apart = values[i].y + values[i].h + 8 <= values[j].y || values[j].y + values[j].h + 8 <= values[i].y;
          EXPECT_TRUE(apart) << values[i].text << " and " << values[j].text;
        }
      }
    });
  }
}

TEST(BgrafCurves, PolylineBridgesInvisiblePointsAndMarkersAreCircles) {
  // The middle point lies above the range; the line joins its two neighbours.
  fichier line3 = curve({{0, 1}, {2, 5}, {4, 1}});
  bgraf g = framed_0_4();
  g.ad_f(line3, 0, 14);
  on_screen([&] {
    +g;
    for (int px : {64, 150, 248, 400, 432}) EXPECT_EQ(at(px, 176), 14) << px;
    EXPECT_EQ(at(248, 100), 1) << "no segment towards the invisible point";
  });

  fichier slope = curve({{0, 0}, {2, 2}});  // (64, 288) to (248, 64)
  g.ad_f(slope, 0, 12);
  on_screen([&] {
    +g;
    EXPECT_EQ(at(156, 176), 12);
    EXPECT_EQ(at(64, 288), 12);
  });

  fichier marks = curve({{2, 1}, {3, 5}}, 5, 2);
  g.ad_f(marks, 0, 11);
  on_screen([&] {
    +g;
    EXPECT_EQ(at(251, 176), 11);
    EXPECT_EQ(at(248, 173), 11);
    EXPECT_EQ(at(248, 176), 1) << "a circle, not a dot";
  });
}

TEST(BgrafCurves, CurveOutsideTheRangeDrawsOnlyItsLegend) {
  fichier far = curve({{10, 10}, {20, 20}}, 5, 1, "far");
  bgraf g = framed_0_4();
  g.ad_f(far, 0, 14);
  on_screen([&] {
    +g;
    int inside = 0;
    for (int y = g.iymin; y <= g.iymax; ++y)
      for (int x = g.ixmin; x <= g.ixmax; ++x) inside += at(x, y) == 14;
    EXPECT_EQ(inside, 0);
    auto legend = items_with("far.exk");
    ASSERT_EQ(legend.size(), 1u);
    EXPECT_EQ(legend[0].x + legend[0].w - 1, 384) << "right-justified at 8 * (56 - 8)";
  });
}

TEST(BgrafCurves, CurveListHoldsTwentyAndModeZeroReplaces) {
  std::vector<fichier> files(21);
  bgraf g(1, 0);
  for (auto& f : files) g.ad_f(f, 1, 14);
  EXPECT_EQ(g.numfic, 20);
  EXPECT_EQ(g.f[19].fic, &files[19]);
  g.ad_f(files[20], 0, 12);
  EXPECT_EQ(g.numfic, 1);
  EXPECT_EQ(g.f[0].fic, &files[20]);
  EXPECT_EQ(g.f[0].col, 12);
}

TEST(BgrafCurves, RangeFromCurvesCoversThemAllAndSurvivesFlatOrMissingCurves) {
  fichier a = curve({{1, -1}, {3, 2}});
  fichier b = curve({{2, 0}, {5, 1}});
  bgraf g(1, 0);
  g.ad_f(a, 0, 14);
  g.ad_f(b, 1, 12);
  float x0, y0, x1, y1;
  on_screen([&] { +g; });
  g.lire(x0, y0, x1, y1);
  EXPECT_EQ(x0, 1);
  EXPECT_EQ(x1, 5);
  EXPECT_EQ(y0, -1);
  EXPECT_EQ(y1, 2);

  // A flat curve is widened to one unit either side and drawn across the middle row.
  fichier flat = curve({{0, 3}, {4, 3}});
  g.ad_f(flat, 0, 14);
  g.zoom_out();
  on_screen([&] {
    +g;
    EXPECT_EQ(at(248, 176), 14);
  });
  g.lire(x0, y0, x1, y1);
  EXPECT_EQ(y0, 2);
  EXPECT_EQ(y1, 4);

  // Without curves the window is drawn and the range stays reset for the next drawing.
  bgraf empty(1, 0);
  on_screen([&] { +empty; });
  EXPECT_LT(empty.par.echx, 0);
  EXPECT_EQ(items_with("X").size(), 1u) << "titles of no file type";
}

TEST(BgrafCursors, DrawnWithinTheRangeAndCutAtTheFrame) {
  // x 0..400 over 368 pixels: 0.02 beyond the range still falls on the frame's last column,
  // so only the range test keeps such a cursor off the screen.
  bgraf g(1, 4);
  g.set_zoom(0, 0, 400, 2);
  on_screen([&] {
    +g;
    // On the right edge of the range: drawn, its arm cut at the frame.
    g.ad_cr(0, 400.0f, 1.0f, 12, 1);
    EXPECT_EQ(at(432, 176), 12);
    EXPECT_EQ(at(426, 176), 12);
    EXPECT_EQ(at(425, 176), 1) << "half-length 6";
    EXPECT_NE(at(434, 176), 12) << "arm beyond the frame";
    g.ad_cr(1, 400.005f, 0.5f, 13, 1);
    EXPECT_EQ(at(429, 232), 13) << "within 0.01 of the range";
    g.ad_cr(2, 400.02f, 1.5f, 11, 1);
    EXPECT_NE(at(429, 120), 11) << "0.02 beyond the range";
    // On the bottom edge: the lower arm is cut.
    g.ad_cr(3, 200.0f, 0.0f, 11, 1);
    EXPECT_EQ(at(248, 283), 11);
    EXPECT_NE(at(248, 290), 11);
  });
  // The same cursors after a full drawing; an inactive one disappears.
  g.desactiv_croix(1);
  on_screen([&] {
    +g;
    EXPECT_EQ(at(430, 176), 12);
    EXPECT_NE(at(429, 232), 13);
    EXPECT_NE(at(429, 120), 11);
    g.activ_croix(1);
    EXPECT_EQ(at(429, 232), 13);
  });
}

TEST(BgrafCursors, NumbersBesideTheCross) {
  bgraf g(1, 3);
  g.set_zoom(0, 0, 4, 2);
  g.ad_cr(0, 2.0f, 1.0f, 12, 0);    // middle: number 10 pixels lower
  g.ad_cr(1, 3.95f, 0.05f, 12, 0);  // near the lower right corner: 10 pixels left
  g.ad_cr(2, 1.0f, 1.0f, 12, 1);    // no number
  on_screen([&] {
    +g;
    auto one = items_with("1");
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].x, 248);
    EXPECT_GT(one[0].y, 176);
    auto two = items_with("2");
    ASSERT_EQ(two.size(), 1u);
    EXPECT_EQ(two[0].x, g.pixel_x(3.95) - 10);
    EXPECT_LT(two[0].y, g.pixel_y(0.05));
    EXPECT_EQ(items_with("3").size(), 0u);
  });
}

TEST(BgrafCursors, DeleteShiftsSlotsDownAndReturnGivesAll) {
  bgraf g(1, 3);
  g.ad_cr(0, 1, 10, 12, 0);
  g.ad_cr(1, 2, 20, 12, 0);
  g.ad_cr(2, 3, 30, 12, 0);
  g.ad_cr(3, 9, 90, 12, 0);  // no such slot: ignored
  g.del_croix(0);
  float xs[3], ys[3];
  g.return_croix(xs, ys);
  EXPECT_EQ(xs[0], 2);
  EXPECT_EQ(ys[0], 20);
  EXPECT_EQ(xs[1], 3);
  EXPECT_EQ(ys[1], 30);
  EXPECT_EQ(g.cr[0].status, 1);
  EXPECT_EQ(g.cr[1].status, 1);
  EXPECT_EQ(g.cr[2].status, 0);
}

TEST(BgrafDrawing, ZeroLineCaptionsAndErasing) {
  bgraf g(1, 0);
  g.set_zoom(0, -1, 4, 1);
  g.active_lin();
  g.text_up("Smoothing", 15);
  g.text_dw(std::string(70, 'w'), 13);
  on_screen([&] {
    setfillstyle(SOLID_FILL, 4);
    bar(0, 0, 639, 479);
    +g;
    EXPECT_EQ(at(200, 176), 10);
    auto up = items_with("Smoothing");
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(up[0].x, 24);
    EXPECT_EQ(up[0].colour, 15);
    EXPECT_EQ(items_with(std::string(60, 'w')).size(), 1u) << "60 characters shown";
    -g;
    for (int y = 12; y <= 337; ++y)
      for (int x = 7; x <= 452; ++x) ASSERT_EQ(at(x, y), 0) << x << "," << y;
    EXPECT_EQ(at(6, 100), 4);
    EXPECT_EQ(at(453, 100), 4);
    EXPECT_EQ(at(100, 11), 4);
    EXPECT_EQ(at(100, 338), 4);
  });
  // y = 0 below the range: no line outside the frame.
  g.set_zoom(0, 1, 4, 3);
  on_screen([&] {
    +g;
    ASSERT_EQ(g.pixel_y(0), 400);
    EXPECT_EQ(at(200, 400), 0);
  });
}

TEST(BgrafMouse, PointPickingReturnsRoundedDataCoordinates) {
  bgraf g = framed_0_4();
  float x = -7, y = -7;
  int r = -1;
  on_screen(
      [&] {
        +g;
        r = g.srg(x, y);
        // The sprite drawn while the pointer rested at (300, 200) is gone, and none is
        // left where the button was pressed.
        for (auto [px, py] : {std::pair{303, 200}, {300, 197}, {160, 176}, {157, 179}})
          EXPECT_EQ(at(px, py), 1) << px << "," << py;
      },
      "mouse 300 200\nclick left 157 176\n");
  EXPECT_EQ(r, 1);
  EXPECT_FLOAT_EQ(x, 1.011f);  // 93 / 92 = 1.01087 to the nearest 0.001
  EXPECT_FLOAT_EQ(y, 1.0f);

  // The pointer is kept inside the frame.
  on_screen([&] { r = g.srg(x, y); }, "mouse 5 470\nclick left\n");
  EXPECT_EQ(r, 1);
  EXPECT_FLOAT_EQ(x, 0.0f);
  EXPECT_FLOAT_EQ(y, 0.0f);

  x = y = -7;
  on_screen([&] { r = g.srg(x, y); }, "mouse 200 100\nclick right\n");
  EXPECT_EQ(r, 0);
  EXPECT_EQ(x, -7);
  EXPECT_EQ(y, -7);
}

TEST(BgrafMouse, ZoomRectangleCornersInDragOrder) {
  bgraf g = framed_0_4();
  float a0 = 0, b0 = 0, a1 = 0, b1 = 0;
  int r = -1;
  std::vector<std::uint8_t> before;
  on_screen(
      [&] {
        +g;
        before.assign(platform::frame(), platform::frame() + SCREEN_W * SCREEN_H);
        r = g.souris_zoom(a0, b0, a1, b1);
        // The last rubber band stays; the one drawn on the way is gone.
        EXPECT_NE(at(200, 120), before[120 * SCREEN_W + 200]);
        EXPECT_EQ(at(300, 150), before[150 * SCREEN_W + 300]);
      },
      "click left 340 232\nmouse 300 150\nclick left 156 120\n");
  EXPECT_EQ(r, 1);
  EXPECT_FLOAT_EQ(a0, 3.0f);  // from lower right ...
  EXPECT_FLOAT_EQ(b0, 0.5f);
  EXPECT_FLOAT_EQ(a1, 1.0f);  // ... to upper left
  EXPECT_FLOAT_EQ(b1, 1.5f);

  on_screen([&] { r = g.souris_zoom(a0, b0, a1, b1); }, "mouse 200 200\nclick right\n");
  EXPECT_EQ(r, 0);
  on_screen([&] { r = g.souris_zoom(a0, b0, a1, b1); },
            "click left 200 200\nmouse 250 250\nclick right\nclick left 300 250\n");
  EXPECT_EQ(r, 1) << "only the left button ends the drag";
  EXPECT_FLOAT_EQ(a1, g.data_x(300));
}

TEST(BgrafPicture, GaasExafsWithCursors) {
  // The chi(k) of GaAs as a treatment screen shows it; the picture is kept as plot.png.
  fichier chi;
  std::string err;
  ASSERT_EQ(read_data_file(std::string(FIXTURE_DIR) + "/gaas/gaas_larch.exk", 2, chi, err), 1)
      << err;
  chi.lecnomtot("gaas_larch.exk");
  chi.indexer(5);
  const int j3 = 60, j12 = 240;  // k = 3 and k = 12
  ASSERT_FLOAT_EQ(chi.data(0, j3), 3.0f);
  ASSERT_FLOAT_EQ(chi.data(0, j12), 12.0f);
  bgraf g(1, 2);
  g.ad_f(chi, 0, 14);
  g.text_up("Fourier Transform", 15);
  g.text_dw("F3:Start  SF3:End", 13);
  g.active_lin();
  g.ad_cr(0, chi.data(0, j3), chi.data(1, j3), 12, 0);
  g.ad_cr(1, chi.data(0, j12), chi.data(1, j12), 12, 0);
  on_screen([&] {
    +g;
    // The range is the curve's own: its first and last points touch the frame's sides.
    EXPECT_EQ(at(g.ixmin, g.pixel_y(chi.data(1, 0))), 14);
    EXPECT_EQ(at(g.pixel_x(chi.data(0, chi.nnpt() - 1)) - 1,
                 g.pixel_y(chi.data(1, chi.nnpt() - 1))), 14);
    for (int j : {j3, j12}) {
      int px = g.pixel_x(chi.data(0, j)), py = g.pixel_y(chi.data(1, j));
      EXPECT_EQ(at(px - 5, py), 12);
      EXPECT_EQ(at(px, py - 5), 12);
    }
    EXPECT_EQ(at(g.ixmin + 200, g.pixel_y(0)), 10) << "zero line";
    EXPECT_EQ(items_with("gaas_larch.exk").size(), 1u);
    EXPECT_TRUE(platform::write_png("plot.png"));
  });
}

}  // namespace
