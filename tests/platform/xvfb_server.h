// xvfb_server.h - an Xvfb server on a free display for the window tests, and whether a
// program the tests need is installed.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace xvfb_test {

inline bool installed(const char* program) {
  return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

// True when some X server, of this machine or beside it, holds display n: its lock file or
// its socket in the abstract namespace (which containers sharing the network see alike).
inline bool display_taken(int n) {
  if (access(("/tmp/.X" + std::to_string(n) + "-lock").c_str(), F_OK) == 0) return true;
  std::FILE* f = std::fopen("/proc/net/unix", "r");
  if (!f) return false;
  const std::string name = "@/tmp/.X11-unix/X" + std::to_string(n);
  char line[512];
  bool taken = false;
  while (!taken && std::fgets(line, sizeof line, f)) {
    std::string l(line);
    while (!l.empty() && (l.back() == '\n' || l.back() == ' ')) l.pop_back();
    taken = l.size() >= name.size() && l.compare(l.size() - name.size(), name.size(), name) == 0;
  }
  std::fclose(f);
  return taken;
}

// An Xvfb server on a free display number, stopped at the end of the test. The number is
// chosen here, not by Xvfb (-displayfd alone lets servers started at once disturb each
// other's sockets); a server that cannot take it ends, and the next number is tried. It
// does not reset when its last client leaves (a reset would write its number again, into a
// pipe closed by then, and end it).
class xvfb {
 public:
  xvfb() {
    for (int n = 100 + getpid() % 800, tries = 0; tries < 40 && display_.empty(); ++n, ++tries) {
      if (display_taken(n)) continue;
      int fds[2];
      if (pipe(fds) != 0) return;
      pid_ = fork();
      if (pid_ == 0) {
        close(fds[0]);
        const std::string fd = std::to_string(fds[1]), d = ":" + std::to_string(n);
        if (std::freopen("/dev/null", "w", stderr) == nullptr) _exit(127);
        execlp("Xvfb", "Xvfb", d.c_str(), "-displayfd", fd.c_str(), "-screen", "0", "1920x1080x24", "-nolisten",
               "tcp", "-noreset", static_cast<char*>(nullptr));
        _exit(127);
      }
      close(fds[1]);
      char buf[16] = {};
      const ssize_t got = read(fds[0], buf, sizeof buf - 1);  // the number, once it listens
      if (got > 0) {
        display_ = ":" + std::to_string(n);
        pipe_ = fds[0];  // open while the server runs: it may write its number again
      } else {
        close(fds[0]);
        waitpid(pid_, nullptr, 0);  // the display was taken meanwhile
        pid_ = -1;
      }
    }
  }
  ~xvfb() { stop(); }
  // Ends the server now (SIGKILL: as a server that crashes, or a machine that goes away).
  void kill_now() { stop(SIGKILL); }
  void stop(int sig = SIGTERM) {
    if (pid_ > 0) {
      kill(pid_, sig);
      waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
    if (pipe_ >= 0) close(pipe_);
    pipe_ = -1;
  }
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  int pipe_ = -1;
  std::string display_;
};

}  // namespace xvfb_test
