// The script reader and the script backend: input from a list of actions, no real time.
#include "platform/script.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>

#include "platform/backend.h"
#include "platform/detail.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"

namespace platform {

namespace {

// Splits off the first blank-separated word of s.
std::string_view first_word(std::string_view& s) {
  const std::size_t b = s.find_first_not_of(" \t");
  if (b == std::string_view::npos) {
    s = {};
    return {};
  }
  s.remove_prefix(b);
  const std::size_t e = s.find_first_of(" \t");
  std::string_view w = s.substr(0, e);
  s = e == std::string_view::npos ? std::string_view{} : s.substr(e);
  return w;
}

// Reads a whole decimal number without sign; false when w is not one.
bool to_int(std::string_view w, int& v) {
  if (w.empty() || w.size() > 6) return false;
  v = 0;
  for (char c : w) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  return true;
}

// A file name for snap and screen: not empty, no directory part.
bool good_name(std::string_view w) {
  return !w.empty() && w != "." && w != ".." && w.find('/') == std::string_view::npos &&
         w.find('\0') == std::string_view::npos;
}

// The line as a message shows it: control bytes as "?", cut after 120 characters.
std::string shown_line(std::string_view raw) {
  std::string s;
  for (char c : raw.substr(0, 120)) s.push_back(static_cast<unsigned char>(c) < 32 || c == 127 ? '?' : c);
  if (raw.size() > 120) s += "...";
  return s;
}

}  // namespace

bool parse_script(std::string_view text, std::string_view origin, std::vector<script_action>& out,
                  std::string& error) {
  out.clear();
  int number = 0;
  while (!text.empty()) {
    const std::size_t nl = text.find('\n');
    std::string_view raw = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
    ++number;
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    auto fail = [&](const std::string& why) {
      error = std::string(origin) + " line " + std::to_string(number) + ": " + why + ": " + shown_line(raw);
      return false;
    };
    std::string_view rest = raw;
    const std::string_view word = first_word(rest);
    if (word.empty() || word[0] == '#') continue;
    script_action a;
    a.line = number;
    a.source = std::make_shared<const std::string>(raw);
    if (word == "key") {
      const std::string_view name = first_word(rest);
      if (name.empty()) return fail("key without a name");
      if (!first_word(rest).empty()) return fail("more than one key name");
      a.kind = script_action::key;
      a.code = key_code_for_name(name);
      if (a.code == 0) return fail("unknown key name");
      out.push_back(a);
    } else if (word == "type" || word == "line") {
      // the text is everything after the first blank that follows the word
      const std::size_t at = raw.find(word) + word.size();
      std::string_view t = at < raw.size() ? raw.substr(at + 1) : std::string_view{};
      for (char c : t) {
        a.kind = script_action::key;
        a.code = c == '.' ? keys::KP_DECIMAL : key_code_for_char(c);
        if (a.code == 0) return fail("a character that no key types");
        out.push_back(a);
      }
      if (word == "line") {
        a.kind = script_action::key;
        a.code = keys::ENTER;
        out.push_back(a);
      } else if (t.empty()) {
        return fail("type without text");
      }
    } else if (word == "mouse") {
      a.kind = script_action::move;
      if (!to_int(first_word(rest), a.x) || !to_int(first_word(rest), a.y) || !first_word(rest).empty())
        return fail("mouse needs two pixel coordinates");
      if (a.x >= SCREEN_W || a.y >= SCREEN_H) return fail("position outside the 640 x 480 screen");
      out.push_back(a);
    } else if (word == "click") {
      a.kind = script_action::click;
      const std::string_view b = first_word(rest);
      if (b == "left") a.button = MOUSE_LEFT;
      else if (b == "right") a.button = MOUSE_RIGHT;
      else return fail("click needs left or right");
      const std::string_view xs = first_word(rest);
      if (!xs.empty()) {
        if (!to_int(xs, a.x) || !to_int(first_word(rest), a.y) || !first_word(rest).empty())
          return fail("click needs two pixel coordinates after the button");
        if (a.x >= SCREEN_W || a.y >= SCREEN_H) return fail("position outside the 640 x 480 screen");
        a.at = true;
      }
      out.push_back(a);
    } else if (word == "expect") {
      // the text is everything after the first blank that follows the word
      const std::size_t at = raw.find(word) + word.size();
      a.kind = script_action::expect;
      a.name = std::string(at < raw.size() ? raw.substr(at + 1) : std::string_view{});
      if (a.name.empty()) return fail("expect without text");
      out.push_back(a);
    } else if (word == "close") {
      if (!first_word(rest).empty()) return fail("close takes nothing after it");
      a.kind = script_action::close;
      out.push_back(a);
    } else if (word == "snap" || word == "screen") {
      a.kind = word == "snap" ? script_action::snap : script_action::screen;
      const std::string_view name = first_word(rest);
      if (!good_name(name)) return fail("a file name without directory is needed");
      if (!first_word(rest).empty()) return fail("more than one file name");
      a.name = std::string(name);
      out.push_back(a);
    } else {
      return fail("unknown action");
    }
  }
  return true;
}

namespace {

class script_backend final : public detail::backend {
 public:
  script_backend(std::vector<script_action> actions, std::string dir)
      : queue_(actions.begin(), actions.end()), dir_(std::move(dir)) {}

  std::uint16_t wait_key() override {
    idle_ = 0;
    settle_ = 0;
    phase_known_ = false;
    for (;;) {
      const script_action& a = next_input();
      if (a.kind == script_action::key || a.kind == script_action::close) {
        const std::uint16_t code = a.kind == script_action::close ? keys::CLOSE : a.code;
        queue_.pop_front();
        return code;
      }
      apply_mouse(a);
      queue_.pop_front();
    }
  }

  std::uint16_t peek_key() override {
    if (settling()) return 0;
    const script_action& a = next_input();
    if (a.kind == script_action::key || a.kind == script_action::close) {
      idle_ = 0;
      return a.kind == script_action::close ? keys::CLOSE : a.code;
    }
    apply_mouse(a);
    queue_.pop_front();
    return 0;
  }

  void mouse_poll(detail::mouse_query q) override {
    const auto& m = detail::mouse();
    // the program first reads what the last action changed
    if (q == detail::mouse_query::state && (m.position_news || m.held_unread)) return;
    if (q == detail::mouse_query::presses_left && m.presses[0] > 0) return;
    if (q == detail::mouse_query::presses_right && m.presses[1] > 0) return;
    // nor does the next action come while the program has still to read the others (a
    // click's press waits for the loop's next query of its button, not the other's)
    if ((m.position_news || m.held_unread || m.presses[0] > 0 || m.presses[1] > 0) && ++unread_ < settle_polls)
      return;
    // The kind of query at which the next action comes when no snap or screen line stands
    // before it: after the lines are written it comes at a query of that kind again, so
    // that a loop reads it in the same step (a click's press and its place together).
    if (!phase_known_) {
      phase_ = q;
      phase_known_ = true;
      off_phase_ = 0;
    }
    if (settling()) return;
    if (q != phase_ && ++off_phase_ < 3 * settle_polls) return;
    const script_action& a = next_input();
    if (a.kind == script_action::close) {
      // a mouse loop reads no keys: the close is taken here
      idle_ = 0;
      queue_.pop_front();
      detail::window_closed();
      return;
    }
    if (a.kind == script_action::key) {
      if (++idle_ >= stuck_mouse_polls)
        end_program(3, "script ended while waiting for input\n(" + origin(a) +
                           " gives a key while the mouse is polled for an action)");
      return;
    }
    idle_ = 0;
    apply_mouse(a);
    queue_.pop_front();
  }

  void tone(int) override {}
  void silence() override {}
  void pause(int) override {}

  void finish() override {
    write_outputs();
    std::size_t left = 0;
    for (const auto& a : queue_) left += !is_output(a);
    if (left && !queue_.empty())
      std::fprintf(stderr, "ornik: the program ended with script input left from line %d on\n", queue_.front().line);
    queue_.clear();
  }

 private:
  // True while a snap or screen line waits at the head and the program, polling, may still
  // be drawing what the last input caused: they are written once it has polled settle_polls
  // times in a row without news, or when it waits for a key.
  bool settling() {
    if (queue_.empty() || !is_output(queue_.front())) return false;
    return ++settle_ < settle_polls;
  }

  static std::string origin(const script_action& a) { return "line " + std::to_string(a.line) + " `" + *a.source + "`"; }

  // Carries out the snap and screen lines at the head; then the next input action, or the end
  // of the run when there is none.
  const script_action& next_input() {
    write_outputs();
    if (queue_.empty()) end_program(3, "script ended while waiting for input");
    return queue_.front();
  }

  // Lines carried out on the screen as it stands: snap, screen and expect.
  static bool is_output(const script_action& a) {
    return a.kind == script_action::snap || a.kind == script_action::screen || a.kind == script_action::expect;
  }

  void write_outputs() {
    while (!queue_.empty() && is_output(queue_.front())) {
      const script_action a = queue_.front();
      queue_.pop_front();
      if (a.kind == script_action::expect) {
        bool shown = false;
        for (const auto& t : text_items()) shown = shown || t.text.find(a.name) != std::string::npos;
        if (shown) continue;
        // the step the script counted on did not happen: what follows would act on another screen
        const std::string why = "script line " + std::to_string(a.line) + ": \"" + a.name + "\" is not on the screen";
        if (detail::finishing_at_exit()) {
          std::fprintf(stderr, "ornik: %s\n", why.c_str());
          std::fflush(stderr);
          std::_Exit(4);
        }
        end_program(4, "ornik: " + why);
      }
      const std::string path = dir_ + "/" + a.name + (a.kind == script_action::snap ? ".png" : ".txt");
      bool ok;
      if (a.kind == script_action::snap) {
        ok = write_png(path);
      } else {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ok = f != nullptr;
        if (f) {
          const std::string text = screen_listing();
          ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
          ok = std::fclose(f) == 0 && ok;
        }
      }
      if (!ok) std::fprintf(stderr, "ornik: script line %d: cannot write %s: %s\n", a.line, path.c_str(), std::strerror(errno));
    }
  }

  void apply_mouse(const script_action& a) {
    settle_ = 0;
    unread_ = 0;
    phase_known_ = false;
    auto& m = detail::mouse();
    if (a.kind == script_action::move || a.at) m.move_to(a.x, a.y);
    if (a.kind == script_action::click) {
      ++m.presses[a.button];
      m.held_unread |= a.button == MOUSE_LEFT ? MOUSE_LEFT_HELD : MOUSE_RIGHT_HELD;
    }
    m.position_news = true;
  }

  std::deque<script_action> queue_;
  std::string dir_;
  int idle_ = 0;   // mouse polls in a row that found a key next
  int settle_ = 0; // polls since the last input while a snap or screen line waits
  int unread_ = 0; // polls since the last input while the program has not read all it changed
  bool phase_known_ = false;  // phase_ holds the query at which the next action comes
  detail::mouse_query phase_ = detail::mouse_query::state;
  int off_phase_ = 0;  // queries of another kind since then (a loop that never asks it again)
};

}  // namespace

std::unique_ptr<detail::backend> make_script_backend(std::vector<script_action> actions, std::string dir) {
  return std::make_unique<script_backend>(std::move(actions), std::move(dir));
}

namespace detail {
std::unique_ptr<backend> make_empty_script() { return make_script_backend({}, "."); }
}  // namespace detail

}  // namespace platform
