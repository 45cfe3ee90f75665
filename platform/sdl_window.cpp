// The window backend: SDL2 window, keyboard, mouse and audio tone.
#include <SDL.h>
#include <dlfcn.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string_view>

#include "platform/backend.h"
#include "platform/detail.h"
#include "platform/fonts.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/window.h"

namespace platform {

namespace detail {
extern const unsigned char vga_palette[16][3];  // png.cpp
}

std::uint16_t window_key_code(int sym, int sc, unsigned mod, bool) {
  const bool shift = (mod & KMOD_SHIFT) != 0, ctrl = (mod & KMOD_CTRL) != 0;
  const bool num = (mod & KMOD_NUM) != 0;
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
    case SDL_SCANCODE_KP_PERIOD: case SDL_SCANCODE_KP_COMMA: case SDL_SCANCODE_KP_DECIMAL:
      return keys::KP_DECIMAL;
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
  // Ctrl with a letter types no text: the control code of the letter the layout gives
  if (ctrl && sym >= 'a' && sym <= 'z') {
    const std::uint16_t code = key_code_for_char(static_cast<char>(sym));
    return static_cast<std::uint16_t>((code & 0xFF00) | (sym - 'a' + 1));
  }
  return 0;
}

std::vector<std::uint16_t> window_text_codes(std::string_view t, bool laptop) {
  std::vector<std::uint16_t> out;
  for (std::size_t i = 0; i < t.size();) {
    const unsigned char b = static_cast<unsigned char>(t[i]);
    if (b < 0x80) {
      ++i;
      if (laptop && b == '.') {
        out.push_back(keys::KP_DECIMAL);
      } else if (const std::uint16_t code = key_code_for_char(static_cast<char>(b))) {
        out.push_back(code);
      }
      continue;
    }
    // one character beyond ASCII: its code point, then its byte in code page 437
    const int len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    char32_t u = len == 1 ? 0 : b & (0x3F >> (len - 1));
    for (int k = 1; k < len && i + k < t.size(); ++k) u = u << 6 | (static_cast<unsigned char>(t[i + k]) & 0x3F);
    i += static_cast<std::size_t>(len);
    std::uint16_t code = 0x00FF;
    for (int c = 0x80; c < 0x100; ++c)
      if (cp437_to_unicode(static_cast<unsigned char>(c)) == u) {
        code = static_cast<std::uint16_t>(c);
        break;
      }
    out.push_back(code);
  }
  return out;
}

int window_scale_for(int display_w, int display_h) {
  const int n = std::min(display_w / SCREEN_W, display_h / SCREEN_H);
  return n < 1 ? 1 : n;
}

picture_rect letterbox(int w, int h) {
  picture_rect r;
  if (w <= 0 || h <= 0) return r;
  // the wider of the two fits decides: w / 640 against h / 480, in whole numbers
  if (static_cast<long long>(w) * SCREEN_H <= static_cast<long long>(h) * SCREEN_W) {
    r.w = w;
    r.h = static_cast<int>(static_cast<long long>(w) * SCREEN_H / SCREEN_W);
  } else {
    r.h = h;
    r.w = static_cast<int>(static_cast<long long>(h) * SCREEN_W / SCREEN_H);
  }
  r.x = (w - r.w) / 2;
  r.y = (h - r.h) / 2;
  return r;
}

void window_to_screen(int wx, int wy, const picture_rect& r, int& x, int& y) {
  x = r.w > 0 ? static_cast<int>(std::floor((wx - r.x) * static_cast<double>(SCREEN_W) / r.w)) : 0;
  y = r.h > 0 ? static_cast<int>(std::floor((wy - r.y) * static_cast<double>(SCREEN_H) / r.h)) : 0;
  x = std::clamp(x, 0, SCREEN_W - 1);
  y = std::clamp(y, 0, SCREEN_H - 1);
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

// How long a refusal tone flashes the picture's border, in milliseconds.
constexpr Uint32 flash_ms_ = 100;
// Polls in a row without an event after which a polling screen has drawn all that the last
// event caused, and the backend waits for the next event instead of returning at once (the
// mouse loops query at most three times a round).
constexpr int settle_polls_ = 12;
// The longest wait for an event before looking again (a window that stays silent).
constexpr int idle_wait_ms_ = 250;

// Runs `f` with standard error sent to /dev/null: the sound libraries write their own lines
// there when no sound device exists.
template <class F>
void without_stderr(F f) {
  std::fflush(stderr);
  const int saved = dup(2);
  const int null = open("/dev/null", O_WRONLY);
  if (saved >= 0 && null >= 0) dup2(null, 2);
  f();
  std::fflush(stderr);
  if (saved >= 0) {
    dup2(saved, 2);
    close(saved);
  }
  if (null >= 0) close(null);
}

// The display ornik's window is on, as the loss of it is reported.
char display_name_[256] = "";

// Xlib's answer to a lost display connection (a server that ended or was killed): the
// default writes a line and exits through the exit handlers, whose closing of the window
// waits for the server for ever. Here the program ends at once with a message and status 1;
// no file is being written meanwhile (only the window's own calls meet the loss).
int lost_display(void*) {
  std::fflush(stdout);
  std::fprintf(stderr, "ornik: the display %s was lost: the window is gone, ornik ends\n", display_name_);
  std::fflush(stderr);
  _exit(1);
}

// Puts lost_display in place for the X11 library SDL loaded, when the window is on X11.
void watch_display() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::string_view(driver) != "x11") return;
  const char* d = std::getenv("DISPLAY");
  std::snprintf(display_name_, sizeof display_name_, "%s", d ? d : "");
  void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (!x11) return;
  using io_handler = int (*)(void*);
  auto set = reinterpret_cast<io_handler (*)(io_handler)>(dlsym(x11, "XSetIOErrorHandler"));
  if (set) set(lost_display);
  dlclose(x11);  // SDL keeps the library loaded
}

class window_backend final : public detail::backend {
 public:
  explicit window_backend(const options& o) : laptop_(o.laptop), verbose_(o.verbose) {
    // SIGINT and SIGTERM keep their own effect, ending the program at once (as SIGHUP
    // does): SDL would turn them into a close of the window, which asks first.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) graphics_error();
    int scale = o.scale;
    if (scale < 1) {
      SDL_Rect r;
      scale = SDL_GetDisplayUsableBounds(0, &r) == 0 ? window_scale_for(r.w, r.h) : 1;
    }
    win_ = SDL_CreateWindow("ORNIK", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, SCREEN_W * scale,
                            SCREEN_H * scale, SDL_WINDOW_RESIZABLE);
    if (!win_) graphics_error();
    SDL_SetWindowMinimumSize(win_, SCREEN_W / 2, SCREEN_H / 2);
    ren_ = SDL_CreateRenderer(win_, -1, 0);
    if (!ren_) graphics_error();
    tex_ = SDL_CreateTexture(ren_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, SCREEN_W, SCREEN_H);
    if (!tex_) graphics_error();
    watch_display();
    // characters come as text in the user's layout; the other keys as physical keys
    SDL_StartTextInput();
    if (verbose_)
      std::fprintf(stderr, "ornik: window of %d x %d (scale %d), video driver %s\n", SCREEN_W * scale,
                   SCREEN_H * scale, scale, SDL_GetCurrentVideoDriver());
    open_audio();
  }

  ~window_backend() override { close(); }

  std::uint16_t wait_key() override {
    present();
    for (;;) {
      pump();
      if (!keys_.empty()) return take_key();
      wait_event(idle_wait_ms_);
    }
  }

  // A key test never waits: a screen may test for a key between steps of a computation. The
  // picture is shown at most every 15 ms meanwhile.
  std::uint16_t peek_key() override {
    pump();
    if (SDL_GetTicks() - last_test_present_ >= 15) {
      present();
      last_test_present_ = SDL_GetTicks();
    }
    return keys_.empty() ? 0 : keys_.front();
  }

  // A mouse loop reads no keys: a close of the window is taken here.
  void mouse_poll(detail::mouse_query) override {
    poll_or_wait();
    const auto close = std::find(keys_.begin(), keys_.end(), keys::CLOSE);
    if (close == keys_.end()) return;
    keys_.erase(close);
    detail::window_closed();
  }

  void tone(int hertz) override {
    tone_hz_ = hertz > 0 ? hertz : 0;
    // a refusal shows as well as sounds: the border flashes, with or without a sound device
    flash_until_ = SDL_GetTicks() + flash_ms_;
    present();
  }

  void silence() override { tone_hz_ = 0; }

  void pause(int ms) override {
    present();
    const Uint32 end = SDL_GetTicks() + static_cast<Uint32>(ms);
    for (;;) {
      const Sint32 left = static_cast<Sint32>(end - SDL_GetTicks());
      if (left <= 0) break;
      wait_event(left);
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

  // Opens the tone's audio device; without one the program goes on silent (the refusals
  // still flash), saying so only when asked to be verbose.
  void open_audio() {
    std::string why;
    without_stderr([&] {
      if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = SDL_GetError();
        return;
      }
      SDL_AudioSpec want{}, have{};
      want.freq = audio_rate_;
      want.format = AUDIO_S16SYS;
      want.channels = 1;
      want.samples = 512;
      want.callback = audio_fill;
      audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
      if (!audio_) why = SDL_GetError();
    });
    if (audio_) SDL_PauseAudioDevice(audio_, 0);  // silent until a tone starts
    if (!verbose_) return;
    if (audio_)
      std::fprintf(stderr, "ornik: sound through the SDL audio driver %s\n", SDL_GetCurrentAudioDriver());
    else
      std::fprintf(stderr, "ornik: no sound device (%s): refusals flash the border without a tone\n",
                   why.empty() ? "none found" : why.c_str());
  }

  void close() {
    without_stderr([&] {
      if (audio_) SDL_CloseAudioDevice(audio_);
      audio_ = 0;
      if (tex_) SDL_DestroyTexture(tex_);
      if (ren_) SDL_DestroyRenderer(ren_);
      if (win_) SDL_DestroyWindow(win_);
      tex_ = nullptr;
      ren_ = nullptr;
      win_ = nullptr;
      SDL_Quit();
    });
  }

  std::uint16_t take_key() {
    const std::uint16_t k = keys_.front();
    keys_.pop_front();
    return k;
  }

  // One poll of a screen that loops on the mouse: the events that came are
  // taken at once; once the screen has polled settle_polls_ times without news it has drawn
  // everything, so the picture is shown and the poll waits for the next event, taking no
  // processor time meanwhile.
  void poll_or_wait() {
    if (pump()) {
      quiet_ = 0;
      return;
    }
    if (++quiet_ < settle_polls_) return;
    present();
    if (wait_event(idle_wait_ms_ * 4)) quiet_ = 0;
  }

  // Waits up to ms milliseconds for an event and takes it with all that follow; the picture
  // is shown again when a flash ends meanwhile. True when an event came.
  bool wait_event(int ms) {
    const Uint32 now = SDL_GetTicks();
    const bool flashing = static_cast<Sint32>(flash_until_ - now) > 0;
    if (flashing) ms = std::min(ms, static_cast<int>(flash_until_ - now) + 1);
    SDL_Event e;
    const bool got = SDL_WaitEventTimeout(&e, std::max(ms, 1)) != 0;
    if (got) {
      handle(e);
      pump();
    }
    if (flashing && static_cast<Sint32>(flash_until_ - SDL_GetTicks()) <= 0) present();
    return got;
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

  void push_key(std::uint16_t code) {
    if (code && keys_.size() < 16) keys_.push_back(code);  // the BIOS buffer holds 16 keys
  }

  // The picture's place in the window, in window coordinates (those of mouse events).
  picture_rect window_picture() const {
    int w = SCREEN_W, h = SCREEN_H;
    if (win_) SDL_GetWindowSize(win_, &w, &h);
    return letterbox(w, h);
  }

  void handle(const SDL_Event& e) {
    auto& m = detail::mouse();
    switch (e.type) {
      case SDL_QUIT:
        // the close button: the program's question comes where it reads keys next
        if (std::find(keys_.begin(), keys_.end(), keys::CLOSE) == keys_.end()) keys_.push_back(keys::CLOSE);
        break;
      case SDL_KEYDOWN: {
        const std::uint16_t code = window_key_code(e.key.keysym.sym, e.key.keysym.scancode, e.key.keysym.mod, laptop_);
        push_key(code);
        // a key taken as a physical key drops the text it may also give (the keypad's point)
        drop_text_ = code != 0;
        break;
      }
      case SDL_TEXTINPUT:
        if (drop_text_) {
          drop_text_ = false;
          break;
        }
        for (const std::uint16_t code : window_text_codes(e.text.text, laptop_)) push_key(code);
        break;
      case SDL_MOUSEMOTION: {
        int x, y;
        window_to_screen(e.motion.x, e.motion.y, window_picture(), x, y);
        m.move_to(x, y);
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        const int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : -1;
        if (b < 0) break;
        int x, y;
        window_to_screen(e.button.x, e.button.y, window_picture(), x, y);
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
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          present(true);
        break;
      default: break;
    }
  }

  // Shows the screen; a picture the window shows already is not drawn again unless `force`
  // (the window was uncovered or resized).
  void present(bool force = false) {
    if (!ren_) return;
    const auto& s = detail::scr();
    const bool flash = static_cast<Sint32>(flash_until_ - SDL_GetTicks()) > 0;
    const bool cursor = detail::mouse().shown == 0;
    if (!force && shown_.size() == sizeof s.px && std::equal(shown_.begin(), shown_.end(), s.px) &&
        shown_bk_ == s.bkcolour && shown_flash_ == flash && shown_cursor_ == cursor)
      return;
    shown_.assign(s.px, s.px + sizeof s.px);
    shown_bk_ = s.bkcolour;
    shown_flash_ = flash;
    shown_cursor_ = cursor;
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
    SDL_ShowCursor(cursor ? SDL_ENABLE : SDL_DISABLE);
    int ow = SCREEN_W, oh = SCREEN_H;
    SDL_GetRendererOutputSize(ren_, &ow, &oh);
    const picture_rect p = letterbox(ow, oh);
    const SDL_Rect dst{p.x, p.y, p.w, p.h};
    SDL_SetRenderDrawColor(ren_, 0, 0, 0, 255);
    SDL_RenderClear(ren_);
    SDL_RenderCopy(ren_, tex_, nullptr, &dst);
    if (flash) {
      // the flash: a light red frame along the picture's edges
      const int t = std::max(4, p.w / 80);
      const SDL_Rect sides[4] = {{p.x, p.y, p.w, t}, {p.x, p.y + p.h - t, p.w, t},
                                 {p.x, p.y, t, p.h}, {p.x + p.w - t, p.y, t, p.h}};
      const unsigned char* c = detail::vga_palette[LIGHTRED];
      SDL_SetRenderDrawColor(ren_, c[0], c[1], c[2], 255);
      SDL_RenderFillRects(ren_, sides, 4);
    }
    SDL_RenderPresent(ren_);
  }

  bool laptop_;
  bool verbose_;
  SDL_Window* win_ = nullptr;
  SDL_Renderer* ren_ = nullptr;
  SDL_Texture* tex_ = nullptr;
  SDL_AudioDeviceID audio_ = 0;
  std::deque<std::uint16_t> keys_;
  bool drop_text_ = false;   // the last key down was taken as a physical key
  int quiet_ = 0;            // polls in a row without an event
  Uint32 last_test_present_ = 0;  // SDL ticks of the last picture shown by a key test
  Uint32 flash_until_ = 0;   // SDL ticks at which the refusal flash ends
  std::vector<std::uint8_t> shown_;  // the frame buffer as last shown
  int shown_bk_ = -1;                // and its background colour, flash and pointer
  bool shown_flash_ = false, shown_cursor_ = false;
};

}  // namespace

namespace detail {
std::unique_ptr<backend> make_window_backend(const options& opts) { return std::make_unique<window_backend>(opts); }
}  // namespace detail

}  // namespace platform
