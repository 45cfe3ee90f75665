// The window backend: SDL2 window, keyboard, mouse and audio tone.
#include <SDL.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cstdio>
#include <deque>

#include "platform/backend.h"
#include "platform/detail.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/window.h"

namespace platform {

namespace detail {
extern const unsigned char vga_palette[16][3];  // png.cpp
}

std::uint16_t window_key_code(int sym, int sc, unsigned mod, bool laptop) {
  const bool shift = (mod & KMOD_SHIFT) != 0, ctrl = (mod & KMOD_CTRL) != 0;
  const bool caps = (mod & KMOD_CAPS) != 0, num = (mod & KMOD_NUM) != 0;
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F10) {
    const int n = sc - SDL_SCANCODE_F1;
    return static_cast<std::uint16_t>(((shift ? 0x54 : 0x3B) + n) << 8);
  }
  if (sc == SDL_SCANCODE_F11 || sc == SDL_SCANCODE_F12) return sc == SDL_SCANCODE_F11 ? keys::F11 : keys::F12;
  switch (sc) {
    case SDL_SCANCODE_ESCAPE: return keys::ESC;
    case SDL_SCANCODE_RETURN: case SDL_SCANCODE_KP_ENTER: return keys::ENTER;
    case SDL_SCANCODE_BACKSPACE: return keys::BACKSPACE;
    case SDL_SCANCODE_TAB: return shift ? 0x0F00 : keys::TAB;
    case SDL_SCANCODE_UP: return keys::UP;
    case SDL_SCANCODE_DOWN: return keys::DOWN;
    case SDL_SCANCODE_LEFT: return keys::LEFT;
    case SDL_SCANCODE_RIGHT: return keys::RIGHT;
    case SDL_SCANCODE_PAGEUP: return keys::PGUP;
    case SDL_SCANCODE_PAGEDOWN: return keys::PGDN;
    case SDL_SCANCODE_HOME: return keys::HOME;
    case SDL_SCANCODE_END: return keys::END;
    case SDL_SCANCODE_INSERT: return keys::INSERT;
    case SDL_SCANCODE_DELETE: return keys::DELETE;
    case SDL_SCANCODE_KP_PERIOD: case SDL_SCANCODE_KP_COMMA: return keys::KP_DECIMAL;
    case SDL_SCANCODE_KP_MINUS: return 0x4A2D;
    case SDL_SCANCODE_KP_PLUS: return 0x4E2B;
    case SDL_SCANCODE_KP_MULTIPLY: return 0x372A;
    case SDL_SCANCODE_KP_DIVIDE: return 0x352F;
    default: break;
  }
  if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_0) {
    // keypad digits with Num Lock, else the cursor keys printed on them
    static constexpr std::uint8_t scan[10] = {0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49, 0x52};
    const int i = sc - SDL_SCANCODE_KP_1;
    const char digit = i == 9 ? '0' : static_cast<char>('1' + i);
    if (num) return static_cast<std::uint16_t>(scan[i] << 8 | digit);
    return i == 4 ? 0 : static_cast<std::uint16_t>(scan[i] << 8);
  }
  if (sym < 32 || sym > 126) return 0;
  char c = static_cast<char>(sym);
  if (laptop && c == '.' && !shift) return keys::KP_DECIMAL;
  if (std::isalpha(static_cast<unsigned char>(c))) {
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::uint16_t code = key_code_for_char(lower);
    if (ctrl) return static_cast<std::uint16_t>((code & 0xFF00) | (lower - 'a' + 1));
    return key_code_for_char(shift != caps ? static_cast<char>(std::toupper(lower)) : lower);
  }
  std::uint16_t code = key_code_for_char(c);
  if (shift && code) {
    // the shifted character of the same key
    for (int s = 32; s < 127; ++s) {
      const std::uint16_t other = key_code_for_char(static_cast<char>(s));
      if ((other >> 8) == (code >> 8) && static_cast<char>(s) != c && !std::isalpha(s)) return other;
    }
  }
  return code;
}

int window_scale_for(int display_w, int display_h) {
  const int n = std::min(display_w / SCREEN_W, display_h / SCREEN_H);
  return n < 1 ? 1 : n;
}

void window_to_screen(int wx, int wy, int scale, int& x, int& y) {
  if (scale < 1) scale = 1;
  x = wx < 0 ? 0 : wx / scale;
  y = wy < 0 ? 0 : wy / scale;
  if (x > SCREEN_W - 1) x = SCREEN_W - 1;
  if (y > SCREEN_H - 1) y = SCREEN_H - 1;
}

namespace {

std::atomic<int> tone_hz_{0};      // frequency now sounding, 0 = silent
unsigned tone_phase_ = 0;          // samples since the tone's start (audio thread only)
constexpr int audio_rate_ = 44100; // samples per second

void audio_fill(void*, Uint8* stream, int len) {
  auto* out = reinterpret_cast<Sint16*>(stream);
  const int n = len / 2;
  const int hz = tone_hz_.load();
  for (int i = 0; i < n; ++i) {
    if (hz <= 0) {
      out[i] = 0;
      continue;
    }
    // square wave: high for the first half of each period
    const unsigned period = static_cast<unsigned>(audio_rate_ / hz);
    out[i] = (tone_phase_++ % (period ? period : 1)) < period / 2 ? 3000 : -3000;
  }
}

class window_backend final : public detail::backend {
 public:
  explicit window_backend(const options& o) : laptop_(o.laptop) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) graphics_error();
    scale_ = o.scale;
    if (scale_ < 1) {
      SDL_Rect r;
      scale_ = SDL_GetDisplayUsableBounds(0, &r) == 0 ? window_scale_for(r.w, r.h) : 1;
    }
    win_ = SDL_CreateWindow("ORNIK", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, SCREEN_W * scale_,
                            SCREEN_H * scale_, 0);
    if (!win_) graphics_error();
    ren_ = SDL_CreateRenderer(win_, -1, 0);
    if (!ren_) graphics_error();
    tex_ = SDL_CreateTexture(ren_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, SCREEN_W, SCREEN_H);
    if (!tex_) graphics_error();
    open_audio();
  }

  ~window_backend() override { close(); }

  std::uint16_t wait_key() override {
    present();
    for (;;) {
      pump();
      if (!keys_.empty()) return take_key();
      SDL_Event e;
      if (SDL_WaitEventTimeout(&e, 100)) handle(e);
    }
  }

  std::uint16_t peek_key() override {
    idle_poll();
    return keys_.empty() ? 0 : keys_.front();
  }

  void mouse_poll(detail::mouse_query) override { idle_poll(); }

  void tone(int hertz) override {
    tone_hz_ = hertz > 0 ? hertz : 0;
  }

  void silence() override { tone_hz_ = 0; }

  void pause(int ms) override {
    present();
    const Uint32 end = SDL_GetTicks() + static_cast<Uint32>(ms);
    for (;;) {
      const Sint32 left = static_cast<Sint32>(end - SDL_GetTicks());
      if (left <= 0) break;
      SDL_Event e;
      if (SDL_WaitEventTimeout(&e, left)) handle(e);
    }
  }

  void finish() override { close(); }

 private:
  [[noreturn]] static void graphics_error() {
    std::printf("Graphics error: %s\n", SDL_GetError());
    std::printf("Press any key to halt:");
    std::fflush(stdout);
    if (isatty(0)) std::getchar();
    std::printf("\n");
    end_program(1, "");
  }

  void open_audio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    SDL_AudioSpec want{}, have{};
    want.freq = audio_rate_;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = audio_fill;
    audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (audio_) SDL_PauseAudioDevice(audio_, 0);  // silent until a tone starts
  }

  void close() {
    if (audio_) SDL_CloseAudioDevice(audio_);
    audio_ = 0;
    if (tex_) SDL_DestroyTexture(tex_);
    if (ren_) SDL_DestroyRenderer(ren_);
    if (win_) SDL_DestroyWindow(win_);
    tex_ = nullptr;
    ren_ = nullptr;
    win_ = nullptr;
    SDL_Quit();
  }

  std::uint16_t take_key() {
    const std::uint16_t k = keys_.front();
    keys_.pop_front();
    return k;
  }

  // Shows the screen at most every 15 ms while the program polls, and sleeps a little when
  // nothing happened so that a polling loop does not take a whole processor.
  void idle_poll() {
    const bool any = pump();
    const Uint32 now = SDL_GetTicks();
    if (now - last_present_ >= 15) present();
    if (!any) SDL_Delay(1);
  }

  bool pump() {
    bool any = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      handle(e);
      any = true;
    }
    return any;
  }

  void handle(const SDL_Event& e) {
    auto& m = detail::mouse();
    switch (e.type) {
      case SDL_QUIT: end_program(0, "");
      case SDL_KEYDOWN: {
        const std::uint16_t code = window_key_code(e.key.keysym.sym, e.key.keysym.scancode, e.key.keysym.mod, laptop_);
        if (code && keys_.size() < 16) keys_.push_back(code);  // the BIOS buffer holds 16 keys
        break;
      }
      case SDL_MOUSEMOTION: {
        int x, y;
        window_to_screen(e.motion.x, e.motion.y, scale_, x, y);
        m.move_to(x, y);
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        const int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : -1;
        if (b < 0) break;
        int x, y;
        window_to_screen(e.button.x, e.button.y, scale_, x, y);
        m.move_to(x, y);
        const int mask = b == 0 ? MOUSE_LEFT_HELD : MOUSE_RIGHT_HELD;
        if (e.type == SDL_MOUSEBUTTONDOWN) {
          ++m.presses[b];
          m.held |= mask;
        } else {
          m.held &= ~mask;
        }
        break;
      }
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED) present();
        break;
      default: break;
    }
  }

  void present() {
    if (!ren_) return;
    const auto& s = detail::scr();
    Uint32 pal[16];
    for (int i = 0; i < 16; ++i) {
      const unsigned char* c = detail::vga_palette[i == 0 ? s.bkcolour : i];
      pal[i] = 0xFF000000u | c[0] << 16 | c[1] << 8 | c[2];
    }
    void* pixels;
    int pitch;
    if (SDL_LockTexture(tex_, nullptr, &pixels, &pitch) == 0) {
      for (int y = 0; y < SCREEN_H; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels) + y * pitch);
        for (int x = 0; x < SCREEN_W; ++x) row[x] = pal[s.px[y * SCREEN_W + x] & 15];
      }
      SDL_UnlockTexture(tex_);
    }
    SDL_ShowCursor(detail::mouse().shown == 0 ? SDL_ENABLE : SDL_DISABLE);
    SDL_RenderClear(ren_);
    SDL_RenderCopy(ren_, tex_, nullptr, nullptr);
    SDL_RenderPresent(ren_);
    last_present_ = SDL_GetTicks();
  }

  bool laptop_;
  int scale_ = 1;
  SDL_Window* win_ = nullptr;
  SDL_Renderer* ren_ = nullptr;
  SDL_Texture* tex_ = nullptr;
  SDL_AudioDeviceID audio_ = 0;
  std::deque<std::uint16_t> keys_;
  Uint32 last_present_ = 0;
};

}  // namespace

namespace detail {
std::unique_ptr<backend> make_window_backend(const options& opts) { return std::make_unique<window_backend>(opts); }
}  // namespace detail

}  // namespace platform
