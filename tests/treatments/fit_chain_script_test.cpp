// The measured GaAs signal carried through ornik's menus from its reading to the fit of its
// first shell: Fourier transform, inverse transform of the first shell, the phase and
// amplitude computed by FEFF read as special files, the fit between limits picked with the
// mouse, the fitted values read on the screen and in the information file of the saved fit.
#include <sstream>
#include <string>

#include "tests/support/fit_screen.h"
#include "tests/support/ornik_run.h"

using namespace ornik_test;

namespace {

const fs::path gaas = fs::path(FIXTURE_DIR) / "gaas";

// The value box filled for the first shell of GaAs (N 4, d 2.45, sigma^2 0.005, lambda 100)
// with the edge shift e0.
std::string gaas_shell(const std::string& e0) { return values("4", "2.45", "0.005", "100", e0); }

TEST(fit_chain, GaAsFirstShellFromTheMeasuredSignalThroughTransformInverseTransformAndFit) {
  // Names the reading dialog's eight cells hold.
  const std::string dir = run_dir("fitchain");
  fs::copy_file(gaas / "gaas_larch.exk", dir + "g.exk");
  fs::copy_file(gaas / "gaas_feff.pha", dir + "gaas.pha");
  fs::copy_file(gaas / "gaas_feff.amp", dir + "gaas.amp");
  // The inverse transform covers the transform's window, k from 3 to 10.98 on the 0.03 grid:
  // the fit plot shows that range whole.
  const float k0 = 3.0f, k1 = 10.98f;
  const std::string script =
      "key Space\nline 2\n" + read_treatment(dir, 4, "g") + "key Esc\nline 3\n" +
      // 13: k^2, Hanning 3 4 10 11, run and accepted
      "line 13\nkey F8\nline 2\nline 3\nline 4\nline 10\nline 11\nkey F9\nkey F4\nkey F10\n"
      // 14: the first shell between 1.2, 1.6, 2.7 and 3.0, run and accepted
      "line 14\nkey F8\nline 1.2\nline 1.6\nline 2.7\nline 3.0\nkey F9\nscreen ifft\n"
      "key F4\nkey F10\n"
      // back to the file menu for the phase and the amplitude, then the fit
      "line 0\nline 2\n" + read_phase_amplitude(dir, "gaas", "gaas") +
      "key Esc\nline 3\nline 16\nscreen entry\n"
      "key F3\n" + pick(4.0f, k0, k1) + pick(10.0f, k0, k1) +
      gaas_shell("0") + flags("00011") + "key F9\nscreen e0zero\nkey F7\nkey Enter\nline fz\n" +
      gaas_shell("3.6") + "key F9\nscreen e0shift\nkey F7\nkey Enter\nline fs\n" +
      leave_fit;
  const ornik_run r = run_in(dir, script);
  ASSERT_EQ(r.status, 0) << r.err;

  // The fit took the inverse transform of the signal read, with the files read.
  EXPECT_TRUE(r.shows("ifft", 12, "g.ti2"));
  EXPECT_TRUE(r.shows("entry", "g.ti2"));
  EXPECT_TRUE(r.shows("entry", "1:gaas"));
  EXPECT_NE(slurp(r.dir / "temp" / "calcul.inf")
                .find("INVERSE TF\r\nSTART_1:\r\n1.20\r\nSTART_2:\r\n1.60\r\nEND_1:\r\n2.70\r\n"
                      "END_2:\r\n3.00\r\n"),
            std::string::npos);
  // The one beep is the inverse transform's entry (no peak at the ends of the R range);
  // nothing after it was refused or corrected.
  EXPECT_EQ(r.beeps("ifft"), 1);
  EXPECT_EQ(r.beeps("e0shift"), r.beeps("ifft"));

  // The model saved lies between the limits picked, on the 0.03 grid.
  const std::string fit = slurp(r.dir / "fz.fit");
  std::istringstream in(fit);
  float k = 0, y = 0, first = -1, last = 0;
  while (in >> k >> y) {
    if (first < 0) first = k;
    last = k;
  }
  EXPECT_NEAR(first, 4.0f, 0.02f);
  EXPECT_NEAR(last, 10.0f, 0.05f);

  const std::string inf0 = slurp(r.dir / "fz.inf"), inf36 = slurp(r.dir / "fs.inf");
  // E0 fixed at 0: d 2.424 and N 3.7.
  EXPECT_NEAR(shown_value(r, "e0zero", 0, 1), 2.424f, 0.01f);
  EXPECT_NEAR(shell_value(inf0, "Distance      :"), 2.424f, 0.01f);
  EXPECT_NEAR(shell_value(inf0, "N of neighbors:"), 3.7f, 0.3f);
  EXPECT_NEAR(shown_value(r, "e0zero", 0, 0), shell_value(inf0, "N of neighbors:"), 0.051f);
  EXPECT_NEAR(shell_value(inf0, "E0 shift      :"), 0.0f, 1e-6f);
  // E0 fixed at 3.6 eV: d 2.447.
  EXPECT_EQ(shown(r, "e0shift", 0, 4), "3.60");
  EXPECT_NEAR(shown_value(r, "e0shift", 0, 1), 2.447f, 0.01f);
  EXPECT_NEAR(shell_value(inf36, "Distance      :"), 2.447f, 0.01f);
  EXPECT_NEAR(shell_value(inf36, "E0 shift      :"), 3.6f, 1e-5f);
  // lambda stayed fixed at 100 in both.
  EXPECT_NEAR(shell_value(inf0, "Mean free path:"), 100.0f, 1e-4f);
  EXPECT_NEAR(shell_value(inf36, "Mean free path:"), 100.0f, 1e-4f);
}

}  // namespace
