// The y title of the plot window in low windows: it stays inside the window, between the two
// captions, so that nothing the window draws lies outside what erasing it covers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/done.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "ui/bgraf.h"

namespace {

// A straight two-point spectrum of file type `type`.
fichier spectrum(int type) {
  fichier c;
  float** m = matriz(2, 2);
  m[0][0] = 0, m[1][0] = -1.5f, m[0][1] = 800, m[1][1] = 2.5f;
  c.data(m, 2, 2);
  free_matriz(m);
  c.indexer(type, 1);
  c.nomf("gaas");
  return c;
}

// The vertical text item written at the y title's column, or nullptr.
const platform::text_item* y_title(const std::vector<platform::text_item>& items,
                                   const bgraf& g) {
  for (const auto& it : items)
    if (it.h >= it.w && it.x <= g.ixmin - 35 && g.ixmin - 35 < it.x + it.w) return &it;
  return nullptr;
}

struct Window {
  int yi, rows;  // first cell row and height in cells, columns 1 to 56 as on the screens
};

TEST(BgrafTitles, LowWindowShortensTheYTitleAndDrawsNothingOutsideWhatErasingCovers) {
  struct Case {
    Window w;
    int type;
    const char* title;  // the y title shown
  };
  const Case cases[] = {
      // the two plots of the background screens
      {{12, 10}, 4, "EXAFS Signal"},
      {{1, 10}, 3, "Absorbtion"},
      {{1, 10}, 1, "Intensity"},
      {{12, 10}, 7, "k2*Amplitude"},
      {{12, 10}, 9, "FChi(k)"},
      {{12, 10}, 15, "Y"},
      // lower still: the title without its unit is cut to the characters that fit
      {{1, 7}, 4, "EXAFS Si"},
      // high enough: the whole title
      {{1, 20}, 4, "EXAFS Signal (arb. unit.)"},
      {{1, 15}, 2, "Absorbtion (arb. unit.)"},
  };
  constexpr int outside = 4;  // what the screen shows around the window
  for (const auto& k : cases) {
    SCOPED_TRACE(std::to_string(k.w.rows) + " rows, type " + std::to_string(k.type));
    fichier c = spectrum(k.type);
    bgraf g(1, 1, k.w.yi, 55, k.w.rows, 1, 14, 1);
    g.ad_f(c, 0, 12);
    g.active_lin();
    g.ad_cr(0, 400, 0.5f, 12, 0);
    g.text_up("Upper caption", 15);
    g.text_dw("EXAFS Back 2", 15);
    const int left = 8 * g.win.xi - 1, top = 16 * g.win.yi - 4;
    const int right = 8 * g.win.xf + 4, bottom = 16 * g.win.yf + 1;
    auto res = platform::run_script("", [&] {
      initfond();
      setfillstyle(SOLID_FILL, outside);
      bar(0, 0, SCREEN_W - 1, SCREEN_H - 1);
      +g;

      auto items = platform::text_items();
      const platform::text_item* t = y_title(items, g);
      ASSERT_NE(t, nullptr);
      EXPECT_EQ(t->text, k.title);
      const int cy = (g.iymax - g.iymin) / 2 + g.iymin;
      EXPECT_EQ(t->y, cy - t->h / 2) << "centred on the frame";
      EXPECT_GT(t->y, 16 * (g.win.yi + 1)) << "below the upper caption";
      EXPECT_LE(t->y + t->h, 16 * (g.win.yf - 1) - 7) << "above the lower caption";

      const std::uint8_t* px = platform::frame();
      int strays = 0;
      for (int y = 0; y < SCREEN_H; ++y)
        for (int x = 0; x < SCREEN_W; ++x) {
          bool in = x >= left && x <= right && y >= top && y <= bottom;
          if (!in && px[y * SCREEN_W + x] != outside) ++strays;
        }
      EXPECT_EQ(strays, 0) << "pixels drawn outside the window";

      -g;
      int left_over = 0, wiped = 0;
      for (int y = 0; y < SCREEN_H; ++y)
        for (int x = 0; x < SCREEN_W; ++x) {
          bool in = x >= left && x <= right && y >= top && y <= bottom;
          int v = px[y * SCREEN_W + x];
          if (in && v != getbkcolor()) ++left_over;
          if (!in && v != outside) ++wiped;
        }
      EXPECT_EQ(left_over, 0) << "erasing leaves nothing of the window";
      EXPECT_EQ(wiped, 0) << "around the window the screen shows what it showed before";
    });
    ASSERT_EQ(res.status, 0) << res.message;
  }
}

}  // namespace
