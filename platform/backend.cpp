// ornik's start, the end of the program, the in-process script run and what the screen shows.
#include "platform/backend.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/detail.h"
#include "platform/fonts.h"
#include "platform/graphics.h"
#include "platform/script.h"

namespace platform {

namespace detail {
std::unique_ptr<backend> make_window_backend(const options& opts);  // sdl_window.cpp
}  // namespace detail

namespace {

// std::exit runs the exit handlers, so finish_at_exit follows if start got far enough to register
// it.
[[noreturn]] void default_end(int status, const std::string& message) {
  if (!message.empty()) std::fprintf(stderr, "%s\n", message.c_str());
  std::fflush(stdout);
  std::exit(status);
}

// Never null: set_end_handler puts default_end in place of a null argument, so end_program calls
// it unchecked.
end_handler end_handler_ = default_end;  // what end_program calls

// No script of key presses comes near this size; a larger file is not a script.
constexpr std::uintmax_t max_script_bytes_ = 64u << 20;

const char* const usage_ =
    "usage: ornik [--script FILE [--snapshots DIR]] [--scale N] [--laptop] [--verbose]\n"
    "       ornik --help | --version\n"
    "  --script FILE    take every key and mouse action from FILE, without a window\n"
    "  --snapshots DIR  where the script's snap and screen lines write (default .)\n"
    "  --scale N        show the 640 x 480 screen N times larger (default: as large as fits)\n"
    "  --laptop         the main keyboard's full stop types the keypad's decimal point\n"
    "  --verbose        say on standard error what the window runs on (video, sound)\n"
    "F12 on any screen writes a picture of it (PNG) into the start directory,\n"
    "named after the spectrum and the screen with a number: gaas_limits_selection_1.png";

// The in-process run stops by throwing this out of the program's code.
struct run_stopped {
  int status;
  std::string message;
};

// Throwing unwinds the frames of body, destroying its locals, and lands in the catch of
// run_script. A catch (...) inside body that does not rethrow would swallow the stop.
[[noreturn]] void throwing_end(int status, const std::string& message) { throw run_stopped{status, message}; }

void finish_at_exit() {
  // The flag goes up before finish, so code reached from there can tell that exit handlers are
  // already running. run_script calls finish without it.
  detail::finishing_at_exit() = true;
  detail::current_backend().finish();
}

// Makes the snapshot directory; false with the reason when it cannot be made.
bool make_dir(const std::string& dir, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // The || keeps the error code of create_directories when that fails; otherwise is_directory sets
  // ec anew, and a clear ec then means the path exists but is something else.
  if (ec || !std::filesystem::is_directory(dir, ec)) {
    error = "cannot make the snapshot directory " + dir + ": " + (ec ? ec.message() : "not a directory");
    return false;
  }
  return true;
}

}  // namespace

bool& detail::finishing_at_exit() {
  static bool at_exit = false;
  return at_exit;
}

void end_program(int status, const std::string& message) {
  end_handler_(status, message);
  std::exit(status);  // a handler that returns still ends the program
}

end_handler set_end_handler(end_handler handler) {
  end_handler old = end_handler_;
  end_handler_ = handler ? handler : default_end;
  return old;
}

options parse_options(int argc, char** argv) {
  options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Takes the next argument and moves i onto it, so the loop does not read it as an option: with
    // --scale 2 at i = 1 it returns argv[2] and the loop goes on at 3.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) end_program(2, "ornik: " + a + " needs a value\n" + usage_);
      return argv[++i];
    };
    if (a == "--script") {
      o.script = value();
    } else if (a == "--snapshots") {
      o.snapshots = value();
    } else if (a == "--scale") {
      const std::string v = value();
      char* end = nullptr;
      const long n = std::strtol(v.c_str(), &end, 10);
      // *end is not zero when text follows the digits, as in 3x. A number too big for long comes
      // back as LONG_MAX or LONG_MIN and fails the range test, so the cast to int keeps the value.
      if (v.empty() || *end || n < 1 || n > 16) end_program(2, "ornik: --scale needs a whole number from 1 to 16\n" + std::string(usage_));
      o.scale = static_cast<int>(n);
    } else if (a == "--laptop") {
      o.laptop = true;
    } else if (a == "--verbose") {
      o.verbose = true;
    } else if (a == "--help" || a == "-h") {
      std::printf("%s\n", usage_);
      end_program(0, "");
    } else if (a == "--version") {
      std::printf("ornik %s\n", XAS_VERSION);
      end_program(0, "");
    } else {
      end_program(2, "ornik: unknown option " + a + "\n" + usage_);
    }
  }
  return o;
}

void start(int argc, char** argv) { start(parse_options(argc, argv)); }

void start(const options& opts) {
  detail::require_fonts();
  if (!opts.script.empty()) {
    std::ifstream in(opts.script, std::ios::binary);
    if (!in) end_program(2, "ornik: cannot read the script " + opts.script + ": " + std::strerror(errno));
    std::error_code ec;
    // On Linux a directory can be opened for reading and fails only when read, so it gets its own
    // test.
    if (std::filesystem::is_directory(opts.script, ec))
      end_program(2, "ornik: cannot read the script " + opts.script + ": " + std::strerror(EISDIR));
    // On failure file_size returns the largest uintmax_t, which would pass for too large; !ec,
    // evaluated after the call, prevents that.
    if (std::filesystem::file_size(opts.script, ec) > max_script_bytes_ && !ec)
      end_program(2, "ornik: the script " + opts.script + " is too large (more than 64 MB)");
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file sets failbit on text, not on in, so it reaches the parser as an empty script.
    if (in.bad()) end_program(2, "ornik: cannot read the script " + opts.script + ": " + std::strerror(errno));
    std::vector<script_action> actions;
    std::string error;
    if (!parse_script(text.str(), opts.script, actions, error)) end_program(2, "ornik: " + error);
    if (!make_dir(opts.snapshots, error)) end_program(2, "ornik: " + error);
    detail::install_backend(make_script_backend(std::move(actions), opts.snapshots));
  } else {
    detail::install_backend(detail::make_window_backend(opts));
  }
  // Registered last, so an end on one of the errors above does not run finish.
  std::atexit(finish_at_exit);
}

script_result run_script(std::string_view script_text, const std::function<void()>& body,
                         const std::string& snapshot_dir) {
  script_result r;
  std::vector<script_action> actions;
  // Parsing comes before the reset, so a malformed script leaves the screen, end handler and
  // backend as they were.
  if (!parse_script(script_text, "script", actions, r.message)) {
    r.status = 2;
    return r;
  }
  detail::reset_state();
  // the previous end handler and an empty backend come back however body leaves
  struct restore {
    // As a destructor this also runs when body throws something other than run_stopped, which the
    // catch below lets through.
    end_handler old;
    ~restore() {
      set_end_handler(old);
      detail::install_backend(nullptr);
    }
  } guard{set_end_handler(throwing_end)};
  try {
    detail::require_fonts();
    if (!make_dir(snapshot_dir, r.message)) throw run_stopped{2, r.message};
    detail::install_backend(make_script_backend(std::move(actions), snapshot_dir));
    initgra();
    body();
    // Inside the try, so a stop raised by finish is reported as well. A body that was stopped
    // skips it.
    detail::current_backend().finish();
  } catch (const run_stopped& s) {
    r.status = s.status;
    r.message = s.message;
  }
  return r;
}

std::vector<text_item> text_items() {
  std::vector<text_item> out;
  for (const auto& it : detail::scr().items) out.push_back({it.x, it.y, it.colour, cp437_to_utf8(it.text), it.w, it.h});
  // Stable, so items at the same x and y stay in drawing order.
  std::stable_sort(out.begin(), out.end(), [](const text_item& a, const text_item& b) {
    return a.y != b.y ? a.y < b.y : a.x < b.x;
  });
  return out;
}

std::string screen_listing() {
  std::string s = "beeps " + std::to_string(beep_count()) + "\n";
  for (const auto& it : text_items())
    s += std::to_string(it.x) + " " + std::to_string(it.y) + " " + std::to_string(it.colour) + " " + it.text + "\n";
  return s;
}

int beep_count() { return detail::beeps(); }

// Points into the live screen, not a copy: later drawing shows through it.
const std::uint8_t* frame() { return detail::scr().px; }

}  // namespace platform
