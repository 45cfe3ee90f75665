// The fit screen driven in script mode as a user works it: the spectrum and the phase and
// amplitude files read through the file menu, the screen entered from the treatment menu,
// its boxes read back from the screen listings, the fitted curves from the files saved;
// the measured GaAs spectrum fitted and compared with tavro's fit of the same file.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/fit_screen.h"
#include "tests/support/ornik_run.h"

using namespace ornik_test;

namespace {

const fs::path gaas = fs::path(FIXTURE_DIR) / "gaas";

// The lines of gaas_larch.exk with lo <= k <= hi.
std::string exk_lines(float lo, float hi) {
  std::istringstream in(slurp(gaas / "gaas_larch.exk"));
  std::string line, out;
  while (std::getline(in, line)) {
    const float k = std::strtof(line.c_str(), nullptr);
    if (k >= lo - 1e-4f && k <= hi + 1e-4f) out += line + "\n";
  }
  return out;
}

// A start directory holding the spectrum `ti2` as NAME.ti2 and the GaAs phase and
// amplitude under names that fit the reading dialog (gaas.pha, gaas.amp); returns it.
std::string start_with(const std::string& run, const std::string& ti2_name,
                       const std::string& ti2, const std::string& amp = "") {
  const std::string dir = run_dir(run);
  std::ofstream(dir + ti2_name + ".ti2", std::ios::binary) << ti2;
  fs::copy_file(gaas / "gaas_feff.pha", dir + "gaas.pha");
  if (amp.empty())
    fs::copy_file(gaas / "gaas_feff.amp", dir + "gaas.amp");
  else
    std::ofstream(dir + "gaas.amp", std::ios::binary) << amp;
  return dir;
}

// From the title: the inverse transform (k^2) NAME.ti2, the phase and the amplitude read,
// then the treatment menu and the fit.
std::string to_fit(const std::string& dir, const std::string& name) {
  return "key Space\nline 2\n" + read_treatment(dir, 9, name) +
         read_phase_amplitude(dir, "gaas", "gaas") + "key Esc\nline 3\nline 16\n";
}

TEST(fit_screen, FirstUseShellsFlagsAndWhatTheScreenKeepsBetweenUses) {
  const std::string dir = start_with("fitkeys", "g311", exk_lines(3, 11));
  const ornik_run r = run_in(
      dir, to_fit(dir, "g311") + "screen first\n" +
               values("4", "2.5", "0.005", "6", "2") + "key F1\nscreen two\n"
               "key S-F2\nline 2\n" + flags("00001") + "screen free\n" +
               values("3", "3.1", "0.004", "0.005", "2") + "screen lambda\n"
               "key S-F2\nline 7\nscreen selector\n"
               "key F4\nkey F5\nkey F7\nkey S-F7\nscreen nothing\n"
               "key F6\nline 50\nline 5\n"
               "key F10\nline 16\nscreen again\n"
               "key F2\nscreen one\nkey F2\nscreen alone\n"
               "key F1\nkey F1\nscreen three\nkey F1\nscreen full\n" + leave_fit);
  ASSERT_EQ(r.status, 0) << r.err;

  // First use: 99 and 1, every parameter 0, the lambda and E0 flags set, files 1.
  EXPECT_EQ(at(r, "first", 528, 288), "99");
  EXPECT_EQ(at(r, "first", 528, 320), "1");
  EXPECT_EQ(at(r, "first", 416, 304), "1");
  EXPECT_EQ(shown_shell(r, "first", 0),
            (std::vector<std::string>{"0.0", "0.0000", "0.0000", "0.000", "0.00", "1", "1"}));
  EXPECT_EQ(shown_flags(r, "first", 0), "00011");
  EXPECT_TRUE(r.shows("first", "SHELL 1"));
  EXPECT_FALSE(r.shows("first", "SHELL 2"));
  EXPECT_TRUE(r.shows("first", "1:gaas"));
  EXPECT_EQ(r.beeps("first"), 0);

  // The second shell from 4, 2.5, 0.005, 6, 2.
  EXPECT_TRUE(r.shows("two", "SHELL 2"));
  EXPECT_EQ(shown_shell(r, "two", 1),
            (std::vector<std::string>{"4.0", "2.5010", "0.0060", "6.001", "2.00", "1", "1"}));
  EXPECT_EQ(shown_flags(r, "two", 1), "00011");
  EXPECT_EQ(r.beeps("two"), 0);

  // lambda 0.005 with its flag free: fixed, with a beep.
  EXPECT_EQ(shown_flags(r, "free", 1), "00001");
  EXPECT_EQ(shown_flags(r, "lambda", 1), "00011");
  EXPECT_EQ(r.beeps("lambda"), r.beeps("free") + 1);
  // A shell number past the shells: the selection stays, with a beep.
  EXPECT_EQ(at(r, "selector", 416, 304), "2");
  EXPECT_EQ(r.beeps("selector"), r.beeps("lambda") + 1);
  // F4, F5, F7 before a fit and a key without function: one beep each.
  EXPECT_EQ(r.beeps("nothing"), r.beeps("selector") + 4);

  // Re-entered: two shells as edited, flags as kept, selection 1, and the run settings
  // typed with F6 since the last run (there was none) dropped.
  EXPECT_TRUE(r.shows("again", "SHELL 2"));
  EXPECT_EQ(shown(r, "again", 0, 1), "2.5000");
  EXPECT_EQ(shown(r, "again", 1, 0), "3.0");
  EXPECT_EQ(shown(r, "again", 1, 1), "3.1000");
  EXPECT_EQ(shown(r, "again", 1, 3), "0.005");
  EXPECT_EQ(shown_flags(r, "again", 1), "00011");
  EXPECT_EQ(at(r, "again", 528, 288), "99");
  EXPECT_EQ(at(r, "again", 528, 320), "1");
  EXPECT_EQ(at(r, "again", 416, 304), "1");

  // F2 down to one shell, then a beep; F1 brings the second back as it was left, then a
  // third from it, then a beep.
  EXPECT_FALSE(r.shows("one", "SHELL 2"));
  EXPECT_EQ(r.beeps("alone"), r.beeps("one") + 1);
  EXPECT_EQ(shown(r, "three", 1, 1), "3.1000");
  EXPECT_EQ(shown(r, "three", 2, 1), "3.1010");
  EXPECT_EQ(r.beeps("three"), r.beeps("alone"));
  EXPECT_EQ(r.beeps("full"), r.beeps("three") + 1);
}

TEST(fit_screen, ShiftedF1AddsPiToThePhaseFileOfTheSelectedShell) {
  const std::string dir = start_with("fitpi", "g311", exk_lines(3, 11));
  // After shifted F1, the phase file's values in the file menu's edition of other files
  // (the amplitude first, then the phase).
  const ornik_run r = run_in(dir, to_fit(dir, "g311") +
                                      "key S-F1\nkey F10\nline 0\nline 2\nline 10\n"
                                      "key Down\nkey Enter\nscreen values\nkey Esc\nkey Esc\n"
                                      "key Esc\nline y\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.beeps("values"), 0);
  // The first point of gaas_feff.pha: k = 0, phi = 0.6309; plus pi 3.7724 (cut, not rounded).
  bool found = false;
  for (const shown_text& t : r.texts("values")) found = found || t.text.rfind("1:  .0000  3.7724", 0) == 0;
  EXPECT_TRUE(found) << r.screens.at("values");
}

TEST(fit_screen, RefusedRunsAndSimulations) {
  // An amplitude that stops at 10 while the spectrum runs to 11.
  std::string short_amp;
  {
    std::istringstream in(slurp(gaas / "gaas_feff.amp"));
    std::string line;
    while (std::getline(in, line))
      if (std::strtof(line.c_str(), nullptr) <= 10.0f) short_amp += line + "\n";
  }
  const std::string dir = start_with("fitrefuse", "g311", exk_lines(3, 11), short_amp);
  const ornik_run r = run_in(
      dir, to_fit(dir, "g311") + "key S-F4\nscreen nodistance\n" +
               values("4", "2.45", "0.005", "100", "0") + "key F9\nscreen table\nkey Space\n"
               "key S-F4\nscreen tablesim\nkey Space\n" +
               flags("11111") + "key F9\nscreen allfixed\n" + flags("00011") +
               "key F6\nline 2\nline 1\nkey F9\nscreen maxiter\n"
               "key F6\nline 99\nline 0\nkey F9\nscreen plot\n"
               "key F6\nline 99\nline 1\n"
               "key F3\n" + pick(5.0f, 3, 11) + pick(5.1f, 3, 11) +
               "key F9\nscreen fewpoints\nkey Space\n"
               "key F3\n" + pick(4.0f, 3, 11) + pick(9.0f, 3, 11) +
               "key F9\nscreen ran\n"
               "key S-F4\nscreen simulation\nkey Space\n" +
               leave_fit);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.beeps("nodistance"), 1);  // d = 0: no simulation
  EXPECT_TRUE(r.shows("table", "Amplitude file 1 (gaas) does not cover"));
  EXPECT_TRUE(r.shows("table", "k' from 3.00 to 10.85"));
  EXPECT_TRUE(r.shows("tablesim", "Amplitude file 1 (gaas) does not cover"));
  bool told = false;  // the grid of the model curve: multiples of 0.03 up to 11
  for (const shown_text& t : r.texts("tablesim")) told = told || t.text.rfind("k' from ", 0) == 0;
  EXPECT_TRUE(told);
  EXPECT_EQ(r.beeps("allfixed"), r.beeps("tablesim") + 1);
  EXPECT_EQ(r.beeps("maxiter"), r.beeps("allfixed") + 1);
  EXPECT_EQ(r.beeps("plot"), r.beeps("maxiter") + 1);
  // None of them ran: the value boxes still hold what was typed, no chi-square yet.
  EXPECT_EQ(shown(r, "plot", 0, 1), "2.45");  // as typed
  EXPECT_FALSE(r.shows("plot", "Iteration: 1"));
  EXPECT_TRUE(r.shows("fewpoints", "The fit limits hold 1 points"));
  EXPECT_TRUE(r.shows("fewpoints", "for 3 free parameters"));
  // Between 4 and 9 the short table covers the fit: it runs.
  EXPECT_NEAR(shown_value(r, "ran", 0, 1), 2.42, 0.03);
  EXPECT_EQ(r.beeps("ran"), r.beeps("fewpoints"));
  // The simulation over the whole spectrum needs the table up to 11: refused again.
  EXPECT_TRUE(r.shows("simulation", "Amplitude file 1 (gaas) does not cover"));
}

TEST(fit_screen, GaAsFirstShellFittedBetweenLimitsPickedWithTheMouseAndSaved) {
  // gaas_larch.exk as an inverse transform in k^2: k from 0 to 14.9.
  const std::string dir = start_with("fitgaas", "gaas", slurp(gaas / "gaas_larch.exk"));
  const ornik_run r = run_in(
      dir, to_fit(dir, "gaas") +
               // the upper limit picked first: the two are put in order
               "key F3\n" + pick(10.0f, 0, 14.9f) + pick(4.0f, 0, 14.9f) +
               values("4", "2.45", "0.005", "100", "0") + flags("00011") +
               "key F9\nscreen e0zero\nsnap fit_run\n"
               "key F7\nkey Enter\nline fit0\n" +
               values("4", "2.45", "0.005", "100", "3.6") +
               "key F6\nline 99\nline 5\nkey F9\nscreen e0shift\n" +
               flags("00010") + "key F9\nscreen e0free\n" +
               values("0", "2.45", "0.005", "100", "3.6") + flags("10111") +
               "key F9\nscreen singular\n"
               "key F7\nkey Enter\nline fitb\n"
               "key F10\nline 16\nscreen reentered\n" + leave_fit);
  ASSERT_EQ(r.status, 0) << r.err;

  EXPECT_NEAR(shown_value(r, "e0zero", 0, 1), 2.424, 0.01);
  EXPECT_NEAR(shown_value(r, "e0shift", 0, 1), 2.447, 0.01);
  EXPECT_EQ(shown(r, "e0shift", 0, 4), "3.60");
  EXPECT_EQ(shown(r, "e0shift", 0, 3), "100.000");
  // Plot 5: the last drawing is the final call's, after stalling well before 99.
  const std::vector<std::string> captions = r.texts("e0shift", 15);
  int last = -1;
  for (const std::string& c : captions)
    if (c.rfind("Iteration: ", 0) == 0) last = std::atoi(c.c_str() + 11);
  EXPECT_GT(last, 25);
  EXPECT_LT(last, 99);

  // E0 free: fitted with the rest, without a beep, the distance barely moved.
  EXPECT_EQ(r.beeps("e0free"), r.beeps("e0shift"));
  EXPECT_NE(shown(r, "e0free", 0, 4), "3.60");
  EXPECT_NEAR(shown_value(r, "e0free", 0, 4), 3.6, 3.0);
  EXPECT_NEAR(shown_value(r, "e0free", 0, 1), 2.447, 0.01);

  // No neighbours and only the distance free: the model cannot move, a singular system.
  // Three beeps, the boxes keep their values, the plot's caption says that F7 saves the
  // last fit.
  EXPECT_EQ(r.beeps("singular"), r.beeps("e0free") + 3);
  EXPECT_EQ(shown(r, "singular", 0, 1), "2.45");  // as typed
  EXPECT_TRUE(r.shows("singular", 15, "Singular: F7 saves last fit"));

  // Re-entered after the singular run: the values the boxes held (the failed run's steps
  // are not kept), the flags it read, the plot step of the runs.
  EXPECT_EQ(shown(r, "reentered", 0, 1), "2.4500");
  EXPECT_EQ(shown_flags(r, "reentered", 0), "10111");
  EXPECT_EQ(at(r, "reentered", 528, 320), "5");
  EXPECT_FALSE(r.shows("reentered", "Singular: F7 saves last fit"));

  // The first save: the model on the 0.03 grid between the limits, with its shell block.
  const std::string fit0 = slurp(r.dir / "fit0.fit");
  std::istringstream in(fit0);
  float k = 0, y = 0, first = -1, lastk = 0;
  int n = 0;
  while (in >> k >> y) {
    if (first < 0) first = k;
    lastk = k;
    n++;
  }
  EXPECT_NEAR(first, 3.99, 0.011);
  EXPECT_NEAR(lastk, 9.99, 0.04);
  EXPECT_GT(n, 190);
  const std::string inf0 = slurp(r.dir / "fit0.inf");
  EXPECT_NEAR(shell_value(inf0, "Distance      :"), shown_value(r, "e0zero", 0, 1), 1e-4);
  EXPECT_NE(inf0.find("Phase         :\r\n1:gaas\r\nAmplitude     :\r\n1:gaas\r\n"),
            std::string::npos);
  // After the singular run F7 saved the last successful fit, E0 fitted.
  const std::string infb = slurp(r.dir / "fitb.inf");
  EXPECT_NEAR(shell_value(infb, "Distance      :"), shown_value(r, "e0free", 0, 1), 1e-4);
  EXPECT_NEAR(shell_value(infb, "E0 shift      :"), shown_value(r, "e0free", 0, 4), 0.006);
  // The blocks went with the saved curves, not into the history of the spectrum fitted.
  EXPECT_EQ(slurp(r.dir / "temp" / "calcul.inf").find("SHELL"), std::string::npos);
}

// tavro's results table: N and d of shell 1.
bool tavro_shell(const std::string& out, float& n, float& d) {
  const std::size_t p = out.find("\nShell 1:\n");
  return p != std::string::npos && std::sscanf(out.c_str() + p + 10, "%f %f", &n, &d) == 2;
}

TEST(fit_screen, AgreesWithTavroOnTheSameSpectrumAndRange) {
  const std::string dir = start_with("fittavro", "g311", exk_lines(3, 11));
  const ornik_run r = run_in(
      dir, to_fit(dir, "g311") + values("4", "2.45", "0.005", "100", "0") + flags("00011") +
               "key F9\nscreen zero\nkey F7\nkey Enter\nline zero\n" +
               values("4", "2.45", "0.005", "100", "3.6") +
               "key F9\nscreen shift\nkey F7\nkey Enter\nline shift\n" + leave_fit);
  ASSERT_EQ(r.status, 0) << r.err;
  for (const auto& [screen, e0] : {std::pair<std::string, std::string>{"zero", "0"},
                                   {"shift", "3.6"}}) {
    SCOPED_TRACE(screen);
    std::ofstream(r.dir / "p.inp") << "directory " << r.dir.string() << "/\nin_file g311.ti2\n"
                                   << "phase1 gaas.pha\namplitude1 gaas.amp\nout_file tv.fit\n"
                                   << "shells 1\nl123 100\nfl123 1\nfe1 1\ne1 " << e0 << "\n";
    const std::string cmd = "cd '" + r.dir.string() + "' && " TAVRO_BIN " p.inp < /dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[4096];
    for (std::size_t got; (got = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, got);
    ASSERT_EQ(pclose(p), 0) << out;
    float n = 0, d = 0;
    ASSERT_TRUE(tavro_shell(out, n, d)) << out;
    // The values of the fit saved with F7 (six decimals).
    const std::string inf = slurp(r.dir / (screen + ".inf"));
    EXPECT_NEAR(shell_value(inf, "Distance      :"), d, 0.002);
    EXPECT_NEAR(shell_value(inf, "N of neighbors:"), n, 0.02 * n);
    EXPECT_NEAR(shown_value(r, screen, 0, 1), d, 0.002);
  }
}

}  // namespace
