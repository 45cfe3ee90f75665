// The window backend on SDL's dummy video driver: keys, pointer and buttons from SDL events
// reach the screens in screen pixels, and closing the window ends the program with status 0.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/sound.h"

namespace {

void push_key(SDL_Scancode sc, SDL_Keycode sym, Uint16 mod) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = sc;
  e.key.keysym.sym = sym;
  e.key.keysym.mod = mod;
  SDL_PushEvent(&e);
}

void push_button(Uint32 type, Uint8 button, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  SDL_PushEvent(&e);
}

[[noreturn]] void run_window() {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  platform::options o;
  o.scale = 2;
  o.laptop = true;
  platform::start(o);
  initfond();
  push_key(SDL_SCANCODE_F3, SDLK_F3, KMOD_LSHIFT);
  push_key(SDL_SCANCODE_PERIOD, SDLK_PERIOD, 0);  // a key that types: its text comes next
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::snprintf(text.text.text, sizeof text.text.text, ".");
  SDL_PushEvent(&text);
  std::fprintf(stderr, "key %04X\n", bioskey(0));
  std::fprintf(stderr, "key %04X\n", bioskey(0));
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 401;
  motion.motion.y = 301;
  SDL_PushEvent(&motion);
  push_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1279, 959);
  int x, y;
  mouse_reset();
  const int held = mouse_state(x, y);
  std::fprintf(stderr, "mouse %d %d held %d right %d left %d\n", x, y, held, mouse_presses(MOUSE_RIGHT),
               mouse_presses(MOUSE_LEFT));
  sound(440);
  delay(5);
  nosound();
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  bioskey(0);
  std::fprintf(stderr, "not reached\n");
  std::exit(5);
}

TEST(WindowBackendDeathTest, EventsBecomeKeysAndPixelsAndClosingEnds) {
  EXPECT_EXIT(run_window(), testing::ExitedWithCode(0),
              "key 5600\nkey 532E\nmouse 639 479 held 2 right 1 left 0\n$");
}

[[noreturn]] void run_without_video() {
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  dup2(2, 1);  // the message goes to standard output; the test reads standard error
  platform::start(platform::options{});
  std::exit(5);
}

TEST(WindowBackendDeathTest, NoGraphicsGivesTheGraphicsErrorAndStatus1) {
  EXPECT_EXIT(run_without_video(), testing::ExitedWithCode(1), "^Graphics error: .+\nPress any key to halt:");
}

}  // namespace
