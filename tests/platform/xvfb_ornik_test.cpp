// ornik itself in a real window on Xvfb, as a user meets it: the display lost under it ends
// it with a message and status 1; SIGTERM, SIGHUP and SIGINT end it at once, leaving its
// working directory as every exit does; the window's close button asks the main menu's
// question over the screen, which comes back as it was on any answer but y.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/xvfb_server.h"
#include "tests/support/scratch_dir.h"

// Xlib last: its macros (None, Bool, Status) would change the names of what comes after.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

using namespace xvfb_test;

namespace {

namespace fs = std::filesystem;

void pause_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The output of a shell command (its first line), "" when it fails.
std::string command_line(const std::string& cmd) {
  std::FILE* p = popen(cmd.c_str(), "r");
  if (!p) return "";
  char buf[256] = {};
  const bool got = std::fgets(buf, sizeof buf, p) != nullptr;
  pclose(p);
  std::string s = got ? buf : "";
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
  return s;
}

// ornik started in a window on the display, in a start directory of its own, its standard
// error kept in a file; killed at the end of the test if it is still running.
class ornik_window {
 public:
  ornik_window(const std::string& display, const scratch_dir& dir) : display_(display), err_(dir / "err.txt") {
    pid_ = fork();
    if (pid_ == 0) {
      if (chdir(dir.path().c_str()) != 0) _exit(126);
      if (std::freopen(err_.c_str(), "w", stderr) == nullptr) _exit(126);
      if (std::freopen("/dev/null", "w", stdout) == nullptr) _exit(126);
      setenv("DISPLAY", display.c_str(), 1);
      setenv("SDL_VIDEODRIVER", "x11", 1);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      // In the sanitizer build: the X11 libraries SDL loads keep allocations of their own past
      // the program's end, which the leak check would count against ornik's status.
      const char* asan = std::getenv("ASAN_OPTIONS");
      setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":detect_leaks=0").c_str(), 1);
      execl(ORNIK_BIN, ORNIK_BIN, "--scale", "1", static_cast<char*>(nullptr));
      _exit(127);
    }
    // its window, once mapped (at most 10 s)
    const std::string id =
        command_line("DISPLAY=" + display + " timeout 10 xdotool search --sync --onlyvisible --name '^ORNIK$' 2>/dev/null");
    window_ = id.empty() ? 0 : std::strtoul(id.c_str(), nullptr, 10);
    pause_ms(300);  // the title drawn and shown
  }
  ~ornik_window() {
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  unsigned long window() const { return window_; }
  pid_t pid() const { return pid_; }
  // Waits at most ms milliseconds for the end; true with the wait status when it ended.
  bool ended_within(int ms, int& status) {
    for (int waited = 0; waited <= ms; waited += 20) {
      if (waitpid(pid_, &status, WNOHANG) == pid_) return ended_ = true;
      pause_ms(20);
    }
    return false;
  }
  std::string err() const { return get_file(err_); }
  // Types keys into the window as a user does.
  void keys(const std::string& xdotool_args) const {
    if (std::system(("DISPLAY=" + display_ + " xdotool " + xdotool_args + " >/dev/null 2>&1").c_str()) != 0)
      std::fprintf(stderr, "xdotool failed: %s\n", xdotool_args.c_str());
  }

 private:
  std::string display_, err_;
  pid_t pid_ = -1;
  unsigned long window_ = 0;
  bool ended_ = false;
};

// A client of the display: what a window manager does when the close button is pressed,
// and what the window shows.
class x_client {
 public:
  // A window gone meanwhile is an empty picture, not the end of the test (Xlib's default).
  explicit x_client(const std::string& display) : d_(XOpenDisplay(display.c_str())) {
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  }
  ~x_client() {
    if (d_) XCloseDisplay(d_);
  }
  bool open() const { return d_ != nullptr; }
  // The close button: WM_DELETE_WINDOW sent to the window.
  void close_button(Window w) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d_, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d_, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d_, w, False, NoEventMask, &e);
    XFlush(d_);
  }
  // The window's pixels, row by row.
  std::vector<unsigned long> picture(Window w) {
    std::vector<unsigned long> px;
    XWindowAttributes a;
    if (!XGetWindowAttributes(d_, w, &a)) return px;
    XImage* img = XGetImage(d_, w, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    if (!img) return px;
    for (int y = 0; y < a.height; ++y)
      for (int x = 0; x < a.width; ++x) px.push_back(XGetPixel(img, x, y));
    XDestroyImage(img);
    return px;
  }

 private:
  Display* d_;
};

class XvfbOrnik : public testing::Test {
 protected:
  void SetUp() override {
    if (!installed("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (package xvfb)";
    if (!installed("xdotool")) GTEST_SKIP() << "xdotool is not installed (package xdotool)";
    ASSERT_FALSE(server_.display().empty()) << "Xvfb did not start";
  }
  xvfb server_;
  scratch_dir dir_;
};

TEST_F(XvfbOrnik, ALostDisplayEndsOrnikWithAMessageAndStatus1) {
  ornik_window o(server_.display(), dir_);
  ASSERT_NE(o.window(), 0u) << o.err();
  server_.kill_now();
  int status = 0;
  ASSERT_TRUE(o.ended_within(2000, status)) << "ornik still runs after its display was lost";
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_NE(o.err().find("ornik: the display " + server_.display() + " was lost"), std::string::npos) << o.err();
}

TEST_F(XvfbOrnik, TermHupAndIntEndOrnikAtOnceLeavingItsWorkingDirectory) {
  for (const int sig : {SIGTERM, SIGHUP, SIGINT}) {
    scratch_dir dir;
    ornik_window o(server_.display(), dir);
    ASSERT_NE(o.window(), 0u) << o.err();
    kill(o.pid(), sig);
    int status = 0;
    ASSERT_TRUE(o.ended_within(1000, status)) << strsignal(sig) << " did not end ornik";
    ASSERT_TRUE(WIFSIGNALED(status)) << strsignal(sig);
    EXPECT_EQ(WTERMSIG(status), sig);
    EXPECT_TRUE(fs::exists(dir / "temp/ornik.lck")) << strsignal(sig);
  }
}

TEST_F(XvfbOrnik, TheCloseButtonAsksOverTheScreenWhichComesBackUnlessTheAnswerIsY) {
  ornik_window o(server_.display(), dir_);
  ASSERT_NE(o.window(), 0u) << o.err();
  x_client x(server_.display());
  ASSERT_TRUE(x.open());
  const auto title = x.picture(o.window());
  ASSERT_FALSE(title.empty());

  // what the window shows, once it shows what is looked for or 3 s have passed
  auto picture_once = [&](bool same_as_title) {
    std::vector<unsigned long> p;
    for (int waited = 0; waited < 3000; waited += 50) {
      p = x.picture(o.window());
      if ((p == title) == same_as_title) break;
      pause_ms(50);
    }
    return p;
  };
  x.close_button(o.window());
  EXPECT_NE(picture_once(false), title) << "no question over the title";
  int status = 0;
  EXPECT_FALSE(o.ended_within(0, status)) << "the close button ended ornik without a question";
  o.keys("type --delay 30 n");
  o.keys("key --delay 30 Return");
  EXPECT_EQ(picture_once(true), title) << "the title did not come back as it was";
  pause_ms(200);
  EXPECT_FALSE(o.ended_within(0, status)) << "the answer n ended ornik";

  x.close_button(o.window());
  picture_once(false);
  o.keys("type --delay 30 y");
  o.keys("key --delay 30 Return");
  ASSERT_TRUE(o.ended_within(3000, status)) << "the answer y did not end ornik";
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
