// Key codes: names as scripts write them, SDL presses in the window, and the key readers.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/backend.h"
#include "platform/keyboard.h"
#include "platform/window.h"

namespace {

// Follows a key from its source to the program. Script names, SDL presses and SDL text input are
// turned into 16-bit codes with the scan code in the high byte and the character in the low byte,
// 0 there for keys such as F1. The last tests feed such keys through run_script to lecturetouche,
// bioskey, getch and kbhit. In between, the window tests check how the 640 x 480 screen is fitted
// into a window and how mouse positions are mapped back.
struct name_case {
  const char* name;
  std::uint16_t code;
};

// Names are case-sensitive, and an unknown one gives 0: "Esc" is a key, "esc" is not. "a" and "A"
// share the high byte 0x1E and differ in the low one, while "." and "KP." share the character 0x2E
// and differ in the scan code.
TEST(KeyNames, GiveTheBiosCodes) {
  const name_case cases[] = {
      {"F1", 0x3B00},    {"F10", 0x4400},   {"S-F1", 0x5400},      {"S-F10", 0x5D00},
      {"Esc", 0x011B},   {"Enter", 0x1C0D}, {"Backspace", 0x0E08}, {"Tab", 0x0F09},
      {"Up", 0x4800},    {"Down", 0x5000},  {"Left", 0x4B00},      {"Right", 0x4D00},
      {"PgUp", 0x4900},  {"PgDn", 0x5100},  {"Home", 0x4700},      {"End", 0x4F00},
      {"KP.", 0x532E},   {".", 0x342E},     {"Space", 0x3920},     {"a", 0x1E61},
      {"A", 0x1E41},     {"y", 0x1579},     {"Y", 0x1559},         {"1", 0x0231},
      {"0", 0x0B30},     {"-", 0x0C2D},     {"?", 0x353F},         {"F11", 0x8500},
      {"F12", 0x8600},   {"F13", 0},        {"S-F11", 0},          {"esc", 0},
      {"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(key_code_for_name(c.name), c.code) << c.name;
}

// A code of 0 means that the press itself delivers no key. sym is what the layout puts on the key,
// sc is where the key sits.
struct press_case {
  int sym, sc;
  unsigned mod;
  bool laptop;
  std::uint16_t code;
  const char* what;
};

// Keys that type a character must give 0 here, because the same keystroke also arrives as text
// input and would otherwise count twice. Ctrl combinations have to be coded from the press. The
// Ctrl-Q row has the symbol q at the position of A and expects q's scan code 0x10, so the symbol
// decides.
TEST(WindowKeys, SdlPressesBecomeBiosCodes) {
  const press_case cases[] = {
      {SDLK_F3, SDL_SCANCODE_F3, 0, false, 0x3D00, "F3"},
      {SDLK_F3, SDL_SCANCODE_F3, KMOD_LSHIFT, false, 0x5600, "shifted F3"},
      {SDLK_F10, SDL_SCANCODE_F10, KMOD_RSHIFT, false, 0x5D00, "shifted F10"},
      {SDLK_F11, SDL_SCANCODE_F11, 0, false, 0x8500, "F11"},
      {SDLK_F12, SDL_SCANCODE_F12, KMOD_LSHIFT, false, 0x8600, "F12, also shifted"},
      {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 0, false, 0x011B, "Esc"},
      {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 0, false, 0x1C0D, "keypad Enter"},
      {SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, KMOD_NUM, false, 0x532E, "keypad decimal point"},
      {SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, KMOD_NUM, true, 0x532E, "keypad point on a laptop"},
      {SDLK_KP_COMMA, SDL_SCANCODE_KP_COMMA, KMOD_NUM, false, 0x532E, "keypad comma of a German layout"},
      {SDLK_c, SDL_SCANCODE_C, KMOD_LCTRL, false, 0x2E03, "Ctrl-C"},
      {SDLK_q, SDL_SCANCODE_A, KMOD_LCTRL, false, 0x1011, "Ctrl-Q where a French layout puts q"},
      // keys that type characters give them through text input
      {SDLK_PERIOD, SDL_SCANCODE_PERIOD, 0, false, 0, "main full stop"},
      {SDLK_a, SDL_SCANCODE_A, KMOD_LSHIFT, false, 0, "shifted a"},
      {SDLK_1, SDL_SCANCODE_1, KMOD_LSHIFT, false, 0, "shifted 1"},
      {SDLK_SPACE, SDL_SCANCODE_SPACE, 0, false, 0, "Space"},
      {SDLK_KP_7, SDL_SCANCODE_KP_7, KMOD_NUM, false, 0x4737, "keypad 7 with Num Lock"},
      {SDLK_KP_7, SDL_SCANCODE_KP_7, 0, false, 0x4700, "keypad 7 as Home"},
      {SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, 0, false, 0x5100, "PgDn"},
      {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, false, 0, "Shift alone"},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::window_key_code(c.sym, c.sc, c.mod, c.laptop), c.code) << c.what;
}

// codes is a list because one text input can carry several characters, and they must come out in
// typing order.
struct text_case {
  const char* text;
  bool laptop;
  std::vector<std::uint16_t> codes;
  const char* what;
};

// The text is UTF-8. A character that belongs to no key still gives a code with 0 as its high
// byte: its code page 437 byte, as 0x82 for e acute, or 0xFF if the page lacks it. With laptop
// set, "." gives the same 0x532E as the keypad's point.
TEST(WindowKeys, TextInputBecomesTheCodesOfItsCharacters) {
  const text_case cases[] = {
      {"a", false, {0x1E61}, "a"},
      {"A", false, {0x1E41}, "A, shifted or with Caps Lock"},
      {".", false, {0x342E}, "main full stop: the decimal point of decimal fields too"},
      {".", true, {0x532E}, "main full stop on a laptop: the keypad's point"},
      {"q", false, {0x1071}, "q, wherever the layout puts it"},
      {"@", false, {0x0340}, "@ typed with AltGr"},
      {" ", false, {0x3920}, "Space"},
      {"12", false, {0x0231, 0x0332}, "two characters of one input"},
      {"\xC3\xA9", false, {0x0082}, "e acute: its code page 437 byte, refused by the fields"},
      {"\xE2\x82\xAC", false, {0x00FF}, "euro sign: not in code page 437"},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::window_text_codes(c.text, c.laptop), c.codes) << c.what;
}

TEST(WindowScale, LargestWholeFactorAndMouseBackToPixels) {
  EXPECT_EQ(platform::window_scale_for(1280, 1024), 2);
  // The smaller ratio decides, rounded down: 1920 / 640 is 3 but 1050 / 480 is about 2.2, so the
  // scale is 2.
  EXPECT_EQ(platform::window_scale_for(1920, 1050), 2);
  EXPECT_EQ(platform::window_scale_for(2560, 1440), 3);
  // A window lower than the screen would round down to 0, so the scale is kept at 1 or more.
  EXPECT_EQ(platform::window_scale_for(800, 400), 1);
  int x, y;
  const platform::picture_rect two = platform::letterbox(1280, 960);
  EXPECT_EQ((std::vector<int>{two.x, two.y, two.w, two.h}), (std::vector<int>{0, 0, 1280, 960}));
  // At scale 2, 641 / 2 rounds down to 320 and 959 / 2 to 479, the last row.
  platform::window_to_screen(641, 959, two, x, y);
  EXPECT_EQ(x, 320);
  EXPECT_EQ(y, 479);
  // Positions outside the picture are clamped to the screen, so callers get x from 0 to 639 and y
  // from 0 to 479.
  platform::window_to_screen(5000, -3, platform::letterbox(1920, 1440), x, y);
  EXPECT_EQ(x, 639);
  EXPECT_EQ(y, 0);
}

// The picture keeps the ratio 4:3. For 1920 x 1080 the height is the limit: the width becomes 1080
// * 4 / 3 = 1440, and the remaining 480 is split into bars of 240. A window of size 0 must give an
// empty rectangle.
TEST(WindowScale, AResizedWindowShowsThePictureInItsProportionsBetweenBars) {
  struct {
    int w, h;
    std::vector<int> rect;  // x, y, w, h of the picture
    const char* what;
  } cases[] = {
      {1920, 1080, {240, 0, 1440, 1080}, "maximised on a wide display: bars left and right"},
      {800, 1000, {0, 200, 800, 600}, "tall window: bars above and below"},
      {1000, 750, {0, 0, 1000, 750}, "the proportions of the screen: no bar"},
      {0, 0, {0, 0, 0, 0}, "a window of no size"},
  };
  for (const auto& c : cases) {
    const platform::picture_rect r = platform::letterbox(c.w, c.h);
    EXPECT_EQ((std::vector<int>{r.x, r.y, r.w, r.h}), c.rect) << c.what;
  }
  // clicks map back through the same transform; a click on a bar gives the nearest edge
  const platform::picture_rect wide = platform::letterbox(1920, 1080);
  int x, y;
  // the middle of screen pixel (225, 405) as the window shows it 2.25 times larger
  platform::window_to_screen(240 + (225 * 1440 + 720) / 640, (405 * 1080 + 540) / 480, wide, x, y);
  // The window point works out as (747, 912). Going back, (747 - 240) * 640 / 1440 is 225.3 and
  // 912 * 480 / 1080 is 405.3, both rounded down.
  EXPECT_EQ(x, 225);
  EXPECT_EQ(y, 405);
  // The picture covers x 240 to 1679, so 100 lies on the left bar and 1900 on the right one.
  platform::window_to_screen(100, 500, wide, x, y);
  EXPECT_EQ(x, 0);
  platform::window_to_screen(1900, 500, wide, x, y);
  EXPECT_EQ(x, 639);
}

// F1 to F10 give 1 to 10 and Shift adds 10. Esc gives the same 10 as F10, so a caller can't tell
// the two apart. Keys such as a, Enter and Up are read and dropped while it waits.
TEST(Lecturetouche, WaitsForFunctionKeysAndEsc) {
  struct {
    const char* script;
    int result;
  } cases[] = {
      {"key a\nkey Enter\nkey F3\n", 3},
      {"key F10\n", 10},
      {"key Esc\n", 10},
      {"key S-F1\n", 11},
      {"key Up\nkey S-F10\n", 20},
  };
  for (const auto& c : cases) {
    // -1 is not a result that the cases expect, so a body that never got its answer shows up as a
    // mismatch.
    int got = -1;
    const auto r = platform::run_script(c.script, [&] { got = lecturetouche(); });
    EXPECT_EQ(r.status, 0) << c.script;
    EXPECT_EQ(got, c.result) << c.script;
  }
}

// Both peeks see F1 without taking it. An extended key then needs two getch calls, first 0 and
// then the scan code 0x3B. Only after the second is y next, which kbhit reports and bioskey(0)
// takes whole.
TEST(Bioskey, PeekLeavesTheKeyAndGetchSplitsExtendedKeys) {
  std::vector<int> got;
  const auto r = platform::run_script("key F1\nkey y\n", [&] {
    got.push_back(bioskey(1));
    got.push_back(bioskey(1));
    got.push_back(getch());
    got.push_back(getch());
    got.push_back(kbhit());
    got.push_back(bioskey(0));
  });
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(got, (std::vector<int>{0x3B00, 0x3B00, 0, 0x3B, 1, 0x1579}));
}

}  // namespace
