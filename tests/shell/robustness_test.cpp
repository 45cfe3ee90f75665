// ornik run as a program where its surroundings fail it: two sessions in one start
// directory, a file-size limit in the middle of a save or a snapshot, a start directory it
// cannot work in, a script that is a directory, and an input too large for the memory.
#include "core/fichier.h"
#include "tests/support/failing_dirs.h"
#include "tests/support/ornik_run.h"
#include "tests/support/sanitizer.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

using namespace ornik_test;

namespace {


const std::string sample_exk = slurp(fs::path(FIXTURE_DIR) / "gaas" / "gaas_larch.exk");

// From the title through the disk explorer (".exk" files of the start directory) to the
// limit screen of the file `down` places below the first, limited from `from` to `to`,
// accepted and saved as `name`.
std::string limit_and_save(int down, const std::string& from, const std::string& to, const std::string& name) {
  std::string s = "screen title\nkey Enter\nline 1\nline 2\nkey Tab\nkey Enter\nkey Enter\nline exk\n";
  for (int i = 0; i < down; ++i) s += "key Down\n";
  return s + "key Enter\nline 0\nline 3\nline 1\nkey F8\nline " + from + "\nline " + to +
         "\nkey F9\nkey F4\nkey F7\nkey Enter\nline " + name + "\n";
}
// From the limit screen to the end of the program.
const std::string leave_limit = "key F10\nline 0\nline 0\nline y\n";

// Starts ornik in dir with the script file and snapshot directory given; returns its pid.
pid_t start_ornik(const fs::path& dir, const fs::path& script, const fs::path& snaps) {
  fs::create_directories(snaps);
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    const int err = open((snaps / "err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(err, STDERR_FILENO);
    execl(ORNIK_BIN, ORNIK_BIN, "--script", script.c_str(), "--snapshots", snaps.c_str(), nullptr);
    _exit(127);
  }
  return pid;
}

int exit_status(pid_t pid) {
  int raw = 0;
  waitpid(pid, &raw, 0);
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

int count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Runs a shell command in the start directory of a run made by run_dir, ornik being "$O".
int shell_in(const fs::path& start, const std::string& command) {
  const std::string cmd = "cd '" + start.string() + "' && O='" + std::string(ORNIK_BIN) + "' && " + command;
  const int raw = std::system(cmd.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

TEST(OrnikSessions, TwoSessionsInOneDirectoryKeepTheirOwnHistories) {
  const fs::path base = fs::path(run_dir("sessions")).parent_path().parent_path();
  std::ofstream(base / "a.script") << limit_and_save(0, "3", "12", "la") << leave_limit;
  std::ofstream(base / "b.script") << limit_and_save(1, "4", "10", "lb") << leave_limit;
  const std::string notice = "Another ORNIK session works in this directory:";
  int together = 0;  // rounds in which one session saw the other at its start
  for (int round = 0; round < 40; ++round) {
    const fs::path start = base / ("r" + std::to_string(round));
    fs::create_directories(start);
    std::ofstream(start / "a.exk", std::ios::binary) << sample_exk;
    std::ofstream(start / "b.exk", std::ios::binary) << sample_exk;
    const pid_t a = start_ornik(start, base / "a.script", base / ("sa" + std::to_string(round)));
    const pid_t b = start_ornik(start, base / "b.script", base / ("sb" + std::to_string(round)));
    ASSERT_EQ(exit_status(a), 0) << slurp(base / ("sa" + std::to_string(round)) / "err.txt");
    ASSERT_EQ(exit_status(b), 0) << slurp(base / ("sb" + std::to_string(round)) / "err.txt");

    // Each saved history holds its own reading and limitation, and nothing of the other's.
    const std::string la = slurp(start / "la.inf"), lb = slurp(start / "lb.inf");
    EXPECT_EQ(count(la, "LIMITATION"), 1) << "round " << round << ":\n" << la;
    EXPECT_NE(la.find("START:\r\n3.00\r\nEND:\r\n12.00"), std::string::npos) << la;
    EXPECT_EQ(count(lb, "LIMITATION"), 1) << "round " << round << ":\n" << lb;
    EXPECT_NE(lb.find("START:\r\n4.00\r\nEND:\r\n10.00"), std::string::npos) << lb;

    const std::string ta = slurp(base / ("sa" + std::to_string(round)) / "title.txt");
    const std::string tb = slurp(base / ("sb" + std::to_string(round)) / "title.txt");
    const bool second_a = ta.find(notice) != std::string::npos, second_b = tb.find(notice) != std::string::npos;
    EXPECT_FALSE(second_a && second_b);  // one of them works in temp/ itself
    if (second_a || second_b) {
      ++together;
      EXPECT_NE((second_a ? ta : tb).find("this one keeps its work in temp/2/"), std::string::npos);
      EXPECT_TRUE(fs::exists(start / "temp" / "2" / "calcul.inf"));
    }
    // Nothing is removed at the end: the first session's history stays in temp/.
    EXPECT_TRUE(fs::exists(start / "temp" / "calcul.inf"));
  }
  EXPECT_GT(together, 0) << "the two sessions never ran at the same time";
  std::cout << "[ sessions ] " << together << " of 40 rounds ran both sessions at once\n";
  fs::remove_all(base);
}

TEST(OrnikSessions, AStartDirectoryWithoutAWorkingDirectoryStopsAtOnce) {
  const fs::path start = run_dir("no_temp");
  std::ofstream(start / "temp") << "a file where the working directory goes";
  const ornik_run r = run_in(start.string(), "screen title\nkey Space\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("ornik: cannot write in " + (start / "temp").string() + ": Not a directory"),
            std::string::npos)
      << r.err;
  EXPECT_FALSE(r.shows("title", "O R N I K  2.6"));  // stopped before the title
}

TEST(OrnikScriptFile, ADirectoryIsNotAScript) {
  const fs::path start = run_dir("script_dir");
  const int status = shell_in(start, "\"$O\" --script . 2> err.txt");
  EXPECT_EQ(status, 2);
  EXPECT_EQ(slurp(start / "err.txt"), "ornik: cannot read the script .: Is a directory\n");
}

TEST(OrnikFileSizeLimit, ASaveThatCrossesItKeepsTheOldFilesAndSaysSo) {
  const fs::path start = run_dir("fsize");
  std::ofstream(start / "a.exk", std::ios::binary) << sample_exk;
  std::ofstream(start / "la.exk") << "old data\r\n";
  std::ofstream(start / "la.inf") << "old history\r\n";
  // The limited spectrum (about 7 kB) crosses a limit of 2 or 4 kB; the history does not.
  std::ofstream(start / ".." / "run.script") << limit_and_save(0, "3", "19.9", "la")
                                               << "line y\nscreen refused\nkey Space\n" << leave_limit;
  const int status =
      shell_in(start, "ulimit -f 4 && \"$O\" --script ../run.script --snapshots ../snaps 2> ../err.txt");
  EXPECT_EQ(status, 0) << slurp(start / ".." / "err.txt");
  const std::string refused = slurp(start / ".." / "snaps" / "refused.txt");
  EXPECT_NE(refused.find("Not saved: " + (start / "la.exk").string()), std::string::npos) << refused;
  EXPECT_NE(refused.find("File too large"), std::string::npos);
  EXPECT_EQ(slurp(start / "la.exk"), "old data\r\n");
  EXPECT_EQ(slurp(start / "la.inf"), "old history\r\n");
  int named_la = 0;
  for (const auto& e : fs::directory_iterator(start)) named_la += e.path().filename().string().find("la.") != std::string::npos;
  EXPECT_EQ(named_la, 2);  // no temporary left beside them
  fs::remove_all(start.parent_path());
}

TEST(OrnikFileSizeLimit, ASnapshotThatCannotBeWrittenLeavesNoFile) {
  const fs::path start = run_dir("snap_limit");
  std::ofstream(start / ".." / "run.script") << "snap title\nsnap kept\nscreen listing\nkey Space\nkey Esc\nline y\n";
  // A picture of that name from before: a rewrite that fails leaves it as it was.
  fs::create_directories(start / ".." / "snaps");
  std::ofstream(start / ".." / "snaps" / "kept.png") << "the picture of an earlier run";
  // The picture (about 3 kB) crosses the limit; the listing does not.
  const int status =
      shell_in(start, "ulimit -f 2 && \"$O\" --script ../run.script --snapshots ../snaps 2> ../err.txt");
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(fs::exists(start / ".." / "snaps" / "title.png"));
  EXPECT_EQ(slurp(start / ".." / "snaps" / "kept.png"), "the picture of an earlier run");
  EXPECT_TRUE(fs::exists(start / ".." / "snaps" / "listing.txt"));
  EXPECT_NE(slurp(start / ".." / "err.txt").find("cannot write ../snaps/title.png: File too large"), std::string::npos);
  fs::remove_all(start.parent_path());
}

TEST(OrnikMemory, AnInputTooLargeForTheMemoryIsSaidPlainly) {
#ifdef XAS_ASAN
  GTEST_SKIP() << "the address sanitizer does not run under a memory limit";
#endif
  // A script without end on a pipe, under 400 MB of address space.
  const fs::path start = run_dir("memory");
  const int status =
      shell_in(start, "ulimit -v 400000 && yes 'key Space' | \"$O\" --script /dev/stdin 2> ../err.txt");
  EXPECT_EQ(status, 1);
  EXPECT_EQ(slurp(start / ".." / "err.txt"), "ornik: not enough memory\n");
  fs::remove_all(start.parent_path());
}

TEST(OrnikMemory, AScriptTakesMemoryInProportionToItsLength) {
#ifdef XAS_ASAN
  GTEST_SKIP() << "the address sanitizer does not run under a memory limit";
#endif
  // A typed line of 100 000 characters (left over at the end) read under 400 MB of address
  // space: one action per character, not one copy of the line per character.
  const fs::path start = run_dir("long_line");
  std::ofstream(start / ".." / "run.script") << "screen title\nkey Space\nkey Esc\nline y\ntype "
                                               << std::string(100000, '7') << "\n";
  const int status =
      shell_in(start, "ulimit -v 400000 && \"$O\" --script ../run.script --snapshots ../snaps 2> ../err.txt");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(slurp(start / ".." / "err.txt"), "ornik: the program ended with script input left from line 5 on\n");
  EXPECT_TRUE(fs::exists(start / ".." / "snaps" / "title.txt"));
  fs::remove_all(start.parent_path());
}

}  // namespace

// The demo's script (demo/demo.script) with every save typed into the directory `into`, each
// followed by the listing save_<ext> and a key for the box a failed save shows; an absorption
// saved from the View screen first.
std::string demo_saving_into(const std::string& into) {
  std::string s = slurp(fs::path(FIXTURE_DIR) / ".." / ".." / "demo" / "demo.script");
  const std::string to = "line " + into + "\n";
  auto replace = [&s](const std::string& from, const std::string& by) {
    const std::size_t at = s.find(from);
    if (at == std::string::npos) ADD_FAILURE() << "the demo no longer holds: " << from;
    else s.replace(at, from.size(), by);
  };
  auto saved = [&to](const std::string& name, const std::string& ext) {
    return to + "line " + name + "\nscreen save_" + ext + "\nkey Space\n";
  };
  replace("snap 04-view\nkey F10\n", "key F7\n" + saved("gaas", "abs") + "key F10\n");
  replace("key F7\nkey Enter\nline gaas_chi\n", "key F7\n" + saved("gaas_chi", "eex"));
  replace("key Enter\nline gaas_x\nkey Enter\nline gaas_x\n", saved("gaas_x", "amp") + saved("gaas_x", "pha"));
  replace("key F7\nkey Enter\nline gaas\n", "key F7\n" + saved("gaas", "ti2"));
  replace("key F7\nkey Enter\nline gaas_fit\n", "key F7\n" + saved("gaas_fit", "fit"));
  return s;
}

// The dispersive measurement of the demo calibrated (two pairs of points, degree 1) against
// the reference ref.abs, and the energy table saved into `into` as disp.ene.
std::string calibration_saving_into(const std::string& start, const std::string& into) {
  return "key Space\nline 2\nline 4\nline 4\nline " + start + "\nline ref\n"
         "line 1\nline 4\nline " + start + "\nline 1\nline 2\nline 3\nline 4\nline disp\n"
         "key Space\nkey Esc\nline 3\nline 2\nkey F8\nline 1\n"
         "key F3\nclick left 100 100\nclick right\nkey F3\nclick left 300 100\nclick right\n"
         "key S-F3\nclick left 100 270\nclick right\nkey S-F3\nclick left 300 270\nclick right\n"
         "key F9\nkey F7\nline " + into + "\nline disp\nscreen save_ene\nkey Space\n"
         "key F10\nline 0\nkey Esc\nline y\n";
}

// Every save path of ornik (.abs, .eex, .amp, .pha, .ti2, .fit, .ene) into a read-only
// directory, one where the names are taken by directories, and a full file system: each save
// says which file was not saved and why, nothing is written there, the session goes on.
TEST(OrnikSaves, EverySavePathSaysWhichFileWasNotSavedAndWhy) {
  struct fault {
    const char* name;
    const char* reason;
  };
  const std::vector<std::pair<std::string, std::string>> saves = {
      {"abs", "gaas.abs"}, {"eex", "gaas_chi.eex"}, {"amp", "gaas_x.amp"}, {"pha", "gaas_x.pha"},
      {"ti2", "gaas.ti2"}, {"fit", "gaas_fit.fit"}, {"ene", "disp.ene"}};
  bool full_skipped = false;
  for (const fault& f : {fault{"read_only", "Permission denied"}, fault{"in_the_way", "Is a directory"},
                         fault{"full", "No space left on device"}}) {
    SCOPED_TRACE(f.name);
    const fs::path start = fs::path(run_dir(std::string("saves_") + f.name)).parent_path();  // .../s
    for (const auto& e : fs::directory_iterator(fs::path(FIXTURE_DIR) / ".." / ".." / "demo"))
      fs::copy_file(e.path(), start / e.path().filename());
    {  // the calibration's reference: the absorption ln(I0 / I) of gaas.dat
      std::istringstream in(slurp(start / "gaas.dat"));
      std::ofstream out(start / "ref.abs");
      double e = 0, i0 = 0, i = 0;
      while (in >> e >> i0 >> i) out << e << "  " << std::log(i0 / i) << "\r\n";
    }
    const fs::path into = start / "into";
    fs::create_directory(into);
    if (std::string(f.name) == "full" && !failing::small_file_system(into, 64 * 1024)) {
      full_skipped = true;
      continue;
    }
    if (std::string(f.name) == "in_the_way")
      for (const auto& s : saves) fs::create_directory(into / s.second);
    if (std::string(f.name) == "full") failing::fill_up(into);
    // Root writes anywhere: ornik runs as an ordinary user, for whom temp/ and the snapshot
    // directory are open and the directory saved into is not.
    const bool root = geteuid() == 0;
    fs::permissions(start.parent_path(), fs::perms::all, fs::perm_options::add);
    for (const auto& e : fs::recursive_directory_iterator(start.parent_path()))
      if (e.path() != into && !e.path().string().starts_with(into.string() + "/"))
        fs::permissions(e.path(), fs::perms::all, fs::perm_options::add);
    fs::permissions(into, std::string(f.name) == "read_only" ? fs::perms(0555) : fs::perms(0777));
    const std::string as_user = root ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    std::ofstream(start / ".." / "demo.script") << demo_saving_into(into.string());
    std::ofstream(start / ".." / "calibration.script") << calibration_saving_into(start.string() + "/", into.string());
    for (const char* script : {"demo.script", "calibration.script"}) {
      const int status = shell_in(start, as_user + "\"$O\" --script ../" + script + " --snapshots ../snaps 2>> ../err.txt");
      EXPECT_EQ(status, 0) << script << ": " << slurp(start / ".." / "err.txt");
    }
    for (const auto& [ext, file] : saves) {
      const std::string listing = slurp(start / ".." / "snaps" / ("save_" + ext + ".txt"));
      EXPECT_NE(listing.find("Not saved: " + (into / file).string()), std::string::npos) << ext << "\n" << listing;
      EXPECT_NE(listing.find(f.reason), std::string::npos) << ext << "\n" << listing;
    }
    // Nothing written there but what was there: no file, no temporary.
    fs::permissions(into, fs::perms(0755));
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(into))
      if (!e.is_directory() && e.path().filename() != "filler") left.push_back(e.path().filename());
    EXPECT_TRUE(left.empty()) << left.front();
    if (std::string(f.name) == "full") failing::unmount(into);
    if (!std::getenv("ORNIK_TEST_KEEP")) fs::remove_all(start.parent_path());
  }
  if (full_skipped) GTEST_SKIP() << "a full file system needs root's rights to mount one: not tried";
}

// A full disk under the session's working directory (its start directory on a file system
// with 20 or 32 kB left): the writes into temp/ fail with a box that says which file and why,
// the operation's result stays, and the spectrum is saved elsewhere; the session ends as
// always, with status 0.
TEST(OrnikSaves, AFullDiskUnderTheWorkingDirectoryNeverEndsTheSession) {
  for (const std::size_t room : {20u * 1024, 32u * 1024}) {
    SCOPED_TRACE(room);
    const fs::path start = fs::path(run_dir("full_temp_" + std::to_string(room))).parent_path();
    if (!failing::small_file_system(start, 1024 * 1024)) GTEST_SKIP() << "a full file system needs root's rights to mount one";
    fs::copy_file(fs::path(FIXTURE_DIR) / ".." / ".." / "demo" / "gaas.dat", start / "gaas.dat");
    const fs::path elsewhere = start.parent_path() / "elsewhere";
    fs::create_directory(elsewhere);
    failing::fill_up(start, room);
    // gaas.dat read, its edge found and accepted (the state set aside, the block written, both
    // into temp/), smoothed and accepted, the result saved elsewhere from the View screen.
    std::ofstream(start / ".." / "run.script")
        << "key Space\nline 2\nline 1\nline 5\nline ./\nline gaas\nkey Esc\n"
           "line 3\nline 9\nkey F8\nline 11868.18\nkey F9\nscreen edge\nkey Space\nscreen edge2\nkey Space\nkey F10\n"
           "line 4\nkey F9\nkey F4\nscreen smoothed\nkey Space\nscreen smoothed2\nkey Space\nkey F10\n"
           "line 0\nline 2\nline 5\nkey F7\nline " + elsewhere.string() + "\nline kept\nscreen saved\nkey Space\n"
           "key F10\nkey Esc\n" + quit_ornik();
    const int status = shell_in(start, "\"$O\" --script ../run.script --snapshots ../snaps 2> ../err.txt");
    EXPECT_EQ(status, 0) << slurp(start / ".." / "err.txt");
    std::string said;
    for (const char* s : {"edge", "edge2", "smoothed", "smoothed2", "saved"}) said += slurp(start / ".." / "snaps" / (std::string(s) + ".txt"));
    EXPECT_NE(said.find("No space left on device"), std::string::npos) << said;
    EXPECT_NE(said.find((start / "temp").string() + "/"), std::string::npos) << said;
    // The edge was accepted all the same: the spectrum saved elsewhere starts at -0.x eV.
    done saved;
    std::string error;
    ASSERT_EQ(read_data_file((elsewhere / "kept.abs").string(), 2, saved, error), 1) << error;
    EXPECT_LT(saved.mini(0), -100.0f);
    EXPECT_GT(saved.maxi(0), 500.0f);
    failing::unmount(start);
    if (!std::getenv("ORNIK_TEST_KEEP")) fs::remove_all(start.parent_path());
  }
}

// Pictures and listings of lines left after the quit are written at the exit, from buffers
// that outlive it.
TEST(OrnikScriptEnd, SnapLinesAfterTheQuitAreWrittenAtTheExit) {
  const ornik_run r = run_ornik("snap_at_exit", std::string("key Space\n") + quit_ornik() + "snap after\nscreen after\n");
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string png = slurp(r.dir.parent_path() / "snaps" / "after.png");
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  EXPECT_TRUE(r.screens.count("after"));
}
