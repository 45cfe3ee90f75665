// The series engine as a program builds on it: recipes read from histories, spectra given as
// files or as tables in memory, results in input order from the workers.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/done.h"
#include "core/fichier.h"
#include "series/recipe.h"
#include "series/series.h"
#include "tests/support/scratch_dir.h"

namespace {

// The worked example's history (what ornik saves after the edge, the backgrounds, the
// transform and the first shell transformed back), with CR LF line ends.
std::string history(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\r\n";
  return s;
}
// A block opens with an empty line and its title, followed by labels and values in turn. SAVE FILE
// sits among the treatments on purpose, as a block that a replay has to pass over.
const std::vector<std::string> worked_example = {
    "", "EDGE POSITION", "Position", "11868.18",
    "", "BACKGROUND 2", "Pre_edge_order", "1.00", "Start", "-150.00", "End", "-30.00",
    "After_edge_order", "3.00", "Start", "30.00", "End", "800.00",
    "", "SAVE FILE", "FILE NAME:", "gaas_chi.eex",
    "", "FOURIER T.", "Order", "2", "Window", "Hanning", "LIMIT 1", "3.00", "LIMIT 2", "4.00",
    "LIMIT 3", "10.00", "LIMIT 4", "11.00", "TAU", "1.00",
    "", "INVERSE TF", "START_1:", "1.55", "START_2:", "1.65", "END_1:", "2.60", "END_2:", "2.75"};

TEST(SeriesRecipe, ReadsTheTreatmentsInOrderAndPassesOverWhatDoesNotChangeTheSpectrum) {
  // A reading block whose information text holds empty lines of its own stays one block.
  std::vector<std::string> lines = {"", "READ FILE", "FILE NAME", "/data/DATA1.PIX", "INFORMATIONS",
                                    "run 42", "", "beam 2.5 GeV", ""};
  // The reading block stands in front, so if an empty line inside its text were taken for the
  // start of a block, a false title would come before the edge.
  lines.insert(lines.end(), worked_example.begin(), worked_example.end());
  recipe r;
  std::string why;
  ASSERT_TRUE(read_recipe_lines(lines, "h.inf", r, why)) << why;
  std::vector<std::string> titles;
  for (const recipe_step& s : r.steps) titles.push_back(s.title);
  EXPECT_EQ(titles, (std::vector<std::string>{"EDGE POSITION", "BACKGROUND 2", "FOURIER T.", "INVERSE TF"}));
  EXPECT_TRUE(r.has_edge);
  EXPECT_EQ(r.edge, 11868.18f);
  // The values are kept in the order of the history without their labels, so a later step knows
  // them by place: here the order and limits before the edge, then those after it.
  EXPECT_EQ(r.steps[1].values, (std::vector<float>{1, -150, -30, 3, 30, 800}));
  EXPECT_EQ(r.steps[2].values, (std::vector<float>{2, 0, 3, 4, 10, 11, 1}));  // Hanning: 0
  EXPECT_EQ(r.steps[3].values, (std::vector<float>{1.55f, 1.65f, 2.6f, 2.75f}));
}

TEST(SeriesRecipe, RefusesWhatCannotBeReplayedNamingTheBlock) {
  struct cas {
    std::vector<std::string> lines;
    const char* said;
  };
  // Blocks are counted from 1, treatments or not, so the fit after the edge is block 2. The last
  // case is valid text throughout, but with nothing in it that changes a spectrum.
  const std::vector<cas> cases = {
      {{"", "EDGE POSITION", "Position", "11868.18", "", "SHELL 1", "N of neighbors:", "4"},
       "block 2 \"SHELL 1\": ornik's fit is not replayed"},
      {{"", "CALIBRATION MARK", "Pixel", "12"}, "block 1 \"CALIBRATION MARK\": not a treatment"},
      {{"", "LIMITATION", "START:", "3.00", "END:", "*"}, "\"END:\" is \"*\", not a number"},
      {{"", "LIMITATION", "START:", "3.00"}, "holds 1 values, 2 expected"},
      {{"", "SPLINE BACKGROUND", "Rbkg", "1.0", "K_weight", "2.00"}, "holds 2 values, 8 expected"},
      {{"", "SAVE FILE", "FILE NAME:", "a.abs"}, "holds no treatment to replay"},
  };
  for (const cas& c : cases) {
    recipe r;
    std::string why;
    EXPECT_FALSE(read_recipe_lines(c.lines, "h.inf", r, why)) << c.said;
    EXPECT_NE(why.find(c.said), std::string::npos) << why;
  }
}

// One list of nine sources is run with one worker and with three. The six good ones must agree
// with each other exactly, and the three bad ones must fail each in its place without stopping the
// rest.
TEST(SeriesEngine, TablesInMemoryGiveWhatTheirFilesGiveInInputOrderOnEveryWorker) {
  scratch_dir d;
  put_file(d / "gaas.inf", history(worked_example));
  done raw;
  std::string why;
  ASSERT_TRUE(read_data_file(std::string(FIXTURE_DIR) + "/gaas/gaas.dat", 3, raw, why)) << why;

  series_config c;
  c.recipe_file = d / "gaas.inf";
  c.mode = 5;
  // The treated curve is kept as text in the result, which lets the test compare whole curves and
  // not only the fitted values.
  c.keep_treated = true;
  c.work_dir = d.path();
  c.fit_file = d / "fit.inp";
  put_file(c.fit_file, "directory " + std::string(FIXTURE_DIR) +
                           "/gaas/\nphase1 gaas_feff.pha\namplitude1 gaas_feff.amp\nshells 1\n"
                           "n1 4\nd1 2.45\ns1 0.005\ne1 2.78\nl123 100\nfl123 1\nfe1 1\n");
  // The recipe and the fit file are both written before this call, and the prepared configuration
  // then serves both runs below.
  ASSERT_TRUE(prepare_series(c, why)) << why;

  // The same spectrum as a file and in memory, a table too short for the backgrounds, a
  // file that does not exist, and columns of unequal length.
  auto memory = [&](int points) {
    // The first points rows of the file already read become the three columns, so a full table
    // holds the very floats of the file and a short one is the same spectrum cut off.
    series_source s;
    s.name = "row";
    s.in_memory = true;
    for (int j = 0; j < points; ++j) {
      s.E.push_back(raw.data(0, j));
      s.I0.push_back(raw.data(1, j));
      s.I.push_back(raw.data(2, j));
    }
    return s;
  };
  std::vector<series_source> sources;
  // Files and tables alternate: 0, 2 and 4 are files, 1, 3 and 5 are tables. The short table is
  // then 6, the missing file 7 and the unequal columns 8, which the checks below rely on.
  for (int k = 0; k < 3; ++k) {
    series_source f;
    f.name = std::string(FIXTURE_DIR) + "/gaas/gaas.dat";
    sources.push_back(f);
    sources.push_back(memory(raw.nnpt()));
  }
  sources.push_back(memory(60));
  series_source missing;
  missing.name = d / "missing.dat";
  sources.push_back(missing);
  series_source unequal = memory(raw.nnpt());
  unequal.I.pop_back();
  sources.push_back(unequal);

  for (int jobs : {1, 3}) {
    c.jobs = jobs;
    std::vector<series_result> got;
    const int status = run_series(
        c,
        [&](std::size_t i, series_source& s) {
          // Returning false tells the engine that the list has ended; it is not told the number of
          // sources beforehand.
          if (i >= sources.size()) return false;
          s = sources[i];
          return true;
        },
        [&](const series_result& r) { got.push_back(r); });
    // Three of the nine sources fail, so the status is 1 although the other six have good results.
    EXPECT_EQ(status, 1) << jobs;
    ASSERT_EQ(got.size(), sources.size());
    // Numbers start at 1 and follow the input, whichever worker finishes first.
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i].number, i + 1);
    for (int i = 0; i < 6; ++i) {
      ASSERT_TRUE(got[i].ok) << got[i].step << ": " << got[i].reason;
      EXPECT_EQ(got[i].treated_text, got[0].treated_text);
      EXPECT_EQ(got[i].treated_ext, ".ti2");
      // Equal to the last bit among the six; only the comparison with the known distance, next,
      // has a tolerance.
      EXPECT_EQ(got[i].value[1], got[0].value[1]);
      EXPECT_NEAR(got[i].value[1], 2.442, 0.005);  // tavro's distance of the worked example
    }
    // Sixty points are read without trouble and fail only at the backgrounds, so the step named is
    // the title from the recipe, while the missing file stops at the reading.
    EXPECT_EQ(got[6].step, "BACKGROUND 2");
    EXPECT_EQ(got[7].step, "reading");
    EXPECT_EQ(got[8].reason, "its columns are not of the same length");
  }
}

}  // namespace
