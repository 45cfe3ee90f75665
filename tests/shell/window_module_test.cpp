// ornik starts without the window libraries and loads them when its window opens: the
// program itself needs no SDL2, the script mode never maps it, and a start with a window
// (SDL's dummy driver) maps the window module and waits for a key.
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string slurp(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(WindowModule, TheProgramNeedsNoSdl) {
  // The dynamic loader lists what the program needs and exits without running it.
  FILE* p = popen("LD_TRACE_LOADED_OBJECTS=1 '" ORNIK_BIN "' 2>&1", "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[512];
  while (std::fgets(buf, sizeof buf, p)) out += buf;
  pclose(p);
  EXPECT_NE(out.find("libc.so"), std::string::npos) << out;
  EXPECT_EQ(out.find("libSDL2"), std::string::npos) << out;
}

TEST(WindowModule, AWindowLoadsTheModuleAndWaitsForAKey) {
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const int null_fd = ::open("/dev/null", O_RDWR);
    dup2(null_fd, 0);
    dup2(null_fd, 1);
    execl(ORNIK_BIN, ORNIK_BIN, static_cast<char*>(nullptr));
    _exit(127);
  }
  // The title screen waits for a key: look at what the running program has mapped.
  std::string maps;
  for (int i = 0; i < 100; i++) {
    usleep(20000);
    maps = slurp("/proc/" + std::to_string(pid) + "/maps");
    if (maps.find("libSDL2") != std::string::npos) break;
  }
  int status = 0;
  EXPECT_EQ(waitpid(pid, &status, WNOHANG), 0) << "ornik ended instead of waiting for a key";
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  EXPECT_NE(maps.find("ornik_window.so"), std::string::npos) << maps;
  EXPECT_NE(maps.find("libSDL2"), std::string::npos) << maps;
}

}  // namespace
