// The window backend on a real X server (Xvfb, started by the test on a free display) driven
// by real input (xdotool): the window resized and maximised keeps the picture's proportions
// and clicks map back to the screen pixels under them; typed characters come through text
// input, the keypad's decimal point arrives once; a refusal flashes the border; without a
// sound device the sound libraries stay quiet and --verbose says so once.
#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/sound.h"
#include "tests/platform/xvfb_server.h"

// In the sanitizer build: the X11, D-Bus and GL libraries SDL loads on a real display keep
// allocations of their own past the program's end (some in libraries unloaded by then);
// leaks are looked for by the other tests, which run the same code on SDL's dummy drivers.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }

using namespace xvfb_test;

namespace {

// xdotool acting on the ornik window.
void xdo(const std::string& args) {
  const std::string cmd = "xdotool search --sync --name '^ORNIK$' " + args + " >/dev/null 2>&1";
  if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "xdotool failed: %s\n", args.c_str());
}

// Polls the mouse (as the zoom does) until a left press, at most 10 s; writes where it was.
void report_click() {
  const Uint32 end = SDL_GetTicks() + 10000;
  while (mouse_presses(MOUSE_LEFT) == 0 && SDL_GetTicks() < end) {
  }
  int x = -1, y = -1;
  mouse_state(x, y);
  std::fprintf(stderr, "click %d %d\n", x, y);
}

// The colour the window shows at window pixel (x, y), as "r g b".
std::string shown_at(int x, int y) {
  SDL_Renderer* r = SDL_GetRenderer(SDL_GetWindowFromID(1));
  Uint32 p = 0;
  const SDL_Rect one{x, y, 1, 1};
  if (!r || SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_ARGB8888, &p, 4) != 0) return "unreadable";
  return std::to_string((p >> 16) & 255) + " " + std::to_string((p >> 8) & 255) + " " + std::to_string(p & 255);
}

[[noreturn]] void run_on_xvfb(const std::string& display) {
  setenv("DISPLAY", display.c_str(), 1);
  // the X server takes clients: xdotool reaches it (at most 5 s)
  int tries = 0;
  while (std::system("xdotool getdisplaygeometry >/dev/null 2>&1") != 0 && ++tries < 50) usleep(100000);
  if (tries == 50) std::fprintf(stderr, "the X server %s takes no client\n", display.c_str());
  setenv("SDL_VIDEODRIVER", "x11", 1);
  unsetenv("SDL_AUDIODRIVER");
  // the software renderer keeps the picture shown in the window's surface, where the test
  // reads it back
  setenv("SDL_RENDER_DRIVER", "software", 1);
  platform::options o;
  o.scale = 1;
  o.verbose = true;
  platform::start(o);
  initfond();
  xdo("windowfocus --sync");

  // 1280 x 600: the picture is 800 x 600 from x = 240; window (365, 500) is screen (100, 400)
  xdo("windowsize --sync %1 1280 600");
  delay(200);
  xdo("mousemove --window %1 365 500 click 1");
  report_click();
  // maximised on the 1920 x 1080 display: 1440 x 1080 from x = 240; the middle of screen
  // pixel (225, 405) is window (747, 912)
  xdo("windowmove --sync %1 0 0");
  xdo("windowsize --sync %1 1920 1080");
  delay(200);
  xdo("mousemove --window %1 747 912 click 1");
  report_click();

  xdo("type --delay 30 'a.'");
  xdo("key --delay 30 KP_Decimal F3");
  std::string codes;
  const Uint32 end = SDL_GetTicks() + 10000;
  for (int n = 0; n < 4 && SDL_GetTicks() < end;) {
    if (!kbhit()) continue;
    char hex[8];
    std::snprintf(hex, sizeof hex, " %04X", bioskey(0));
    codes += hex;
    ++n;
  }
  std::fprintf(stderr, "keys%s\n", codes.c_str());

  // a refusal: the border shows light red as the tone starts, black a while after
  sound(440);
  const std::string during = shown_at(250, 540);
  nosound();
  delay(200);
  std::fprintf(stderr, "flash %s, then %s\n", during.c_str(), shown_at(250, 540).c_str());
  std::exit(0);
}

TEST(XvfbWindow, ResizedWindowMapsClicksTypedKeysArriveOnceARefusalFlashesSoundStaysQuiet) {
  if (!installed("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (package xvfb): the window test is skipped";
  if (!installed("xdotool")) GTEST_SKIP() << "xdotool is not installed (package xdotool): the window test is skipped";
  xvfb server;
  ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
  // Standard error holds exactly these lines: no line of the sound libraries before them.
  EXPECT_EXIT(run_on_xvfb(server.display()), testing::ExitedWithCode(0),
              "^ornik: window of 640 x 480 \\(scale 1\\), video driver x11\n"
              "ornik: (no sound device \\([^\n]*\\): refusals flash the border without a tone|"
              "sound through the SDL audio driver [a-z0-9]+)\n"
              "click 100 400\n"
              "click 225 405\n"
              "keys 1E61 342E 532E 3D00\n"
              "flash 255 85 85, then 0 0 0\n$");
}

}  // namespace
