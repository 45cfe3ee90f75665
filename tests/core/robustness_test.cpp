// The data core where files and directories fail it: a save of a data file and its history
// cut short, the working directory of one of several sessions, data files with CR line ends
// or values that are not numbers, and very long paths.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "core/ask.h"
#include "core/hostfs.h"
#include "core/workspace.h"
#include "tests/support/failing_dirs.h"
#include "tests/support/workspace_fixture.h"

namespace {

// A fresh workspace whose message boxes are recorded.
class Robustness : public fresh_workspace {
 protected:
  void SetUp() override {
    fresh_workspace::SetUp();
    set_ask_handlers([](const std::string&, const std::string&) { return int('y'); },
                     [this](const std::string& l1, const std::string& l2) { told.push_back(l1 + " / " + l2); });
  }
  void TearDown() override { reset_ask_handlers(); }

  // Runs f with the size of every file written limited to `bytes` (the write that crosses it
  // fails, as on a full disk).
  template <class F>
  auto with_file_size_limit(rlim_t bytes, F f) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old;
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &small);
    auto r = f();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, SIG_DFL);
    return r;
  }

  std::vector<std::string> told;
};

// calcul as a 3-point absorption named res, with a history of `history_lines` lines.
void spectrum_with_history(int history_lines) {
  done t;
  t.define(2, 3);
  for (int j = 0; j < 3; ++j) {
    t.ldata(0, j, 1.0f + j);
    t.ldata(1, j, 0.5f * j);
  }
  calcul.data(t.data(), 2, 3);
  calcul.indexer(3);
  calcul.lecnomtot("res");
  calcul.ini_inf();
  std::vector<std::string> lines(history_lines, "a line of the history of this spectrum");
  calcul.ad_inf_lines("LECTURE", lines);
}

TEST_F(Robustness, SaveReplacesTheDataFileAndItsHistoryTogetherOrNeither) {
  put_file(dir + "res.abs", "old data\r\n");
  put_file(dir + "res.inf", "old history\r\n");

  // The history does not fit in what is left (the data file would): nothing is replaced.
  spectrum_with_history(400);
  EXPECT_EQ(with_file_size_limit(4096, [this] { return calcul.sauver(dir_.path()); }), 0);
  EXPECT_EQ(get_file(dir + "res.abs"), "old data\r\n");
  EXPECT_EQ(get_file(dir + "res.inf"), "old history\r\n");
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0], "Not saved: " + dir + "res.inf / File too large");
  EXPECT_EQ(list_dir(dir_.path(), "*res*").size(), 2u);  // no temporary left behind

  // An old history that cannot be replaced (a directory of that name): the same.
  spectrum_with_history(2);
  std::filesystem::remove(dir + "res.inf");
  std::filesystem::create_directory(dir + "res.inf");
  told.clear();
  EXPECT_EQ(calcul.sauver(dir_.path()), 0);
  EXPECT_EQ(get_file(dir + "res.abs"), "old data\r\n");
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0], "Not saved: " + dir + "res.inf / Is a directory");

  // Once both can be written, both are replaced.
  std::filesystem::remove(dir + "res.inf");
  told.clear();
  EXPECT_EQ(calcul.sauver(dir_.path(), true), 1);
  EXPECT_EQ(get_file(dir + "res.abs"), "1.000000  0.000000  \r\n2.000000  0.500000  \r\n3.000000  1.000000  \r\n");
  EXPECT_EQ(get_file(dir + "res.inf"), get_file(calcul.inf_path()));
  EXPECT_TRUE(told.empty());
}

// Where a save meets a directory that cannot take it, for a spectrum with a history (.abs)
// and one without (.pha): a read-only directory, the name taken by a directory, a full file
// system. Each says the file and the system's reason; the old files stay, no temporary is
// left, and the spectrum's history in temp/ is untouched.
TEST_F(Robustness, EveryFailedSaveNamesTheFileAndTheReasonAndKeepsTheOldFiles) {
  ::chmod(dir_.path().c_str(), 0755);  // an ordinary user reaches temp/ (read only)
  struct fault {
    const char* name;
    const char* reason;
  };
  const fault faults[] = {{"read_only", "Permission denied"},
                          {"directory_in_the_way", "Is a directory"},
                          {"full", "No space left on device"}};
  bool full_skipped = false;
  for (int type : {3, 12}) {
    const std::string ext = type == 3 ? ".abs" : ".pha";
    for (const fault& f : faults) {
      SCOPED_TRACE(std::string(f.name) + " " + ext);
      spectrum_with_history(2);
      calcul.indexer(type);
      calcul.ext.clear();  // the name as the save dialog leaves it
      const std::string history = get_file(calcul.inf_path());
      const std::string d = dir + f.name + ext.substr(1);
      std::filesystem::create_directory(d);
      if (std::string(f.name) == "full" && !failing::small_file_system(d, 64 * 1024)) {
        full_skipped = true;
        continue;
      }
      if (std::string(f.name) == "directory_in_the_way") {
        std::filesystem::create_directory(d + "/res" + ext);
      } else {
        put_file(d + "/res" + ext, "old data\r\n");
        put_file(d + "/res.inf", "old history\r\n");
      }
      if (std::string(f.name) == "full") failing::fill_up(d);
      ::chmod(d.c_str(), std::string(f.name) == "read_only" ? 0555 : 0777);
      told.clear();
      int r;
      {
        failing::unprivileged user;
        r = calcul.sauver(d, true);
      }
      EXPECT_EQ(r, 0);
      ASSERT_EQ(told.size(), 1u);
      EXPECT_EQ(told[0], "Not saved: " + d + "/res" + ext + " / " + f.reason);
      if (std::string(f.name) != "directory_in_the_way") {
        EXPECT_EQ(get_file(d + "/res" + ext), "old data\r\n");
        EXPECT_EQ(get_file(d + "/res.inf"), "old history\r\n");
      }
      int temporaries = 0;
      for (const auto& e : std::filesystem::directory_iterator(d)) temporaries += temporary_owner(e.path().filename()) != 0;
      EXPECT_EQ(temporaries, 0);
      EXPECT_EQ(get_file(calcul.inf_path()), history);  // no "SAVE FILE" block for a save not made
      ::chmod(d.c_str(), 0755);
      if (std::string(f.name) == "full") failing::unmount(d);
    }
  }
  if (full_skipped) GTEST_SKIP() << "a full file system needs root's rights to mount one: not tried";
}

TEST_F(Robustness, AFailedReplaceSaysWhyAndLeavesNoTemporary) {
  put_file(dir + "keep.txt", "old");
  const write_result r =
      with_file_size_limit(1024, [this] { return replace_file(dir + "keep.txt", std::string(5000, 'x')); });
  EXPECT_EQ(r, write_result::failed);
  EXPECT_EQ(errno, EFBIG);
  EXPECT_EQ(get_file(dir + "keep.txt"), "old");
  EXPECT_EQ(list_dir(dir_.path(), "*keep*").size(), 1u);
}

TEST_F(Robustness, EachLiveSessionHasItsOwnWorkingDirectory) {
  std::string error;
  // A lock left by a process that is gone is taken over, with the temporaries it left.
  put_file(dir + "temp/ornik.lck", "999999999\n");
  put_file(dir + "temp/.calcul.inf.999999999.Ab3dE9", "half a history");
  ASSERT_EQ(prendre_repdetrav(error), 1) << error;
  EXPECT_FALSE(file_exists(dir + "temp/.calcul.inf.999999999.Ab3dE9"));
  EXPECT_EQ(repdetrav, dir + "temp");
  EXPECT_EQ(session_travail, 1);
  EXPECT_EQ(get_file(dir + "temp/ornik.lck"), std::to_string(getpid()) + "\n");

  // temp/ is held (by the lock just taken, for as long as this process runs): the next
  // session works in temp/2/, the one after in temp/3/.
  for (int n : {2, 3}) {
    workspace_startup(dir_.path());
    ASSERT_EQ(prendre_repdetrav(error), 1) << error;
    EXPECT_EQ(repdetrav, dir + "temp/" + std::to_string(n));
    EXPECT_EQ(session_travail, n);
    EXPECT_TRUE(file_exists(repdetrav + "/ornik.lck"));
  }
  calcul.ini_inf();
  EXPECT_EQ(calcul.inf_path(), dir + "temp/3/calcul.inf");
  EXPECT_TRUE(file_exists(dir + "temp/3/calcul.inf"));
}

TEST_F(Robustness, AStartDirectoryWhereNoWorkingDirectoryCanBeMadeIsSaid) {
  std::filesystem::remove_all(dir + "temp");
  put_file(dir + "temp", "a file, not a directory");
  std::string error;
  EXPECT_EQ(prendre_repdetrav(error), 0);
  EXPECT_EQ(error, "cannot write in " + dir + "temp: Not a directory");
}

TEST(DataReading, CarriageReturnLineEndsWithAHeaderAndValuesThatAreNotFinite) {
  scratch_dir d;
  put_file(d / "cr.abs", "# energy  absorption\r1.0  2.0\r3.0  4.0\r");
  done t;
  std::string error;
  ASSERT_EQ(read_data_file(d / "cr.abs", 2, t, error), 1) << error;
  ASSERT_EQ(t.nnpt(), 2);
  EXPECT_FLOAT_EQ(t.data(0, 1), 3.0f);
  EXPECT_FLOAT_EQ(t.data(1, 1), 4.0f);

  struct refused {
    const char* text;
    const char* message;  // after the file's path
  };
  for (const refused& c : {refused{"1 2\r\n3 nan\r\n", ", line 2: \"nan\" is not a finite number"},
                           refused{"1 inf\n", ", line 1: \"inf\" is not a finite number"},
                           refused{"# x\r1 2\r-inf 4\r", ", line 3: \"-inf\" is not a finite number"},
                           refused{"1 2\n3 1e39\n", ", line 2: \"1e39\" is not a finite number"}}) {
    put_file(d / "bad.abs", c.text);
    EXPECT_EQ(read_data_file(d / "bad.abs", 2, t, error), 0) << c.text;
    EXPECT_EQ(error, d / "bad.abs" + c.message);
  }
}

TEST(LongPaths, ALongPathIsLookedUpInOnePass) {
  scratch_dir d;
  std::filesystem::create_directory(d / "Sub");
  std::string tail;
  for (int i = 0; i < 300000; ++i) tail += "p/";  // 600 kB, 300 000 parts
  tail += "x.abs";
  EXPECT_EQ(resolve_path(d / "sub/" + tail), d / "Sub/" + tail);
  EXPECT_FALSE(file_exists(d / "sub/" + tail));
}

}  // namespace
