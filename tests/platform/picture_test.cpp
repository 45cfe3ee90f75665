// F12 taken where keys are read, the screen kept and put back, numbered pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/picture.h"
#include "screen_fixture.h"

namespace {

// Installs a picture handler for one test and removes it afterwards.
struct handler_scope {
  // The platform keeps the handler beyond this call, and a handler may capture a test's locals by
  // reference. Declare the scope after those locals, so that it is destroyed, and the handler
  // removed, before they are.
  explicit handler_scope(std::function<void()> h) { platform::set_picture_handler(std::move(h)); }
  // An empty function stands for no handler. This also runs when an ASSERT leaves the test early,
  // so the next test starts without one.
  ~handler_scope() { platform::set_picture_handler({}); }
};

TEST(PictureKey, F12NeverReachesTheProgramWhetherWaitedForOrPolled) {
  int pictures = 0;
  std::uint16_t inside = 0;
  handler_scope h([&] {
    ++pictures;
    inside = static_cast<std::uint16_t>(bioskey(0));  // while it runs, F12 is a key like others
  });
  std::uint16_t polled = 0, waited = 0, last = 0;
  const auto r = platform::run_script("key F12\nkey F12\nkey a\nkey F12\nkey Esc\nkey b\n", [&] {
    polled = static_cast<std::uint16_t>(bioskey(1));  // F12 then F12 inside the handler, then a
    waited = static_cast<std::uint16_t>(bioskey(0));  // a
    last = static_cast<std::uint16_t>(bioskey(0));    // F12 then Esc inside the handler, then b
  });
  ASSERT_EQ(r.status, 0) << r.message;
  // The script has three F12 but only two pictures: the second F12 was read by the handler itself,
  // which is not entered again while it runs.
  EXPECT_EQ(pictures, 2);
  EXPECT_EQ(polled, key_code_for_name("a"));
  EXPECT_EQ(waited, key_code_for_name("a"));
  // The handler's second run overwrote the F12 that its first run had stored.
  EXPECT_EQ(inside, keys::ESC);
  EXPECT_EQ(last, key_code_for_name("b"));
}

// Depends on no handler being installed, which is why the other test removes its own through
// handler_scope.
TEST(PictureKey, WithoutHandlerF12IsAnOrdinaryKey) {
  int code = 0;
  ASSERT_EQ(platform::run_script("key F12\n", [&] { code = bioskey(0); }).status, 0);
  EXPECT_EQ(code, keys::F12);
}

TEST(PictureKey, AKeptScreenComesBackWithItsTextsAndSettings) {
  on_fresh_screen([] {
    setcolor(YELLOW);
    outtextxy(100, 100, "kept text");
    setfillstyle(SOLID_FILL, BLUE);
    bar(10, 10, 50, 50);
    const auto before = frame_copy();
    const std::string listing = platform::screen_listing();
    // The listing and the frame are noted before the screen is overwritten. The red bar then
    // covers all 640 x 480 pixels, so whatever matches afterwards must come from the saved state,
    // as must the text list without "notice" and the colour YELLOW.
    const auto kept = platform::save_screen();
    setfillstyle(SOLID_FILL, RED);
    bar(0, 0, 639, 479);
    setcolor(GREEN);
    outtextxy(5, 5, "notice");
    platform::restore_screen(*kept);
    EXPECT_EQ(frame_copy(), before);
    EXPECT_EQ(platform::screen_listing(), listing);
    EXPECT_EQ(getcolor(), YELLOW);
  });
}

// Letters become lower case, a run of other characters becomes one underscore and none is left at
// the ends: " / " between E0 and k turns into a single "_". A label with nothing usable gives
// "screen".
TEST(PictureKey, ScreenLabels) {
  const std::pair<const char*, const char*> cases[] = {
      {"Limits Selection", "limits_selection"}, {"main_menu", "main_menu"},
      {"  E0 / k-weight: 2 ", "e0_k_weight_2"},  {"***", "screen"}, {"", "screen"}};
  for (const auto& [label, name] : cases) {
    platform::name_screen(label);
    EXPECT_EQ(platform::screen_name(), name) << label;
  }
}

TEST(PictureKey, NumberedPicturesNeverReplaceAnEarlierOne) {
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "picture_numbers";
  // The numbers depend on the files already there, so leftovers of an earlier run would shift
  // them.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  // Occupies number 2, so the two pictures must take 1 and then 3.
  std::ofstream(dir / "p_2.png") << "earlier";
  std::string first, second, refused;
  on_fresh_screen([&] {
    first = platform::write_numbered_png((dir / "p").string());
    second = platform::write_numbered_png((dir / "p").string());
    // A missing directory gives an empty name and is not created, as the check near the end
    // confirms.
    refused = platform::write_numbered_png((dir / "no_such_dir" / "p").string());
  });
  EXPECT_EQ(first, (dir / "p_1.png").string());
  EXPECT_EQ(second, (dir / "p_3.png").string());
  EXPECT_EQ(refused, "");
  std::ifstream earlier(dir / "p_2.png");
  std::string text;
  earlier >> text;
  EXPECT_EQ(text, "earlier");
  EXPECT_GT(std::filesystem::file_size(dir / "p_1.png"), 100u);
  EXPECT_FALSE(std::filesystem::exists(dir / "no_such_dir"));
  std::filesystem::remove_all(dir);
}

}  // namespace
