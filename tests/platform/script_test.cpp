// The script backend: each kind of line, its errors, the end of a script, snap and screen
// files, beeps, and mouse polling loops that must not spin.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/script.h"
#include "platform/sound.h"

namespace fs = std::filesystem;

namespace {

// A fresh directory under the test's working directory.
std::string fresh_dir(const std::string& name) {
  const fs::path p = fs::current_path() / ("platform_" + name);
  // A path that does not exist is no error for remove_all, so the first run needs no case of its
  // own. Files left by an earlier run go, or a check that a file exists could pass on an old one.
  fs::remove_all(p);
  fs::create_directories(p);
  return p.string();
}

// Returns the bytes unchanged, line ends included. A file that cannot be opened gives "", so a
// comparison with the expected text fails instead of throwing.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every key code the script gives, read until it runs out.
std::vector<int> keys_of(const char* script) {
  std::vector<int> got;
  const auto r = platform::run_script(script, [&] {
    // The loop has no exit of its own: run_script ends the body when bioskey asks for a key that
    // the script no longer has. The vector lives outside the body, so the keys read up to then are
    // kept.
    for (;;) got.push_back(bioskey(0));
  });
  EXPECT_EQ(r.status, 3);
  return got;
}

TEST(ScriptKeys, KeyTypeAndLine) {
  // Each code holds the scan code in its high byte and the character in its low byte. Both full
  // stops give 2E, but the main key has scan code 34 and the keypad key 53.
  EXPECT_EQ(keys_of("key .\nkey KP.\nkey Space\n"), (std::vector<int>{0x342E, 0x532E, 0x3920}));
  // A typed full stop comes as the keypad one, 0x532E, unlike "key ." which gives 0x342E.
  EXPECT_EQ(keys_of("type -1.5\n"), (std::vector<int>{0x0C2D, 0x0231, 0x532E, 0x0635}));
  EXPECT_EQ(keys_of("line a b\n"), (std::vector<int>{0x1E61, 0x3920, 0x3062, 0x1C0D}));
  // The Enter code 0x1C0D is added even when there is no text, whereas "type" without text is an
  // error.
  EXPECT_EQ(keys_of("line\n"), (std::vector<int>{0x1C0D}));
  EXPECT_EQ(keys_of("# a comment\n\n   \r\nkey Esc\r\n"), (std::vector<int>{0x011B}));
}

TEST(ScriptEnd, WaitingForInputAfterTheLastLineGivesStatus3) {
  int keys = 0;
  const auto r = platform::run_script("key y\n", [&] {
    bioskey(0);
    ++keys;
    bioskey(0);
    ++keys;
  });
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.message, "script ended while waiting for input");
  // The second bioskey does not return, so the counter stays at 1 although the body would raise it
  // twice.
  EXPECT_EQ(keys, 1);
  // a mouse poll waits for input too
  EXPECT_EQ(platform::run_script("", [] {
              int x, y;
              mouse_state(x, y);
            }).status,
            3);
  // a program that ends without waiting again ends normally
  EXPECT_EQ(platform::run_script("key y\n", [] { bioskey(0); }).status, 0);
}

TEST(ScriptErrors, AMalformedLineGivesStatus2NamingTheLine) {
  // The coordinates sit just outside the 640 x 480 screen: x ends at 639 and y at 479. Names for
  // snap and screen may not hold a slash, and "type" refuses characters beyond ASCII.
  const char* bad[] = {"jump 3",         "key F13",         "key",          "key a b",
                       "type",           "mouse 10",        "mouse 10 20 30", "mouse 640 0",
                       "mouse -1 5",     "click middle",    "click left 5", "click left 5 480",
                       "snap",           "snap ../outside", "screen a/b",   "type caf\xc3\xa9"};
  for (const char* line : bad) {
    bool ran = false;
    const std::string script = std::string("# demo\n\n") + line + "\nkey Esc\n";
    const auto r = platform::run_script(script, [&] { ran = true; });
    EXPECT_EQ(r.status, 2) << line;
    EXPECT_NE(r.message.find("line 3"), std::string::npos) << r.message;
    EXPECT_NE(r.message.find(line), std::string::npos) << r.message;
    // The whole script is checked before the body starts, so a mistake far down cannot stop a run
    // halfway.
    EXPECT_FALSE(ran) << line;
  }
}

TEST(ScriptErrors, BinaryJunkAndLongLinesGiveAShortReadableMessage) {
  std::string junk = "key Esc\n";
  // The length 6 is given because the bytes hold a NUL, at which a string built from the bare
  // literal would end, losing "zz".
  junk += std::string("\x01\x02\xff\x00zz", 6) + std::string(100000, 'q') + "\n";
  const auto r = platform::run_script(junk, [] {});
  EXPECT_EQ(r.status, 2);
  // Comparing rfind at position 0 with 0 tests for a prefix. The bytes 01, 02 and NUL each become
  // "?", while FF is passed on as it is.
  EXPECT_EQ(r.message.rfind("script line 2: unknown action: ??\xff?zz", 0), 0u) << r.message.substr(0, 80);
  // The line holds 100000 letters q, so a message under 200 bytes proves that the quoted text is
  // cut.
  EXPECT_LT(r.message.size(), 200u);
}

// A point picking loop as the plot window runs it: right button cancels, left button picks.
int pick(int& x, int& y) {
  for (;;) {
    if (mouse_presses(MOUSE_RIGHT)) return 0;
    // The press is noted before the position is read and acted on only afterwards, so x and y are
    // filled when 1 is returned. A right press returns 0 earlier and leaves them as the caller had
    // them.
    const bool left = mouse_presses(MOUSE_LEFT) > 0;
    mouse_state(x, y);
    if (left) return 1;
  }
}

TEST(ScriptMouse, MovesAndClicksReachAPickingLoop) {
  struct {
    const char* script;
    int result, x, y;
  } cases[] = {
      {"click left 100 200\n", 1, 100, 200},
      {"mouse 10 20\nmouse 30 40\nclick left\n", 1, 30, 40},
      {"mouse 10 20\nclick right\n", 0, 10, 20},
      {"click right 7 8\n", 0, 7, 8},
  };
  for (const auto& c : cases) {
    int result = -1, x = -1, y = -1;
    const auto r = platform::run_script(c.script, [&] {
      mouse_reset();
      result = pick(x, y);
    });
    EXPECT_EQ(r.status, 0) << c.script;
    EXPECT_EQ(result, c.result) << c.script;
    // After a right click pick may return before its first mouse_state, with x and y still -1, so
    // the position is compared for left clicks only.
    if (c.result == 1) {
      EXPECT_EQ(x, c.x) << c.script;
      EXPECT_EQ(y, c.y) << c.script;
    }
  }
}

TEST(ScriptMouse, ASnapOrScreenLineChangesNothingTheFollowingLinesDo) {
  // A key that starts the marking of points until a right click, as the calibration screen
  // does; the same clicks with output lines after the key, between the clicks, or none.
  const std::string dir = fresh_dir("phase");
  const std::string clicks[] = {"click left 150 100\n", "click left 250 100\n", "click left 350 100\n"};
  // Every variant has the same key and clicks in the same order; only the place of the output
  // lines differs. All must therefore mark the same three points.
  const std::string variants[] = {
      "key F3\n" + clicks[0] + clicks[1] + clicks[2],
      "key F3\nscreen s\n" + clicks[0] + clicks[1] + clicks[2],
      "key F3\nsnap s\n" + clicks[0] + clicks[1] + "screen t\n" + clicks[2],
      "key F3\n" + clicks[0] + "snap s\nscreen t\n" + clicks[1] + clicks[2],
  };
  for (const auto& v : variants) {
    std::vector<int> marked;
    const auto r = platform::run_script(v + "click right\n", [&] {
      mouse_reset();
      // Takes the F3 of the script before the picking starts. The output lines right after the key
      // fall due while the loop polls the mouse, not while a key is awaited.
      bioskey(0);
      int x, y;
      while (pick(x, y)) marked.push_back(x);
    }, dir);
    EXPECT_EQ(r.status, 0) << v;
    EXPECT_EQ(marked, (std::vector<int>{150, 250, 350})) << v;
  }
}

TEST(ScriptMouse, ClickIsReportedHeldOnceAndLimitsKeepThePointer) {
  std::vector<int> got;
  // The first poll sees the click at 600, 10 moved inside the limits to 500, 50, with the button
  // held. The press is then counted once. The next poll sees the button up and the pointer at 0,
  // 400 moved to 100, 300.
  const auto r = platform::run_script("click left 600 10\nmouse 0 400\n", [&] {
    mouse_reset();
    mouse_xlimits(100, 500);
    mouse_ylimits(50, 300);
    int x, y;
    got.push_back(mouse_state(x, y));
    got.insert(got.end(), {x, y});
    got.push_back(mouse_presses(MOUSE_LEFT));
    got.push_back(mouse_state(x, y));
    got.insert(got.end(), {x, y});
  });
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(got, (std::vector<int>{MOUSE_LEFT_HELD, 500, 50, 1, 0, 100, 300}));
}

TEST(ScriptMouse, APollingLoopThatNeverReadsKeysDoesNotSpin) {
  // the script gives a key while the screen waits for a mouse button only
  const auto r = platform::run_script("key F10\n", [] {
    // F10 is left unread because nothing here asks for keys. Without an end forced by the backend
    // this loop would run for ever and hang the test.
    while (!mouse_presses(MOUSE_LEFT)) {
    }
  });
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.message.rfind("script ended while waiting for input", 0), 0u) << r.message;
  EXPECT_NE(r.message.find("line 1"), std::string::npos);
}

TEST(ScriptMouse, ALoopOnKeysAndMouseSeesBothInScriptOrder) {
  std::vector<std::string> seen;
  bool at_9_9 = false;
  const auto r = platform::run_script("click left 5 6\nmouse 9 9\nkey F2\nclick right\n", [&] {
    mouse_reset();
    // The loop stops at the fourth sighting and does not poll again, so the script's end is not
    // met while waiting and the status is 0.
    while (seen.size() < 4) {
      // kbhit is asked first because bioskey would wait for a key, and the mouse lines before it
      // would not be seen by the checks below.
      if (kbhit()) seen.push_back("key " + std::to_string(bioskey(0)));
      if (mouse_presses(MOUSE_LEFT)) seen.push_back("left");
      if (mouse_presses(MOUSE_RIGHT)) seen.push_back("right");
      int x, y;
      mouse_state(x, y);
      // The pointer stays at 9, 9 through the lines that follow, as "click right" gives no
      // position. The flag records the arrival once instead of on every turn.
      if (x == 9 && y == 9 && !at_9_9) {
        at_9_9 = true;
        seen.push_back("at 9 9");
      }
    }
  });
  EXPECT_EQ(r.status, 0);
  // 15360 is 0x3C00: scan code 3C for F2 with a zero character byte.
  EXPECT_EQ(seen, (std::vector<std::string>{"left", "at 9 9", "key 15360", "right"}));
}

TEST(ScriptTime, DelayReturnsAtOnceAndTonesCountAsBeeps) {
  const auto t0 = std::chrono::steady_clock::now();
  const auto r = platform::run_script("", [] {
    // Ten minutes if it really waited; the limit of 60 s below still leaves room for a slow
    // machine.
    delay(10 * 60 * 1000);
    beep();
    beep();
    sound(440);  // the refusal tone of a field
    delay(50);
    nosound();
  });
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(60));
  EXPECT_EQ(r.status, 0);
  // Two calls of beep and one tone make three. The count can still be read after the run has
  // ended.
  EXPECT_EQ(platform::beep_count(), 3);
  EXPECT_EQ(platform::screen_listing().substr(0, 8), "beeps 3\n");
}

// Reads a PNG back: width, height, palette size and the indexes of its pixels.
bool read_png(const std::string& path, int& w, int& h, int& colours, std::vector<std::uint8_t>& index) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // With no error handlers given, libpng reports an error by jumping back here, where the reader
  // and the file are released.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_read_info(png, info);
  w = static_cast<int>(png_get_image_width(png, info));
  h = static_cast<int>(png_get_image_height(png, info));
  // An image without a palette takes the same way out as a libpng error, so there is one place
  // that cleans up.
  if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE) longjmp(png_jmpbuf(png), 1);
  png_colorp pal;
  png_get_PLTE(png, info, &pal, &colours);
  png_set_packing(png);  // one index per byte
  // Must come after png_set_packing, so that the row layout takes the unpacking into account
  // before the rows are read.
  png_read_update_info(png, info);
  index.assign(static_cast<std::size_t>(w) * h, 0);
  std::vector<png_bytep> rows(h);
  // libpng writes straight into index through these pointers, so index gets its full size first
  // and must not be resized until the image is read.
  for (int y = 0; y < h; ++y) rows[y] = &index[static_cast<std::size_t>(y) * w];
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
  return true;
}

TEST(ScriptOutput, SnapWritesTheScreenAsAPngWhenInputIsAwaited) {
  const std::string dir = fresh_dir("snap");
  // "snap before" is due at the bioskey, when nothing is drawn yet. "snap after" has no later wait
  // to run at and is done when the body returns.
  const auto r = platform::run_script("snap before\nkey a\nsnap after\n", [] {
    bioskey(0);
    setfillstyle(SOLID_FILL, LIGHTRED);
    bar(10, 20, 629, 469);
    putpixel(0, 0, YELLOW);
    putpixel(639, 479, WHITE);
  }, dir);
  ASSERT_EQ(r.status, 0) << r.message;
  int w = 0, h = 0, colours = 0;
  std::vector<std::uint8_t> before, after;
  ASSERT_TRUE(read_png(dir + "/before.png", w, h, colours, before));
  EXPECT_EQ(std::count(before.begin(), before.end(), 0), 640 * 480);
  ASSERT_TRUE(read_png(dir + "/after.png", w, h, colours, after));
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
  EXPECT_EQ(colours, 16);
  EXPECT_EQ(after[0], YELLOW);
  EXPECT_EQ(after[1], 0);
  EXPECT_EQ(after[20 * 640 + 10], LIGHTRED);
  // A pixel's place is y * 640 + x. This is the bar's far corner, 629, 469, which shows that both
  // end coordinates are filled.
  EXPECT_EQ(after[469 * 640 + 629], LIGHTRED);
  EXPECT_EQ(after[640 * 480 - 1], WHITE);
  EXPECT_TRUE(std::equal(after.begin(), after.end(), platform::frame()));
}

TEST(ScriptOutput, ScreenListsBeepsAndTheVisibleItems) {
  const std::string dir = fresh_dir("screen");
  // The first bioskey takes F1. The second finds the screen line, which writes the file after the
  // beep, and then the end of the script, hence status 3.
  const auto r = platform::run_script("key F1\nscreen menu\n", [] {
    initfond();
    outtextxy(16, 32, "MAIN MENU");
    outtextxy(16, 64, "0:    Quit");
    setfillstyle(SOLID_FILL, BLUE);
    // The text at 64 stands on that row and covers rows 57 to 64, so rows 60 to 62 of the bar cut
    // into it and the item leaves the list.
    bar(10, 60, 20, 62);  // covers the start of "0:    Quit"
    // Console cells are 8 x 16 and count from 1: column 3 starts at x = 16 and row 6 at y = 80, as
    // the last listed line shows.
    window(3, 6, 20, 6);
    textcolor(WHITE);
    cprintf("Choice...%d", 4);
    bioskey(0);
    beep();
    bioskey(0);
  }, dir);
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(read_file(dir + "/menu.txt"),
            "beeps 1\n"
            "16 25 14 MAIN MENU\n"
            "16 80 15 Choice...4\n");
}

TEST(ScriptOutput, ExpectGoesOnWhenItsTextIsShownAndEndsWithStatus4WhenNot) {
  auto body = [] {
    outtextxy(10, 10, "Parameters of the fit");
    bioskey(0);
    cleardevice();
    bioskey(0);
  };
  // The text is looked for at the first wait, and a part of an item is enough to match.
  EXPECT_EQ(platform::run_script("expect of the fit\nkey a\nkey b\n", body).status, 0);
  // Key a lets the body clear the screen, so the expect line is reached at the second wait with
  // the text gone.
  const auto r = platform::run_script("key a\nexpect Parameters\nkey b\n", body);
  EXPECT_EQ(r.status, 4);
  EXPECT_EQ(r.message, "ornik: script line 2: \"Parameters\" is not on the screen");
  EXPECT_EQ(platform::run_script("expect\n", body).status, 2);
}

TEST(ScriptOutput, AnUnwritableSnapshotIsReportedAndTheRunGoesOn) {
  const std::string dir = fresh_dir("gone");
  bool after = false;
  const auto r = platform::run_script("snap a\nkey x\n", [&] {
    // The directory goes after the run has started but before the wait that triggers the snap, so
    // it is the writing itself that fails.
    fs::remove_all(dir);
    bioskey(0);
    after = true;
  }, dir);
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(after);
  EXPECT_FALSE(fs::exists(dir + "/a.png"));
}

// ---- ornik's start, as main calls it

std::string write_script(const std::string& name, const std::string& text) {
  const std::string dir = fresh_dir(name);
  // The unnamed stream is destroyed at the end of this statement, which closes the file before
  // anyone reads it.
  std::ofstream(dir + "/s.txt") << text;
  return dir;
}

// Ends the process whatever happens, so it is called only inside EXPECT_EXIT, in a child. The
// strings are taken by value because argv points into them.
void start_and_wait(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  platform::start(static_cast<int>(argv.size()), argv.data());
  initfond();
  outtextxy(0, 10, "ready");
  bioskey(0);
  std::exit(0);
}

TEST(StartDeathTest, ScriptEndMalformedLineAndOptions) {
  const std::string d1 = write_script("start3", "screen s\n");
  EXPECT_EXIT(start_and_wait({"ornik", "--script", d1 + "/s.txt", "--snapshots", d1 + "/out"}),
              testing::ExitedWithCode(3), "^script ended while waiting for input\n$");
  // Files written by the child remain for the parent to read. The out directory did not exist
  // before and is made by the run. The text at y = 10 has its top at 10 - 7 = 3.
  EXPECT_EQ(read_file(d1 + "/out/s.txt"), "beeps 0\n0 3 14 ready\n");

  const std::string d0 = write_script("start0", "key Esc\nsnap end\n");
  EXPECT_EXIT(start_and_wait({"ornik", "--script", d0 + "/s.txt", "--snapshots", d0}),
              testing::ExitedWithCode(0), "");
  EXPECT_TRUE(fs::exists(d0 + "/end.png")) << "leading snap lines run at the normal end";

  const std::string d2 = write_script("start2", "key Esc\nkey F13\n");
  EXPECT_EXIT(start_and_wait({"ornik", "--script", d2 + "/s.txt"}), testing::ExitedWithCode(2),
              "s.txt line 2: unknown key name: key F13");
  EXPECT_EXIT(start_and_wait({"ornik", "--script", d2 + "/missing.txt"}), testing::ExitedWithCode(2),
              "cannot read the script");
  EXPECT_EXIT(start_and_wait({"ornik", "--scale", "x"}), testing::ExitedWithCode(2), "--scale");
  EXPECT_EXIT(start_and_wait({"ornik", "--bogus"}), testing::ExitedWithCode(2), "unknown option --bogus");
}

TEST(StartDeathTest, AMissingFontStopsWithThePackageToInstall) {
  // a child of its own, so that no font is loaded yet
  const std::string style = GTEST_FLAG_GET(death_test_style);
  // This style runs the test program anew for the child instead of only forking it, so fonts
  // loaded by earlier tests are not inherited.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string empty = fresh_dir("nofonts");
  const std::string d = write_script("fontless", "key Esc\n");
  EXPECT_EXIT(
      {
        setenv("ORNIK_FONT_DIR", empty.c_str(), 1);
        start_and_wait({"ornik", "--script", d + "/s.txt"});
      },
      testing::ExitedWithCode(1), "Lat15-VGA8.psf.gz.*install the Debian package console-setup-linux");
  // The flag is shared by the whole program, so the former style is put back for the tests that
  // follow.
  GTEST_FLAG_SET(death_test_style, style);
}

}  // namespace
