// Pictures of any screen: the F12 handler, the screen label and the numbered PNG files.
#include "platform/picture.h"

#include <cctype>
#include <cerrno>
#include <unistd.h>

#include "platform/backend.h"
#include "platform/detail.h"
#include "platform/keyboard.h"

namespace platform {

struct saved_screen {
  detail::screen_state state;
};

namespace {
std::function<void()> handler_;   // what F12 does; empty = F12 goes through
bool in_handler_ = false;         // the handler runs: F12 is an ordinary key
std::string label_ = "screen";    // label of the screen now shown
}  // namespace

void set_picture_handler(std::function<void()> handler) { handler_ = std::move(handler); }

void name_screen(std::string_view label) {
  std::string s;
  for (char c : label) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (std::isalnum(u)) s.push_back(static_cast<char>(std::tolower(u)));
    else if (!s.empty() && s.back() != '_') s.push_back('_');
  }
  while (!s.empty() && s.back() == '_') s.pop_back();
  label_ = s.empty() ? "screen" : s;
}

const std::string& screen_name() { return label_; }

std::shared_ptr<const saved_screen> save_screen() {
  auto s = std::make_shared<saved_screen>();
  s->state = detail::scr();
  return s;
}

void restore_screen(const saved_screen& s) { detail::scr() = s.state; }

std::string write_numbered_png(const std::string& base) {
  std::string bytes;
  if (!encode_png(bytes)) return "";
  for (int n = 1; n < 100000; ++n) {
    const std::string path = base + "_" + std::to_string(n) + ".png";
    if (::access(path.c_str(), F_OK) == 0) continue;
    if (write_whole(path, bytes, write_kind::picture)) return path;
    if (errno != EEXIST) return "";  // taken meanwhile (another session): the next number
  }
  errno = EEXIST;
  return "";
}

namespace detail {

bool picture_key(std::uint16_t code) { return code == keys::F12 && handler_ && !in_handler_; }

void run_picture_handler() {
  struct running {  // in_handler_ for the handler's time, also when the run ends inside it
    running() { in_handler_ = true; }
    ~running() { in_handler_ = false; }
  } guard;
  handler_();
}

}  // namespace detail

}  // namespace platform
