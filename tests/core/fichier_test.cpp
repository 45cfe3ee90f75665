// The data file object: data-file format, number text, information files, saving and
// restoring a state.
#include "core/fichier.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <string>
#include <vector>

#include "core/ask.h"
#include "core/workspace.h"
#include "tests/support/scratch_dir.h"

namespace {

// A spectrum of the given type with the given columns.
fichier spectrum(int type, const std::vector<std::vector<float>>& cols) {
  int dim = static_cast<int>(cols.size());
  int npt = static_cast<int>(cols[0].size());
  done t;
  t.define(dim, npt);
  for (int i = 0; i < dim; ++i)
    for (int j = 0; j < npt; ++j) t.ldata(i, j, cols[i][j]);
  // The local table ends with this function, so f must hold its own copy of the values. The type
  // also decides the extension used later: 3 gives .abs, 4 .eex, 5 .exk and 12 .pha.
  fichier f;
  f.data(t.data(), dim, npt);
  f.indexer(type);
  return f;
}

// Sets the working directory to a scratch directory and records what the user is asked
// and told; answers every question with answer_.
class WorkDir : public ::testing::Test {
protected:
  // repdetrav is a global shared with the code under test, so its value is kept for TearDown().
  // The directory has to exist before a test calls ini_inf() or ad_inf(), which end the whole
  // process when they cannot write there.
  void SetUp() override {
    saved_repdetrav_ = repdetrav;
    repdetrav = dir_ / "temp";
    make_dir(repdetrav);
    set_ask_handlers(
        [this](const std::string& l1, const std::string& l2) {
          asked_.push_back(l1 + " / " + l2);
          return answer_;
        },
        [this](const std::string& l1, const std::string& l2) { told_.push_back(l1 + " / " + l2); });
  }
  void TearDown() override {
    // The handlers hold a pointer to this fixture, so they must be gone before it is destroyed.
    reset_ask_handlers();
    repdetrav = saved_repdetrav_;
  }

  scratch_dir dir_;
  std::string saved_repdetrav_;
  // The default lets a save go ahead over an existing file; tests of a refusal change it first.
  int answer_ = 'y';
  std::vector<std::string> asked_;
  std::vector<std::string> told_;
};

TEST(DataFormat, WritesFixedSixDecimalsTwoBlanksAndCrLf) {
  // The columns lie side by side, one point to a line. 1e-7 is lost at six decimals and comes out
  // as 0.000000.
  fichier f = spectrum(3, {{12.5f, 1e-7f, -2.5f}, {0.034217f, 3, 1234567.0f}});
  EXPECT_EQ(format_data_text(f),
            "12.500000  0.034217  \r\n"
            "0.000000  3.000000  \r\n"
            "-2.500000  1234567.000000  \r\n");
}

TEST(DataFormat, ParseCases) {
  struct Case {
    const char* text;
    int dim;
    std::vector<float> values;
  } cases[] = {
      {"1 2\r\n3 4\r\n", 2, {1, 2, 3, 4}},
      {"1 2\n3 4\n", 2, {1, 2, 3, 4}},
      {"1 2 3 4", 2, {1, 2, 3, 4}},  // a final number without line break is kept
      {"1\t2 3\n\n4 5", 2, {1, 2, 3, 4}},  // an incomplete last group is dropped
      {"1.5e2 -2E-1\n", 2, {150, -0.2f}},
      {"# energy i0 itrans\n  # note\n1 2 3\n", 3, {1, 2, 3}},
      {"", 2, {}},
  };
  // Line breaks do not matter to the grouping: numbers are taken dim at a time, so "1 2 3 4" on
  // one line makes two points, and of five numbers the fifth is dropped. A line is a comment only
  // if # is its first character after blanks. An empty text is accepted and gives no values.
  for (const Case& c : cases) {
    std::vector<float> values;
    std::string error;
    ASSERT_EQ(parse_data_text(c.text, c.dim, "f", values, error), 1) << c.text << error;
    EXPECT_EQ(values, c.values) << c.text;
  }
}

TEST(DataFormat, TextThatIsNotANumberNamesFileAndLine) {
  // Lines are counted from 1. A # after numbers does not start a comment and is refused like a
  // word, and unprintable bytes appear as question marks in the message. The length 10 in the
  // third case is 4 + 3 + 3 bytes.
  struct Case {
    std::string text;
    std::string message;
  } cases[] = {
      {"1 2\n3 4\nenergy 5\n6 7\n", "run.abs, line 3: \"energy\" is not a number"},
      {"1 2x\n", "run.abs, line 1: \"2x\" is not a number"},
      {std::string("1 2\n\x01\x02\x03 4\n", 10), "run.abs, line 2: \"???\" is not a number"},
      {"1 2 # trailing\n", "run.abs, line 1: \"#\" is not a number"},
  };
  for (const Case& c : cases) {
    // The leftover 9 shows that a failure empties the vector, including the good numbers read
    // before the bad one.
    std::vector<float> values{9};
    std::string error;
    EXPECT_EQ(parse_data_text(c.text, 2, "run.abs", values, error), 0);
    EXPECT_EQ(error, c.message);
    EXPECT_TRUE(values.empty());
  }
}

TEST(DataFormat, ReadingBadFileLoadsNothing) {
  scratch_dir d;
  // Two good lines come before the bad one, so a reader that filled the table as it went would
  // overwrite the 42 set below.
  put_file(d / "bad.abs", "1 2\n3 4\n5 six\n");
  done t;
  t.define(2, 1);
  t.ldata(0, 0, 42);
  t.ldata(1, 0, 43);
  std::string error;
  EXPECT_EQ(read_data_file(d / "bad.abs", 2, t, error), 0);
  EXPECT_EQ(error, d / "bad.abs" + ", line 3: \"six\" is not a number");
  EXPECT_EQ(t.nnpt(), 1);
  EXPECT_EQ(t.data(0, 0), 42.0f);
  EXPECT_EQ(read_data_file(d / "none.abs", 2, t, error), 0);
}

TEST(DataFormat, ReadsBeamlineFileWithHeaderAndEveryPoint) {
  done t;
  std::string error;
  ASSERT_EQ(read_data_file(FIXTURE_DIR "/gaas/gaas_roomt_01.xdi", 4, t, error), 1) << error;
  EXPECT_EQ(t.nnpt(), 320);
  EXPECT_FLOAT_EQ(t.data(0, 0), 11649.994f);
  EXPECT_FLOAT_EQ(t.data(3, 0), 325986.938093f);
  EXPECT_FLOAT_EQ(t.mini(0), 11649.994f);

  // More points than any fixed reading buffer would hold.
  scratch_dir d;
  std::string big;
  for (int i = 0; i < 10000; ++i) big += std::to_string(i) + " 1\n";
  put_file(d / "big.exk", big);
  ASSERT_EQ(read_data_file(d / "big.exk", 2, t, error), 1);
  EXPECT_EQ(t.nnpt(), 10000);
  EXPECT_EQ(t.maxi(0), 9999.0f);
}

TEST(DataFormat, RoundTripToSixDecimals) {
  scratch_dir d;
  fichier f = spectrum(6, {{0.0f, 0.1f, 12.345678f, -7.5f},
                           {1e-7f, -2.5f, 3.1415926f, 100.0f},
                           {5, 6, 7, 8},
                           {-1.234567f, 0.000001f, 99999.9f, 0.5f}});
  ASSERT_EQ(write_data_file(d / "t.tf1", f), write_result::ok);
  done back;
  std::string error;
  ASSERT_EQ(read_data_file(d / "t.tf1", 4, back, error), 1) << error;
  ASSERT_EQ(back.nnpt(), 4);
  // 5e-7 is half a unit of the sixth decimal, the most that writing can lose. The relative term
  // leaves room for the precision of a float: about 0.01 at 99999.9.
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(back.data(i, j), f.data(i, j), 5e-7 + 1e-7 * std::abs(f.data(i, j)));
  // 1e-7 is below half a unit of the sixth decimal, so it is saved as 0.000000 and comes back as
  // exactly zero.
  EXPECT_EQ(back.data(1, 0), 0.0f);
}

TEST(NumberText, Ftoc) {
  struct Case {
    float x;
    int decimals;
    const char* text;
  } cases[] = {
      {0.5f, 3, ".500"},     {-3.14159f, 3, "-3.141"}, {12.345f, 2, "12.34"}, {0.00123f, 4, ".0012"},
      {0.00123f, 2, ".00"},  {0.00123f, 1, ".001"},    {2.0f, 0, "2."},      {0.0f, 2, ".00"},
      {-0.25f, 2, "-.25"},   {7042.5f, 1, "7042.5"},
      // What was typed comes back: the float of 1.3 is 1.29999995..., of 11868.18 is
      // 11868.1796875, of 2.85 is 2.84999990...; their shortest digits are those typed.
      {1.3f, 2, "1.30"},     {11868.18f, 2, "11868.18"}, {2.85f, 2, "2.85"}, {1.54f, 2, "1.54"},
      {1.55f, 2, "1.55"},    {-0.1f, 4, "-.1000"},       {1e-7f, 9, ".000000100"},
  };
  // Digits are cut, not rounded: -3.14159 at three decimals gives -3.141. The cut is made on the
  // shortest decimal text of the float, otherwise 1.3 would give 1.29. The zero before the point
  // is left out, and the point stays even without decimals, as in "2.".
  for (const Case& c : cases) EXPECT_EQ(ftoc(c.x, c.decimals), c.text) << c.x << " " << c.decimals;
}

TEST(Names, SplitAndMerge) {
  struct Case {
    const char* path;
    const char* rep;
    const char* nom;
    const char* ext;
  } cases[] = {
      {"/data/run1/gaas.abs", "/data/run1/", "gaas", ".abs"},
      {"gaas", "", "gaas", ""},
      {"a.b.c", "", "a.b", ".c"},
      {"dir/.profile", "dir/", ".profile", ""},
      {"name.", "", "name", "."},
      {"/tmp/", "/tmp/", "", ""},
      {"a_very_long_file_name_beyond_eight.longext", "", "a_very_long_file_name_beyond_eight", ".longext"},
  };
  // The directory keeps its last slash and the extension its dot, so joining the parts gives back
  // the path. The last dot starts the extension, as in a.b.c, unless it is the first character of
  // the name, as in .profile.
  for (const Case& c : cases) {
    fichier f;
    f.lecnomtot(c.path);
    EXPECT_EQ(f.dis, "");
    EXPECT_EQ(f.rep, c.rep) << c.path;
    EXPECT_EQ(f.nom, c.nom) << c.path;
    EXPECT_EQ(f.ext, c.ext) << c.path;
    EXPECT_EQ(f.nomtot(), c.path);
  }
  fichier f;
  f.lecnomtot("/x/spec.txt");
  // Setting the type replaces the extension read from the path, so .txt becomes .exk.
  f.indexer(5);
  EXPECT_EQ(f.ext, ".exk");
  EXPECT_EQ(f.nom_ext(), "spec.exk");
}

TEST(Copy, CopifichierCopiesValuesNamesAndTypeButNotObjectName) {
  fichier src = spectrum(4, {{1, 2}, {3, -4}});
  src.lecnomtot("/d/s.txt");
  src.nomer("calcul");
  fichier dst;
  dst.nomer("compara");
  dst.color(2);
  copifichier(dst, src);
  EXPECT_EQ(dst.nomer(), "compara");
  EXPECT_EQ(dst.color(), 2);
  EXPECT_EQ(dst.indexer(), 4);
  // The source got the name s.txt after its type was set, yet the copy carries .eex: the extension
  // follows the copied type, not the copied name.
  EXPECT_EQ(dst.ext, ".eex");
  EXPECT_EQ(dst.rep, "/d/");
  EXPECT_EQ(dst.mini(1), -4.0f);
  src.ldata(1, 0, 100);
  EXPECT_EQ(dst.data(1, 0), 3.0f);
}

TEST(Copy, PositionCountsValuesBelow) {
  // Unlike the member function of the table, this one has no -1: a value outside the range gives 0
  // or the number of points, here 4.
  fichier up = spectrum(3, {{1, 2, 3, 4}, {4, 3, 2, 1}});
  EXPECT_EQ(position(0.0f, up, 0), 0);
  EXPECT_EQ(position(2.5f, up, 0), 2);
  EXPECT_EQ(position(9.0f, up, 0), 4);
  EXPECT_EQ(position(2.5f, up, 1), 2);  // decreasing: values at or above x
}

TEST_F(WorkDir, InformationBlocksAreReadBackByTitlePairAndOccurrence) {
  fichier f;
  // The object's name chooses the information file, calcul.inf in the working directory. ini_inf()
  // starts it afresh and each ad_inf() adds a block at its end, so a repeated title becomes a
  // second occurrence.
  f.nomer("calcul");
  f.ini_inf();
  f.ad_inf("FOURIER T.", 3, "K WEIGHT", "2", "WINDOW", "Hanning", "K1", "2.50");
  f.ad_inf("FOURIER T.", 3, "K WEIGHT", "3", "WINDOW", "Hanning", "K1", "3.10");
  f.ad_inf("READ FILE", 2, "FILE NAME", "/d/x.pix", "INFORMATIONS", "line one\nline two");
  // A block is an empty line, the title, then names and values on alternating lines. Since each
  // value takes one line, only "line one" of the two-line value can be read back as its value.
  const std::string first_block = "\r\nFOURIER T.\r\nK WEIGHT\r\n2\r\nWINDOW\r\nHanning\r\nK1\r\n2.50\r\n";
  EXPECT_EQ(get_file(repdetrav + "/calcul.inf").substr(0, first_block.size()), first_block);
  struct Case {
    const char* title;
    int num, fois;
    const char* value;
  } cases[] = {
      {"FOURIER T.", 3, 1, "2.50"}, {"FOURIER T.", 3, 2, "3.10"}, {"FOURIER T.", 1, 3, "*"},
      {"EDGE POSITION", 1, 1, "*"}, {"fourier t.", 1, 1, "*"},    {"READ FILE", 2, 1, "line one"},
      {"READ FILE", 9, 1, "*"},
  };
  // num picks the pair within a block and fois the occurrence of the title, both counted from 1.
  // "FOURIER T.", 3, 2 is thus K1 of the second block, 3.10. The title must match in case, and "*"
  // is returned whenever nothing is found.
  for (const Case& c : cases) EXPECT_EQ(f.get_inf(c.title, c.num, c.fois), c.value) << c.title;
  EXPECT_EQ(f.get_inf("FOURIER T.", 3), "2.50");

  fichier other;
  other.nomer("nobody");
  EXPECT_EQ(other.get_inf("FOURIER T.", 3), "*");
}

TEST_F(WorkDir, InformationFileThatCannotBeWrittenEndsTheRunNamingIt) {
  fichier f;
  f.nomer("calcul");
  repdetrav = dir_ / "no_such_dir";
  // EXPECT_EXIT runs the call in a child process, so its exit does not end the tests. The missing
  // directory set above is undone by TearDown().
  EXPECT_EXIT(f.ini_inf(), ::testing::ExitedWithCode(1), "no_such_dir/calcul.inf");
  EXPECT_EXIT(f.ad_inf("SAVE FILE", 1, "FILE NAME:", "x"), ::testing::ExitedWithCode(1),
              "Cannot write the information file .*no_such_dir/calcul.inf");
}

TEST_F(WorkDir, SaveWritesDataAndInformationBeside) {
  fichier f = spectrum(3, {{1, 2, 3}, {0.5f, -1, 2}});
  f.nomer("calcul");
  f.ini_inf();
  f.ad_inf("SMOOTHING", 1, "POINTS", "5");
  // The name has no extension; type 3 supplies .abs, and the history is copied beside it as
  // res.inf.
  f.lecnomtot("res");
  ASSERT_EQ(f.sauver(dir_.path()), 1);
  EXPECT_EQ(get_file(dir_ / "res.abs"),
            "1.000000  0.500000  \r\n2.000000  -1.000000  \r\n3.000000  2.000000  \r\n");
  EXPECT_EQ(get_file(dir_ / "res.inf"), get_file(f.inf_path()));
  EXPECT_TRUE(asked_.empty());

  fichier pha = spectrum(12, {{1, 2}, {0, 1}});
  pha.nomer("ph");
  pha.lecnomtot("shell1");
  // The directory may be given with or without its final slash. Type 12 is saved without an
  // information file, as the next checks show.
  ASSERT_EQ(pha.sauver(dir_.path() + "/"), 1);
  EXPECT_TRUE(file_exists(dir_ / "shell1.pha"));
  EXPECT_FALSE(file_exists(dir_ / "shell1.inf"));

  // A spectrum whose history was never started is saved with an empty one beside it.
  fichier fresh = spectrum(3, {{1, 2}, {4, 5}});
  fresh.nomer("never_started");
  fresh.lecnomtot("fresh");
  ASSERT_FALSE(file_exists(fresh.inf_path()));
  ASSERT_EQ(fresh.sauver(dir_.path()), 1);
  EXPECT_TRUE(file_exists(dir_ / "fresh.abs"));
  ASSERT_TRUE(file_exists(dir_ / "fresh.inf"));
  EXPECT_EQ(get_file(dir_ / "fresh.inf"), "");
}

TEST_F(WorkDir, OverwriteAskedFirstAndRefusalLeavesFileUntouched) {
  fichier f = spectrum(5, {{1, 2}, {3, 4}});
  f.nomer("calcul");
  f.ini_inf();
  f.lecnomtot("old");
  put_file(dir_ / "OLD.EXK", "previous content\r\n");  // found without regard to case
  // Only y, in either case, is a yes. None of these three answers is, so sauver() returns 0 after
  // exactly one question and the old content stays.
  for (int answer : {int('n'), 27, 0}) {
    answer_ = answer;
    asked_.clear();
    EXPECT_EQ(f.sauver(dir_.path()), 0);
    ASSERT_EQ(asked_.size(), 1u);
    EXPECT_EQ(asked_[0], "This File already exists / Should it be re-written? (y/*)");
    EXPECT_EQ(get_file(dir_ / "OLD.EXK"), "previous content\r\n");
  }
  answer_ = 'Y';
  EXPECT_EQ(f.sauver(dir_.path()), 1);
  EXPECT_EQ(get_file(dir_ / "OLD.EXK"), "1.000000  3.000000  \r\n2.000000  4.000000  \r\n");
  // The pattern is matched without regard to case, so it would count both OLD.EXK and a new
  // old.exk; a single match proves that the existing file was reused.
  EXPECT_EQ(list_dir(dir_.path(), "old.exk").size(), 1u);  // replaced, not written beside
}

TEST_F(WorkDir, ExistingFileSurvivesFailedSave) {
  // 5000 points of 22 bytes each make 110000 bytes, far beyond the 4096 allowed below, so the
  // failure comes after part of the text is out. The default answer is yes, so the old file cannot
  // be surviving through a refusal.
  fichier f = spectrum(3, {std::vector<float>(5000, 1.0f), std::vector<float>(5000, 2.0f)});
  f.nomer("calcul");
  f.ini_inf();
  f.lecnomtot("keep");
  put_file(dir_ / "keep.abs", "1.000000  2.000000  \r\n");

  // A size limit makes the write fail part way, as a full disk does.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit old;
  getrlimit(RLIMIT_FSIZE, &old);
  // Only the soft limit is lowered; a process may raise it again up to the hard limit, which makes
  // the restoring call below possible without privileges.
  rlimit small = old;
  small.rlim_cur = 4096;
  setrlimit(RLIMIT_FSIZE, &small);
  // With SIGXFSZ ignored, going over the limit makes the write return an error instead of killing
  // the test process. The limit is lifted again before any check, as it applies to every file the
  // process writes.
  int result = f.sauver(dir_.path());
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, SIG_DFL);

  EXPECT_EQ(result, 0);
  EXPECT_EQ(get_file(dir_ / "keep.abs"), "1.000000  2.000000  \r\n");
  ASSERT_EQ(told_.size(), 1u);
  EXPECT_EQ(told_[0], "Not enaugh memory / Verify your last files saved");
  EXPECT_EQ(list_dir(dir_.path(), "*keep*").size(), 1u);  // no temporary left behind

  // An empty table writes nothing: the same message, the old file kept.
  fichier empty;
  empty.indexer(3);
  empty.lecnomtot("keep");
  told_.clear();
  EXPECT_EQ(empty.sauver(dir_.path()), 0);
  EXPECT_EQ(told_.size(), 1u);
  EXPECT_EQ(get_file(dir_ / "keep.abs"), "1.000000  2.000000  \r\n");
}

TEST_F(WorkDir, SaveIntoMissingDirectoryFailsSilently) {
  fichier f = spectrum(3, {{1}, {2}});
  f.lecnomtot("x");
  // A missing directory gives 0 without a message, unlike a write that fails part way, which tells
  // the user; the caller has only the return value to go by.
  EXPECT_EQ(f.sauver(dir_ / "missing"), 0);
  EXPECT_TRUE(told_.empty());
}

TEST_F(WorkDir, RecupInfoCopiesSavedHistoryOrKeepsWorkingFile) {
  fichier f;
  f.nomer("calcul");
  f.ini_inf();
  f.ad_inf("LECTURE", 1, "NOM FICHIER", "a");
  f.lecnomtot(dir_ / "gaas.abs");
  // The saved history is looked for as gaas.inf beside gaas.abs. While it is missing the working
  // file is left alone; once found, it replaces the working file whole, so the LECTURE block does
  // not survive.
  EXPECT_EQ(f.recup_info(), 0);
  EXPECT_EQ(f.get_inf("LECTURE", 1), "a");
  put_file(dir_ / "gaas.inf", "\r\nEDGE POSITION\r\nEDGE\r\n11867.00\r\n");
  EXPECT_EQ(f.recup_info(), 1);
  EXPECT_EQ(get_file(f.inf_path()), "\r\nEDGE POSITION\r\nEDGE\r\n11867.00\r\n");
  EXPECT_EQ(f.get_inf("EDGE POSITION", 1), "11867.00");
}

TEST_F(WorkDir, StateSetAsideAndRestored) {
  fichier cur = spectrum(3, {{1, 2, 3}, {10, 20, 30}});
  cur.nomer("calcul");
  cur.lecnomtot("/d/run.abs");
  cur.ini_inf();
  cur.ad_inf("READ FILE", 1, "FILE NAME", "/d/run.abs");

  fichier state;
  EXPECT_EQ(cur.essai_remplir(state, "pre_lis"), 0);  // never set aside

  // Setting aside takes three steps in this order: copy the spectrum into state, write the values
  // to pre_lis.tmp, then release the values held by state. Shape, extremes, type and names stay in
  // memory, and the values are read back from the file.
  copifichier(state, cur);
  ASSERT_EQ(cur.sauve_tmp("pre_lis", "pre_lis"), 1);
  state.liberedat();
  EXPECT_EQ(state.nnpt(), 3);
  EXPECT_EQ(state.dimen(), 2);
  EXPECT_EQ(state.maxi(1), 30.0f);
  EXPECT_FALSE(state.holds_values());
  EXPECT_EQ(get_file(repdetrav + "/pre_lis.tmp"), format_data_text(cur));

  // The operation replaces the current spectrum and its history.
  fichier next = spectrum(4, {{5, 6}, {7, 8}});
  next.lecnomtot("/d/other.eex");
  copifichier(cur, next);
  cur.ad_inf("SMOOTHING", 1, "POINTS", "5");

  ASSERT_EQ(cur.essai_remplir(state, "pre_lis"), 1);
  EXPECT_EQ(cur.nnpt(), 3);
  EXPECT_EQ(cur.indexer(), 3);
  EXPECT_EQ(cur.nomtot(), "/d/run.abs");
  EXPECT_EQ(cur.data(1, 2), 30.0f);
  // The block added after the state was set aside is gone and the earlier one is back, so the
  // history is restored together with the values.
  EXPECT_EQ(cur.get_inf("SMOOTHING", 1), "*");
  EXPECT_EQ(cur.get_inf("READ FILE", 1), "/d/run.abs");
  // Restoring fills the current spectrum, not state, which goes on holding only the shape.
  EXPECT_FALSE(state.holds_values());
  EXPECT_EQ(state.nnpt(), 3);

  // A state file that no longer matches the recorded shape restores nothing.
  put_file(repdetrav + "/pre_lis.tmp", "1 2\n");
  // The file now has one point where state recorded three. The mismatch is found before the
  // current spectrum is touched, so its three points remain.
  EXPECT_EQ(cur.essai_remplir(state, "pre_lis"), 0);
  EXPECT_EQ(cur.nnpt(), 3);
}

TEST(Space, SpaceInsuf) {
  scratch_dir d;
  put_file(d / "empty", "");
  put_file(d / "one", "x");
  // An empty file and a missing one both give 0, so the result does not tell them apart; a single
  // byte is enough for 1.
  EXPECT_EQ(space_insuf(d / "empty"), 0);
  EXPECT_EQ(space_insuf(d / "one"), 1);
  EXPECT_EQ(space_insuf(d / "none"), 0);
}

}  // namespace
