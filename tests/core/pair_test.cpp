// A data file and its history as a pair: the history attached on reading only to the file
// it belongs to, the question before the history of another file of the same name is
// replaced, the temporaries of killed processes, and the pair read back after kills at any
// moment of a save and after two sessions saving one name at once.
//
// The kills and the two sessions run a short round here; ORNIK_PAIR_KILLS and
// ORNIK_PAIR_ROUNDS set longer ones (`make fuzz` runs 1000 and 300).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/ask.h"
#include "core/hostfs.h"
#include "core/workspace.h"
#include "tests/support/workspace_fixture.h"

namespace {

class Pair : public fresh_workspace {
 protected:
  void SetUp() override {
    fresh_workspace::SetUp();
    set_ask_handlers(
        [this](const std::string& l1, const std::string& l2) {
          asked.push_back(l1 + " / " + l2);
          return answer;
        },
        [this](const std::string& l1, const std::string& l2) { told.push_back(l1 + " / " + l2); });
  }
  void TearDown() override { reset_ask_handlers(); }

  int answer = 'y';
  std::vector<std::string> asked, told;
};

// calcul holds the values of generation g: 20 + g % 13 points of value g (so that the data
// files of two generations differ in size and bytes); its history gets the block "GEN" / g.
void next_generation(int g) {
  const int n = 20 + g % 13;
  done t;
  t.define(2, n);
  for (int j = 0; j < n; ++j) {
    t.ldata(0, j, static_cast<float>(j));
    t.ldata(1, j, static_cast<float>(g));
  }
  calcul.data(t.data(), 2, n);
  calcul.ad_inf("GEN", 1, "G", std::to_string(g));
}

// calcul as the spectrum of generation g, with a history of that block alone.
void generation(int g, int type = 3) {
  calcul.indexer(type);
  calcul.lecnomtot("res");
  calcul.ext.clear();
  calcul.ini_inf();
  next_generation(g);
}

// The generation a data file holds (its first value of column 1), -1 when unreadable.
int data_generation(const std::string& path) {
  done t;
  std::string error;
  if (!read_data_file(path, 2, t, error) || t.nnpt() == 0) return -1;
  return static_cast<int>(t.data(1, 0));
}

// The generation a history names in its last "GEN" block, -1 when none.
int history_generation(const std::string& history) {
  const std::size_t at = history.rfind("\r\nGEN\r\nG\r\n");
  if (at == std::string::npos) return -1;
  return std::atoi(history.c_str() + at + 10);
}

TEST_F(Pair, ReadingAttachesOnlyTheHistoryOfTheFileRead) {
  generation(7);
  ASSERT_EQ(calcul.sauver(dir_.path(), true), 1);
  const std::string saved = get_file(dir + "res.inf"), saved_data = get_file(dir + "res.abs");
  // The history of a later save whose data file was not put in place (a kill between the
  // two): it begins with the history saved with the data file there.
  next_generation(8);
  ASSERT_EQ(calcul.sauver(dir_.path(), true), 1);
  const std::string ahead = get_file(dir + "res.inf");
  put_file(dir + "res.abs", saved_data);

  struct reading {
    const char* what;
    std::string data_file;  // the file read
    std::string history;    // res.inf beside it
    bool attached;
    std::string message;
  };
  const std::string old_format = "\r\nLECTURE\r\nNOM FICHIER\r\nres\r\n";
  const std::string named_only = "\r\nSAVE FILE\r\nFILE NAME:\r\nRES.ABS\r\n";
  const reading cases[] = {
      {"its own", "res.abs", saved, true, ""},
      {"without a record, as saved before", "res.abs", old_format, true, ""},
      {"named without a check", "res.abs", named_only, true, ""},
      {"another file of the name", "res.dat", saved, false,
       "res.inf is the history of res.abs / res.dat starts a history of its own"},
      {"other data", "res.abs", saved, false,
       "res.inf does not belong to this res.abs / The data are read without it"},
      {"one save ahead of its data", "res.abs", ahead, true, ""},
  };
  for (const reading& c : cases) {
    SCOPED_TRACE(c.what);
    put_file(dir + "res.inf", c.history);
    if (c.data_file == "res.dat") put_file(dir + "res.dat", "1 2 3\r\n");
    if (c.history == ahead) put_file(dir + "res.abs", saved_data);
    if (std::string(c.what) == "other data") {
      generation(8);  // data of a later save beside the history of generation 7
      ASSERT_EQ(write_data_file(dir + "res.abs", calcul), write_result::ok);
    }
    told.clear();
    calcul.ini_inf();
    calcul.lecnomtot(dir + c.data_file);
    EXPECT_EQ(calcul.recup_info(dir + c.data_file), c.attached ? 1 : 0);
    EXPECT_EQ(get_file(calcul.inf_path()), !c.attached ? "" : c.history == ahead ? saved : c.history);
    if (c.attached) {
      EXPECT_TRUE(told.empty());
    } else {
      ASSERT_EQ(told.size(), 1u);
      EXPECT_EQ(told[0], c.message);
    }
  }
}

TEST_F(Pair, TheQuestionCoversTheHistoryOfAnotherFileOfTheSameName) {
  generation(1);
  ASSERT_EQ(calcul.sauver(dir_.path()), 1);
  const std::string abs_history = get_file(dir + "res.inf");
  generation(2, 4);  // the same name as an .eex
  for (int refusal : {int('n'), 27}) {
    answer = refusal;
    asked.clear();
    EXPECT_EQ(calcul.sauver(dir_.path()), 0);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], "res.inf is the history of res.abs / Should it be re-written? (y/*)");
    EXPECT_FALSE(file_exists(dir + "res.eex"));
    EXPECT_EQ(get_file(dir + "res.inf"), abs_history);
  }
  answer = 'y';
  EXPECT_EQ(calcul.sauver(dir_.path()), 1);
  EXPECT_EQ(derniere_sauvegarde(get_file(dir + "res.inf")).nom, "res.eex");
  // Saved again under the same type and name: the history is its own, only the data
  // file's question comes.
  asked.clear();
  EXPECT_EQ(calcul.sauver(dir_.path()), 1);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], "This File already exists / Should it be re-written? (y/*)");
}

TEST_F(Pair, TemporariesOfProcessesNoLongerAliveGoThoseOfLiveOnesStay) {
  struct name_case {
    const char* name;
    long owner;
  };
  for (const name_case& c : {name_case{".res.abs.4242.Ab3dE9", 4242}, name_case{".a.b.c.17.xxxxxx", 17},
                             name_case{".res.abs.Ab3dE9", 0}, name_case{"res.abs.4242.Ab3dE9", 0},
                             name_case{".res.abs.42x2.Ab3dE9", 0}, name_case{".res.abs.4242.Ab3d", 0},
                             name_case{".notes.txt", 0}})
    EXPECT_EQ(temporary_owner(c.name), c.owner) << c.name;

  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);  // a process that is gone
  const std::string dead = ".res.abs." + std::to_string(child) + ".Ab3dE9";
  const std::string live = ".res.abs." + std::to_string(getppid()) + ".Zz9yY8";
  for (const std::string& n : {dead, live, std::string(".keep.12.txt")}) put_file(dir + n, "part of a file");
  generation(3);
  ASSERT_EQ(calcul.sauver(dir_.path()), 1);
  EXPECT_FALSE(file_exists(dir + dead));
  EXPECT_TRUE(file_exists(dir + live));
  EXPECT_TRUE(file_exists(dir + ".keep.12.txt"));
}

int rounds(const char* variable, int short_run) {
  const char* v = std::getenv(variable);
  return v != nullptr && std::atoi(v) > 0 ? std::atoi(v) : short_run;
}

// What reading the pair in dir back gives: 1 the history belongs and names the data's
// generation, 0 the reading says it does not belong, -1 a silent mix (it seems to belong
// and names another generation), 2 no pair yet.
int read_back(const std::string& dir) {
  std::string history, data;
  if (!read_file(dir + "res.inf", history) || !read_file(dir + "res.abs", data)) return 2;
  const appartenance a = appartenance_histoire(history, "res.abs", &data);
  if (a.statut != appartenance::sienne) return 0;
  return history_generation(history.substr(0, a.longueur)) == data_generation(dir + "res.abs") ? 1 : -1;
}

TEST_F(Pair, KilledAtAnyMomentOfASaveThePairIsWholeOrSaidNotToBelong) {
  const int kills = rounds("ORNIK_PAIR_KILLS", 50);
  // A pair to start from, and the time of a save here: the kills fall anywhere within the
  // next three saves after the saving process has started.
  const auto t0 = std::chrono::steady_clock::now();
  generation(1);
  for (int g = 1; g <= 4; ++g) {
    next_generation(g);
    ASSERT_EQ(calcul.sauver(dir_.path(), true), 1);
  }
  const double save_us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() / 4;
  std::mt19937 random(12345);
  std::uniform_real_distribution<double> moment(0.0, 3.0 * save_us);
  int whole = 0, told_apart = 0, silent = 0, unchanged = 0;
  std::string before = get_file(dir + "res.inf") + get_file(dir + "res.abs");
  for (int k = 0; k < kills; ++k) {
    int started[2];
    ASSERT_EQ(pipe(started), 0);
    const pid_t child = fork();
    if (child == 0) {
      close(started[0]);
      if (write(started[1], "s", 1) != 1) _exit(2);
      // saves without end, each of a new generation (exact in a float), the history growing
      // as a session's does
      for (int g = (k + 1) * 1000;; ++g) {
        next_generation(g);
        calcul.sauver(dir_.path(), true);
      }
    }
    close(started[1]);
    char c;
    if (read(started[0], &c, 1) != 1) ADD_FAILURE() << "the saving process did not start";
    close(started[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long>(moment(random))));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    // A kill before the save's first rename leaves the pair as the last round found it:
    // counted once.
    const std::string now = get_file(dir + "res.inf") + get_file(dir + "res.abs");
    if (now == before) {
      ++unchanged;
      continue;
    }
    before = now;
    switch (read_back(dir)) {
      case 1: ++whole; break;
      case 0: ++told_apart; break;
      case -1: ++silent; break;
      default: break;
    }
  }
  EXPECT_EQ(silent, 0) << whole << " whole, " << told_apart << " told apart";
  EXPECT_GT(whole + unchanged, 0);
  // The next save clears what the killed processes left.
  generation(1);
  ASSERT_EQ(calcul.sauver(dir_.path()), 1);
  int temporaries = 0;
  for (const dir_entry& e : list_dir(dir_.path(), "*")) temporaries += temporary_owner(e.name) != 0;
  EXPECT_EQ(temporaries, 0);
  std::printf("%d kills (a save takes %.0f us here): %d left the pair as it was; of the pairs changed, %d whole, "
              "%d told apart on reading, %d silent mixes\n", kills, save_us, unchanged, whole, told_apart, silent);
}

TEST_F(Pair, TwoSessionsSavingOneNameLeaveOnePairOrSayItDoesNotBelong) {
  const int count = rounds("ORNIK_PAIR_ROUNDS", 30);
  int whole = 0, told_apart = 0, silent = 0;
  for (int r = 0; r < count; ++r) {
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    pid_t sessions[2];
    for (int s = 0; s < 2; ++s) {
      sessions[s] = fork();
      if (sessions[s] == 0) {
        close(go[1]);
        repdetrav = dir + "temp/" + std::to_string(s + 2);  // each session its own, as ornik's
        make_dir(repdetrav);
        generation(2 * r + s + 1);
        char c;
        if (read(go[0], &c, 1) < 0) _exit(2);  // both start at once, when the pipe closes
        _exit(calcul.sauver(dir_.path()) == 1 ? 0 : 1);
      }
    }
    close(go[0]);
    close(go[1]);
    for (pid_t p : sessions) waitpid(p, nullptr, 0);
    switch (read_back(dir)) {
      case 1: ++whole; break;
      case 0: ++told_apart; break;
      default: ++silent; break;  // a mix, or no pair at all
    }
  }
  EXPECT_EQ(silent, 0);
  std::printf("%d rounds of two sessions: %d pairs whole, %d told apart on reading, %d silent mixes\n", count,
              whole, told_apart, silent);
}

}  // namespace
