// ornik_run.h - runs the built ornik in script mode in a directory of its own and reads
// back the screen listings the script asked for.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace reading_test {

namespace fs = std::filesystem;

// One visible text of a screen listing.
struct shown_text {
  int x = 0, y = 0, colour = 0;
  std::string text;
};

// What one run left: exit status, error stream, the listings by name.
struct ornik_run {
  int status = -1;
  std::string err;
  std::map<std::string, std::string> screens;

  // The texts of listing `name`, top to bottom then left to right.
  std::vector<shown_text> texts(const std::string& name) const {
    std::vector<shown_text> v;
    auto it = screens.find(name);
    if (it == screens.end()) return v;
    std::istringstream in(it->second);
    std::string line;
    std::getline(in, line);  // beeps N
    while (std::getline(in, line)) {
      std::istringstream f(line);
      shown_text t;
      f >> t.x >> t.y >> t.colour;
      std::getline(f, t.text);
      if (!t.text.empty() && t.text[0] == ' ') t.text.erase(0, 1);
      v.push_back(t);
    }
    return v;
  }
  // True when listing `name` shows `text` exactly.
  bool shows(const std::string& name, const std::string& text) const {
    for (const auto& t : texts(name))
      if (t.text == text) return true;
    return false;
  }
  // The place of `text` in listing `name`; x = -1 when it is not shown.
  shown_text find(const std::string& name, const std::string& text) const {
    for (const auto& t : texts(name))
      if (t.text == text) return t;
    return {-1, -1, -1, ""};
  }
  // The beep count of listing `name`.
  int beeps(const std::string& name) const {
    auto it = screens.find(name);
    if (it == screens.end()) return -1;
    return std::atoi(it->second.c_str() + 6);
  }
};

inline std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The start directory of the run called name (made empty), with a final "/".
inline std::string run_dir(const std::string& name) {
  const fs::path dir = fs::path(::testing::TempDir()) / ("ornik_rd_" + name);
  fs::remove_all(dir);
  fs::create_directories(dir / "snaps");
  return dir.string() + "/";
}

// Runs a copy of ornik, placed in dir/bin so that no installed help lies beside it, with
// dir as its start directory and the script.
inline ornik_run run_ornik(const std::string& dir, const std::string& script) {
  fs::create_directories(fs::path(dir) / "bin");
  fs::copy_file(ORNIK_BIN, fs::path(dir) / "bin" / "ornik",
                fs::copy_options::overwrite_existing);
  std::ofstream(fs::path(dir) / "run.script") << script;
  const std::string cmd = "cd '" + dir + "' && ./bin/ornik --script run.script --snapshots snaps"
                          " 2> err.txt";
  const int raw = std::system(cmd.c_str());
  ornik_run r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.err = slurp(fs::path(dir) / "err.txt");
  for (const auto& e : fs::directory_iterator(fs::path(dir) / "snaps"))
    if (e.path().extension() == ".txt") r.screens[e.path().stem().string()] = slurp(e.path());
  return r;
}

// The script lines that leave ornik from its main menu.
inline const char* quit_ornik() { return "key Esc\nline y\n"; }

}  // namespace reading_test
