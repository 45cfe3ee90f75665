// ornik itself, run in script mode: title, main menu, its refusals, the exit question, the
// system menu and its memory box, read back from the screen listings the scripts write.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// What one run of ornik left: its exit status, its error stream and its screen listings.
struct ornik_run {
  int status = -1;
  std::string err;
  std::map<std::string, std::string> screens;  // name -> listing
};

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs ornik in a fresh directory (its start directory) with the script; with_help puts the
// help files of the source tree there.
ornik_run run_ornik(const std::string& name, const std::string& script, bool with_help = false) {
  const fs::path dir = fs::path(::testing::TempDir()) / ("ornik_" + name);
  fs::remove_all(dir);
  fs::create_directories(dir / "snaps");
  if (with_help)
    fs::copy(fs::path(FIXTURE_DIR) / ".." / ".." / "hlp", dir / "hlp", fs::copy_options::recursive);
  std::ofstream(dir / "run.script") << script;
  const std::string cmd = "cd '" + dir.string() + "' && '" + ORNIK_BIN +
                          "' --script run.script --snapshots snaps 2> err.txt";
  const int raw = std::system(cmd.c_str());
  ornik_run r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.err = slurp(dir / "err.txt");
  for (const auto& e : fs::directory_iterator(dir / "snaps"))
    if (e.path().extension() == ".txt") r.screens[e.path().stem().string()] = slurp(e.path());
  return r;
}

// The texts of a listing in the given colour.
std::vector<std::string> texts(const std::string& listing, int colour) {
  std::vector<std::string> v;
  std::istringstream in(listing);
  std::string line;
  std::getline(in, line);  // beeps N
  while (std::getline(in, line)) {
    std::istringstream f(line);
    int x, y, c;
    f >> x >> y >> c;
    std::string text;
    std::getline(f, text);
    if (!text.empty() && text[0] == ' ') text.erase(0, 1);
    if (c == colour) v.push_back(text);
  }
  return v;
}

bool shows(const std::string& listing, int colour, const std::string& text) {
  for (const auto& t : texts(listing, colour))
    if (t == text) return true;
  return false;
}

std::string beeps(const std::string& listing) { return listing.substr(0, listing.find('\n')); }

}  // namespace

TEST(OrnikScript, TitleMainMenuRefusalsExitQuestionAndMemoryBox) {
  ornik_run r = run_ornik("tour",
                                "screen title\n"
                                "key Space\n"
                                "screen main\n"
                                "line 7\n"
                                "screen unknown\n"
                                "key Space\n"
                                "line 3\n"
                                "screen nofile\n"
                                "key Space\n"
                                "key Esc\n"
                                "screen quit\n"
                                "line n\n"
                                "screen again\n"
                                "line 1\n"
                                "screen system\n"
                                "line 1\n"
                                "screen memory\n"
                                "key Space\n"
                                "line 8\n"
                                "screen system_unknown\n"
                                "key Space\n"
                                "key Esc\n"
                                "line 0\n"
                                "screen quit_by_0\n"
                                "line y\n");
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.screens.size(), 10u);

  EXPECT_TRUE(shows(r.screens["title"], 4, "O R N I K  2.6"));

  const std::string& main = r.screens["main"];
  EXPECT_EQ(beeps(main), "beeps 0");
  EXPECT_TRUE(shows(main, 5, "MAIN MENU"));
  for (const char* t : {"0:    Quit", "1:    System", "2:    Files", "3:    Treatment",
                        "4:    Help"})
    EXPECT_TRUE(shows(main, 14, t)) << t;
  EXPECT_TRUE(shows(main, 10, "Choice..."));
  EXPECT_FALSE(shows(main, 4, "O R N I K  2.6"));  // the title area was cleared

  EXPECT_TRUE(shows(r.screens["unknown"], 4, "Option unknown"));
  EXPECT_TRUE(shows(r.screens["unknown"], 10, "Press any key to follow"));
  EXPECT_FALSE(shows(r.screens["unknown"], 5, "MAIN MENU"));  // the menu was hidden

  EXPECT_TRUE(shows(r.screens["nofile"], 14, "No file available"));

  for (const char* q : {"quit", "quit_by_0"}) {
    EXPECT_TRUE(shows(r.screens[q], 4, "You are going to leave ORNIK")) << q;
    EXPECT_TRUE(shows(r.screens[q], 14, "O.K.? (y/*)")) << q;
  }
  EXPECT_TRUE(shows(r.screens["again"], 5, "MAIN MENU"));

  const std::string& system = r.screens["system"];
  EXPECT_TRUE(shows(system, 10, "SYSTEM MENU"));
  for (const char* t : {"0: Main Menu", "1: Available Memory", "2: Explore Disk",
                        "3: Master Path", "4: PIX number", "5: Help"})
    EXPECT_TRUE(shows(system, 14, t)) << t;

  const auto memory = texts(r.screens["memory"], 14);
  ASSERT_EQ(memory.size(), 2u);
  EXPECT_EQ(memory[0], "Memory left");
  EXPECT_GT(memory[1].size(), 3u);
  EXPECT_EQ(memory[1].substr(memory[1].size() - 3), " Kb");
  EXPECT_GT(std::atoll(memory[1].c_str()), 0);

  EXPECT_TRUE(shows(r.screens["system_unknown"], 4, "Option unknown"));
}

TEST(OrnikScript, ExitQuestionAnsweredYesEndsAtOnceWithStatusZero) {
  for (const char* answer : {"line y\n", "line Y\n"}) {
    ornik_run r = run_ornik("yes", std::string("key Space\nkey Esc\n") + answer);
    EXPECT_EQ(r.status, 0) << answer << r.err;
    EXPECT_EQ(r.err, "");
  }
}

TEST(OrnikScript, RefusedKeyInTheChoiceBeepsAndEnterThenMeansQuit) {
  ornik_run r =
      run_ornik("beep", "key Space\nkey x\nkey Enter\nscreen quit\nline y\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(beeps(r.screens["quit"]), "beeps 1");
  EXPECT_TRUE(shows(r.screens["quit"], 4, "You are going to leave ORNIK"));
}

TEST(OrnikScript, HelpChoiceReturnsToTheMainMenu) {
  ornik_run r =
      run_ornik("help", "key Space\nline 4\nkey Esc\nscreen back\nkey Esc\nline y\n", true);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(shows(r.screens["back"], 5, "MAIN MENU"));
}

TEST(OrnikScript, ScriptEndingWhileWaitingGivesStatusThree) {
  ornik_run r = run_ornik("end", "key Space\n");
  EXPECT_EQ(r.status, 3);
  EXPECT_NE(r.err.find("script ended while waiting for input"), std::string::npos) << r.err;
}

TEST(OrnikScript, StartUpCreatesTheWorkingDirectory) {
  ornik_run r = run_ornik("temp", "key Space\nkey Esc\nline y\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::is_directory(fs::path(::testing::TempDir()) / "ornik_temp" / "temp"));
}
