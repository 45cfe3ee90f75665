// ornik in script mode through the menus: the edge screen on the measured GaAs spectrum,
// the way back to the states set aside by smoothing, normalisation and the edge, and the
// energy calibration of the dispersive measurement marked with the mouse on both plots.
#include "tests/support/ornik_run.h"
#include "tests/support/scratch_dir.h"

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

using namespace ornik_test;

namespace {

const std::string fixtures = FIXTURE_DIR;

// Every number of a data file, in order.
std::vector<double> numbers(const std::string& text) {
  std::vector<double> v;
  std::istringstream in(text);
  for (double d; in >> d;) v.push_back(d);
  return v;
}

// From the title to the file menu; from the file menu to the treatment menu.
const std::string to_file_menu = "key Space\nline 2\n";
const std::string file_to_treatment = "key Esc\nline 3\n";
// From the treatment menu to the file menu, and from the treatment menu to the end.
const std::string treatment_to_file = "line 0\nline 2\n";
const std::string leave_treatment = std::string("line 0\n") + quit_ornik();

// The GaAs three-column file read in mode 5 (energy, ln(I0 / I)) from directory dir.
std::string read_gaas(const std::string& dir) {
  return "line 1\nline 5\nline " + dir + "\nline gaas\n";
}

TEST(ornik_edge, TheGaasEdgeTypedInIsTheNewZeroOfTheEnergies) {
  const std::string dir = run_dir("edge");
  fs::copy_file(fixtures + "/gaas/gaas.dat", dir + "gaas.dat");
  const ornik_run r = run_in(dir, to_file_menu + read_gaas(dir) + file_to_treatment +
                                      "line 9\n"
                                      "screen opened\n"
                                      "key F8\nline 20000\n"  // outside the data: refused
                                      "screen refused\n"
                                      "key F8\nline 11868.18\n"
                                      "key F9\n"
                                      "key F9\n"  // a second execution does nothing
                                      "screen shifted\n"
                                      "key F4\nkey Enter\n"  // no meaning here
                                      "key F7\nkey Enter\nline edged\n"
                                      "key F10\n" +
                                      leave_treatment);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.shows("opened", "Edge Determination"));
  EXPECT_TRUE(r.shows("opened", "Position (eV)"));
  EXPECT_TRUE(r.shows("opened", "12715.25"));  // the cursor opens at the last abscissa
  EXPECT_EQ(r.beeps("refused"), 1);
  EXPECT_TRUE(r.shows("refused", "12715.25"));
  EXPECT_EQ(r.beeps("shifted"), 1);

  const std::vector<double> saved = numbers(slurp(r.dir / "edged.abs"));
  ASSERT_EQ(saved.size(), 640u);
  EXPECT_NEAR(saved[0], 11649.994 - 11868.18, 0.01);
  EXPECT_NEAR(saved[638], 12715.25 - 11868.18, 0.01);
  const std::string history = slurp(r.dir / "edged.inf");
  EXPECT_NE(history.find("\r\nEDGE POSITION\r\nPosition\r\n11868.18\r\n"), std::string::npos)
      << history;
  EXPECT_EQ(history.find("EDGE POSITION"), history.rfind("EDGE POSITION"));
  // The spectrum before the shift is set aside.
  const std::vector<double> before = numbers(slurp(r.dir / "temp" / "pre_edge.tmp"));
  ASSERT_EQ(before.size(), 640u);
  EXPECT_NEAR(before[0], 11649.994, 1e-3);
}

TEST(ornik_states, SmoothingNormalisationAndEdgeStatesComeBackForASpectrumPastThem) {
  const std::string dir = run_dir("states");
  fs::copy_file(fixtures + "/gaas/gaas.dat", dir + "gaas.dat");
  // A transform in k (.tf1): past every one of the three operations.
  put_file(dir + "k.tf1", "0 1 1 0\n0.1 2 1 1\n0.2 1 0 1\n");
  const std::string read_tf1 = "line 2\nline 5\nline " + dir + "\nline k\n";
  const std::string script =
      to_file_menu + read_gaas(dir) + file_to_treatment +
      "line 4\nkey F9\nkey F4\nscreen smoothed\nkey F10\n"
      "line 8\nkey F8\nline 11800\nline 12300\nkey F9\nkey F4\nkey F10\n"
      "line 9\nkey F8\nline 11868.18\nkey F9\nkey F10\n" +
      treatment_to_file + read_tf1 + file_to_treatment +
      "line 4\nscreen ask_lis\nline 1\nscreen lis_back\nkey F10\n" +
      treatment_to_file + read_tf1 + file_to_treatment +
      "line 8\nline 1\nscreen nor_back\nkey F7\nkey Enter\nline nor_back\nkey F10\n" +
      treatment_to_file + read_tf1 + file_to_treatment +
      "line 9\nline 1\nscreen edge_back\nkey F7\nkey Enter\nline edgeback\nkey F10\n" +
      leave_treatment;
  const ornik_run r = run_in(dir, script);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.shows("smoothed", "Smoothing"));
  EXPECT_TRUE(r.shows("ask_lis", "and use the file named gaas.abs"));
  EXPECT_TRUE(r.shows("lis_back", "Smoothing"));
  EXPECT_TRUE(r.shows("nor_back", "Normalisation"));
  // The edge screen opens on the state before the shift, at the edge of the last execution.
  EXPECT_TRUE(r.shows("edge_back", "Edge Determination"));
  EXPECT_TRUE(r.shows("edge_back", "11868.18"));

  // The state set aside by the normalisation: smoothed, not yet normalised.
  const std::string nor_history = slurp(r.dir / "nor_back.inf");
  EXPECT_NE(nor_history.find("SMOOTHING"), std::string::npos);
  EXPECT_EQ(nor_history.find("NORMALISATION"), std::string::npos);
  const std::vector<double> nor = numbers(slurp(r.dir / "nor_back.abs"));
  ASSERT_EQ(nor.size(), 640u);
  EXPECT_LT(nor[1], -0.1);  // ln(I0 / I) of the first point, not 0 as after normalising

  // The state set aside by the edge: normalised, energies not yet shifted.
  const std::string edge_history = slurp(r.dir / "edgeback.inf");
  EXPECT_NE(edge_history.find("SMOOTHING"), std::string::npos);
  EXPECT_NE(edge_history.find("\r\nNORMALISATION\r\nStart:\r\n11800.00\r\nEnd:\r\n12300.00\r\nStep:\r\n"),
            std::string::npos)
      << edge_history;
  EXPECT_EQ(edge_history.find("EDGE POSITION"), std::string::npos);
  const std::vector<double> edge = numbers(slurp(r.dir / "edgeback.abs"));
  ASSERT_EQ(edge.size(), 640u);
  EXPECT_NEAR(edge[0], 11649.994, 1e-3);
}

TEST(ornik_sequences, ZonesAndGlitchesAreRememberedFromOneVisitToTheNext) {
  const std::string dir = run_dir("zones");
  fs::copy_file(fixtures + "/gaas/gaas.dat", dir + "gaas.dat");
  const std::string script =
      to_file_menu + read_gaas(dir) + file_to_treatment +
      // two smoothing zones, then a visit that accepts the first again and skips the second
      "line 4\n"
      "key F8\nline 7\nline 2\nline 11700\nline 11850\nkey F9\nkey F4\n"
      "key F8\nline 3\nline 1\nline 11900\nline 12600\nkey F9\nkey F4\n"
      "screen zone3\nkey F10\n"
      "line 4\nscreen again\nkey F9\nkey F4\nscreen second\nkey F5\nkey F10\n"
      // one glitch accepted at the end of the sequence, then the next visit
      "line 3\nkey F8\nline 1\nline 1\nline 12010\nline 12035\nkey F9\nkey F4\nscreen grown\n"
      "key F10\nline 3\nscreen back_to_one\nkey F10\n"
      "line 1\nkey F7\nkey Enter\nline zones\nkey F10\n" +  // saved from the limit screen
      leave_treatment;
  const ornik_run r = run_in(dir, script);
  ASSERT_EQ(r.status, 0) << r.err;
  // A new zone: order 5, one pass, the cursors at the ends of the data.
  for (const char* t : {"5", "1", "11649.99", "12715.25"}) EXPECT_TRUE(r.shows("zone3", t)) << t;
  for (const char* t : {"7", "2", "11700.00", "11850.00"}) EXPECT_TRUE(r.shows("again", t)) << t;
  for (const char* t : {"3", "1", "11900.00", "12600.00"}) EXPECT_TRUE(r.shows("second", t)) << t;
  EXPECT_EQ(r.beeps("back_to_one"), 0);
  EXPECT_TRUE(r.shows("grown", "2"));
  EXPECT_FALSE(r.shows("back_to_one", "2"));
  EXPECT_TRUE(r.shows("back_to_one", "12010.00"));

  // Three smoothings and one deglitching in the history, in that order.
  const std::string history = slurp(r.dir / "zones.inf");
  std::size_t at = 0;
  for (const char* block :
       {"\r\nSMOOTHING\r\nOrder\r\n7.00\r\nN of times\r\n2.00\r\nStart\r\n11700.00\r\nEnd\r\n11850.00\r\n",
        "\r\nSMOOTHING\r\nOrder\r\n3.00\r\n", "\r\nSMOOTHING\r\nOrder\r\n7.00\r\n",
        "\r\nDEGLITCH\r\nSTART:\r\n12010.00\r\nEND:\r\n12035.00\r\n"}) {
    at = history.find(block, at);
    ASSERT_NE(at, std::string::npos) << block << "\n" << history;
  }
  // The state before the last smoothing: its history holds the first two.
  const std::string state = slurp(r.dir / "temp" / "pre_lis.inf");
  EXPECT_NE(state.find("Order\r\n3.00"), std::string::npos);
  EXPECT_EQ(state.find("DEGLITCH"), std::string::npos);
  EXPECT_EQ(numbers(slurp(r.dir / "temp" / "pre_lis.tmp")).size(), 640u);
}

TEST(ornik_smoothing, ShiftedF9ShowsTheSmoothingHelpAndTheScreenComesBack) {
  const std::string dir = run_dir("smoothhelp");
  fs::copy_file(fixtures + "/gaas/gaas.dat", dir + "gaas.dat");
  fs::copy(fs::path(fixtures) / ".." / ".." / "hlp", fs::path(dir) / "hlp", fs::copy_options::recursive);
  const ornik_run r = run_in(dir, to_file_menu + read_gaas(dir) + file_to_treatment +
                                      "line 4\nkey S-F9\nscreen help\nkey Esc\nscreen back\nkey F10\n" +
                                      leave_treatment);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.shows("help", "SMOOTHING"));
  EXPECT_TRUE(r.shows("help", "Shifted F9 shows this help."));
  EXPECT_TRUE(r.shows("back", "Smoothing"));
  EXPECT_TRUE(r.shows("back", "Order"));
  EXPECT_TRUE(r.shows("back", "11649.99"));
}

// The energy of pixel p of the dispersive measurement (truth.txt of the fixtures).
double true_energy(double p) { return 11700 + 0.92 * p + 2.0e-5 * p * p - 1.0e-8 * p * p * p; }

// The script lines that mark abscissa x on a calibration plot (key F3 for the pixel plot,
// S-F3 for the energy plot) as a user does: the plot zoomed by hand to x -+ 20 (F5 / S-F5),
// one click on the feature, a right click to end the marking.
std::string mark(bool energy, double x) {
  const double from = x - 20, to = x + 20;
  // A bare plot from cell column 1 to 56: pixels 8 to 448 for the 40 units shown.
  const int px = static_cast<int>(std::lround(8 + (x - from) * 440 / (to - from)));
  char lines[256];
  std::snprintf(lines, sizeof lines, "key %s\nline %.3f\nline %.3f\nkey %s\nclick left %d %d\nclick right\n",
                energy ? "S-F5" : "F5", from, to, energy ? "S-F3" : "F3", px, energy ? 270 : 100);
  return lines;
}

TEST(ornik_calibration, TheDispersiveMeasurementMarkedOnBothPlotsComesBackInEnergy) {
  const std::string dir = run_dir("calib");
  for (int k = 1; k <= 4; ++k) {
    const std::string name = "DATA" + std::to_string(k) + ".PIX";
    fs::copy_file(fixtures + "/dispersive/" + name, dir + name);
  }
  // The GaAs reference as an absorption in energy.
  {
    const std::vector<double> v = numbers(slurp(fixtures + "/gaas/gaas.dat"));
    std::string abs;
    char line[80];
    for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
      std::snprintf(line, sizeof line, "%f  %f  \r\n", v[i], std::log(v[i + 1] / v[i + 2]));
      abs += line;
    }
    put_file(dir + "gaasref.abs", abs);
  }
  const std::string read_pixels =
      "line 1\nline 4\nline " + dir + "\nline 1\nline 2\nline 3\nline 4\nline gaas\n";
  // The features read off the two plots: the white line, the first minimum after it, and
  // four extrema of the fine structure further up, in pixels and in eV.
  const double pixels[] = {187, 246, 327, 420, 472, 494};
  const double energies[] = {11870.451, 11927.555, 12003.393, 12088.712, 12135.449, 12158.737};
  std::string marking;
  for (double p : pixels) marking += mark(false, p);
  for (double e : energies) marking += mark(true, e);
  const std::string script =
      to_file_menu + "line 4\nline 4\nline " + dir + "\nline gaasref\n" + read_pixels +
      "screen not_calibrated\nkey Space\n" + file_to_treatment +
      "line 2\n"
      "key F7\n"  // nothing to save yet
      "key F8\nline 5\n"
      "screen degree\n"
      "key F8\nline 3\n" + marking +
      "screen marked\n"
      "key F9\n"
      "screen calibrated\n"
      "key F7\nkey Enter\nline disp\n"
      "key F10\n" + treatment_to_file + read_pixels +
      "screen question\nline y\n"
      "line 5\nkey F7\nkey Enter\nline energy\nkey F10\n"  // View: save the spectrum read
      "key Esc\n" + quit_ornik();
  const ornik_run r = run_in(dir, script);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.shows("not_calibrated", "an ENE file or do an energy-CALIBRATION"));
  EXPECT_EQ(r.beeps("degree"), 1);  // degree 5 is set back to 3
  EXPECT_TRUE(r.shows("degree", "3"));
  EXPECT_TRUE(r.shows("marked", "Num PIX"));
  EXPECT_TRUE(r.shows("marked", "6"));
  EXPECT_TRUE(r.shows("calibrated", "Chi2"));

  // The table: energy of every pixel, then the pixel.
  const std::vector<double> table = numbers(slurp(r.dir / "disp.ene"));
  ASSERT_EQ(table.size(), 2048u);
  double worst = 0;
  for (int m = 187; m <= 494; ++m) {
    EXPECT_EQ(table[2 * m + 1], m);
    worst = std::max(worst, std::fabs(table[2 * m] - true_energy(m)));
  }
  EXPECT_LT(worst, 3.0);
  std::printf("largest deviation from the true energies between the features: %.2f eV\n", worst);

  // Read again, the pixel spectrum comes in energy through the table.
  EXPECT_TRUE(r.shows("question", "Energy Calibration..."));
  const std::vector<double> spectrum = numbers(slurp(r.dir / "energy.abs"));
  ASSERT_EQ(spectrum.size(), 2046u);
  EXPECT_NEAR(spectrum[2 * 300], table[2 * 300], 1e-3);
  EXPECT_NEAR(spectrum[2 * 300], true_energy(300), 3.0);

  // The saved table read in a later run as the energy-pixel file does the same.
  const ornik_run later = run_in(dir, to_file_menu + "line 4\nline 3\nline " + dir +
                                          "\nline disp\n" + read_pixels +
                                          "line y\nline 5\nkey F7\nkey Enter\nline later\nkey F10\n"
                                          "key Esc\n" + quit_ornik());
  ASSERT_EQ(later.status, 0) << later.err;
  EXPECT_EQ(numbers(slurp(later.dir / "later.abs")), spectrum);
}

}  // namespace
