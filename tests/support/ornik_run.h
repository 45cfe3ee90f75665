// ornik_run.h - runs the built ornik in script mode, as a user would start it, in a start
// directory of its own, and reads back what the run left: exit status, error stream and the
// screen listings the script wrote.
//
// Index
//   shown_text    one visible text item of a screen listing
//   ornik_run     the outcome of one run, with look-ups in its listings
//   slurp         a whole file as bytes
//   run_dir       a fresh start directory for a run
//   run_in        runs ornik in an existing start directory
//   run_ornik     start directory with files (and the help files), then the run
//   quit_ornik    the script lines that leave ornik from its main menu
//   line_count    the number of lines of a text
//   open_explorer_on_exk   the script lines from the title to the explorer on ".exk" files
//
// Layout of a run named N by process P under the test temporary directory:
//   oP_N/s/       the start directory (ornik makes temp/ there)
//   oP_N/bin/     a copy of ornik, so that no installed help lies beside it
//   oP_N/snaps/   what snap and screen write; beside them run.script and err.txt
// The test target defines ORNIK_BIN, the path of the built program.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace ornik_test {

namespace fs = std::filesystem;

// One visible text of a screen listing: its top-left pixel, colour and text.
struct shown_text {
  int x = 0, y = 0, colour = 0;
  std::string text;
};

// What one run left.
struct ornik_run {
  fs::path dir;                                // the start directory
  int status = -1;                             // exit status (-1: did not exit normally)
  std::string err;                             // standard error
  std::map<std::string, std::string> screens;  // listing name -> listing
  std::shared_ptr<void> cleanup;               // removes the run's directory with the last copy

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
  // The texts of listing `name` drawn in `colour`.
  std::vector<std::string> texts(const std::string& name, int colour) const {
    std::vector<std::string> v;
    for (const auto& t : texts(name))
      if (t.colour == colour) v.push_back(t.text);
    return v;
  }
  // True when listing `name` shows `text` exactly.
  bool shows(const std::string& name, const std::string& text) const {
    return find(name, text).x >= 0;
  }
  // True when listing `name` shows `text` exactly, in `colour`.
  bool shows(const std::string& name, int colour, const std::string& text) const {
    for (const auto& t : texts(name))
      if (t.colour == colour && t.text == text) return true;
    return false;
  }
  // The place of `text` in listing `name`; x = -1 when it is not shown.
  shown_text find(const std::string& name, const std::string& text) const {
    for (const auto& t : texts(name))
      if (t.text == text) return t;
    return {-1, -1, -1, ""};
  }
  // The beep count of listing `name`, -1 when there is no such listing.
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

// A fresh, empty start directory for the run called `name`, with a final "/". The process
// number is part of it, so tests running side by side never meet.
inline std::string run_dir(const std::string& name) {
  const fs::path base = fs::path(::testing::TempDir()) / ("o" + std::to_string(::getpid()) + "_" + name);
  fs::remove_all(base);
  fs::create_directories(base / "s");
  fs::create_directories(base / "snaps");
  return (base / "s").string() + "/";
}

// Runs ornik with `script` in the start directory `start` made by run_dir.
inline ornik_run run_in(const std::string& start, const std::string& script) {
  ornik_run r;
  r.dir = fs::path(start).lexically_normal();
  if (r.dir.filename().empty()) r.dir = r.dir.parent_path();
  const fs::path base = r.dir.parent_path();
  fs::create_directories(base / "bin");
  fs::create_directories(base / "snaps");
  fs::copy_file(ORNIK_BIN, base / "bin" / "ornik", fs::copy_options::overwrite_existing);
  std::ofstream(base / "run.script") << script;
  const std::string cmd = "cd '" + r.dir.string() +
                          "' && ../bin/ornik --script ../run.script --snapshots ../snaps 2> ../err.txt";
  const int raw = std::system(cmd.c_str());
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  if (!std::getenv("ORNIK_TEST_KEEP"))  // set it to look at a run's files afterwards
    r.cleanup = std::shared_ptr<void>(nullptr, [base](void*) {
      std::error_code ec;
      fs::remove_all(base, ec);
    });
  r.err = slurp(base / "err.txt");
  for (const auto& e : fs::directory_iterator(base / "snaps"))
    if (e.path().extension() == ".txt") r.screens[e.path().stem().string()] = slurp(e.path());
  return r;
}

// Runs ornik with `script` in a fresh start directory holding `files` (name -> content) and,
// when with_help is set, the help files of the source tree in hlp/.
inline ornik_run run_ornik(const std::string& name, const std::string& script,
                           const std::map<std::string, std::string>& files = {},
                           bool with_help = false) {
  const fs::path start = run_dir(name);
  for (const auto& [file, content] : files) {
    fs::create_directories((start / file).parent_path());
    std::ofstream(start / file, std::ios::binary) << content;
  }
  if (with_help)
    fs::copy(fs::path(FIXTURE_DIR) / ".." / ".." / "hlp", start / "hlp", fs::copy_options::recursive);
  return run_in(start.string(), script);
}

// The script lines that leave ornik from its main menu.
inline const char* quit_ornik() { return "key Esc\nline y\n"; }

// Number of lines of a text (its line feeds).
inline int line_count(const std::string& text) {
  int n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

// Title, then the system menu's explorer; the extension filter set to exk with Tab. Enter
// then reads the first file of the list.
inline const std::string open_explorer_on_exk =
    "key Enter\n"
    "line 1\n"
    "line 2\n"
    "key Tab\n"
    "key Enter\n"
    "key Enter\n"
    "line exk\n";

}  // namespace ornik_test
