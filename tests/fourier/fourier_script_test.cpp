// ornik run in script mode through the menus: an EXAFS signal transformed, one shell brought
// back with its phase and amplitude, and the filter on the transform set aside; checked on
// the screen listings and the files left behind.
#include "tests/support/ornik_run.h"

#include <string>
#include <vector>

using namespace ornik_test;

namespace {

// The GaAs signal under a name the reading dialog's eight cells hold.
const std::string gaas_exk = slurp(fs::path(FIXTURE_DIR) / "gaas" / "gaas_larch.exk");

// The first ".exk" read with the explorer, then the treatment menu.
const std::string read_exk_then_treat = open_explorer_on_exk + "key Enter\nline 0\nline 3\n";
// One save dialog: the path proposed, the name typed.
std::string save_as(const std::string& name) { return "key Enter\nline " + name + "\n"; }

TEST(ornik_fourier, TransformInverseTransformExtractionAndFilterThroughTheMenus) {
  const std::string script =
      read_exk_then_treat +
      // 13: FFT, k^2 Hanning 3 4 10 11, accepted and saved
      "line 13\n"
      "key F8\nline 2\nline 3\nline 4\nline 10\nline 11\n"
      "key F9\nscreen fft_result\nkey F4\nkey F7\n" + save_as("gtf") + "key F10\n" +
      // 14: the first shell, its phase and amplitude, its inverse transform kept
      "line 14\nscreen ifft_entry\n"
      "key F8\nline 1.3\nline 1.6\nline 2.7\nline 3.0\nkey S-F5\nscreen filter\n"
      "key S-F4\nline 4\nline 2.448\n" + save_as("gaamp") + save_as("gapha") +
      "key F9\nscreen ifft_result\nkey F4\nkey F7\n" + save_as("gti") + "key F10\n" +
      // 16: the fit lists the phase and amplitude just extracted
      "line 16\nscreen fit\nkey F10\n" +
      // 15: a .ti2 is past the filter; the transform set aside comes back
      "line 15\nscreen replace\nline 1\n"
      "key F8\nline 0\nline 1\nkey F9\nkey F4\nkey F7\n" + save_as("gfil") + "key F10\n" +
      "line 0\nline 0\nline y\n";
  const ornik_run r = run_ornik("fourier", script, {{"g.exk", gaas_exk}});
  ASSERT_EQ(r.status, 0) << r.err;

  EXPECT_TRUE(r.shows("fft_result", 15, "FFT"));
  EXPECT_TRUE(r.shows("fft_result", "g.tf2"));
  EXPECT_EQ(r.beeps("fft_result"), 0);
  EXPECT_TRUE(r.shows("filter", "Inverse FFT"));
  // The first visit: Start 1 and End 1 at the ends of the R range, while the second pair
  // keeps the zeros remembered for it (one remembered state for the four limits).
  std::vector<std::string> limits;
  for (const auto& t : r.texts("ifft_entry"))
    if (t.x >= 8 * 59 && t.text.find('.') != std::string::npos) limits.push_back(t.text);
  EXPECT_EQ(limits, (std::vector<std::string>{"0.00", "0.00", "10.43", "0.00"})) << r.screens.at("ifft_entry");
  // Saved as gtf, the transform carries that name on.
  EXPECT_TRUE(r.shows("ifft_result", "gtf.ti2"));
  // One beep only, at the entry: the first visit puts the limits at the ends of the R range,
  // where no peak rises.
  EXPECT_EQ(r.beeps("filter"), 1);
  EXPECT_EQ(r.beeps("ifft_result"), 1);
  EXPECT_TRUE(r.shows("replace", "Attention !"));
  EXPECT_TRUE(r.shows("fit", "1:gapha"));
  EXPECT_TRUE(r.shows("fit", "1:gaamp"));

  // The transform: 205 rows of R, |F|, Re F, Im F, and its history.
  const std::string tf = slurp(r.dir / "gtf.tf2");
  EXPECT_EQ(line_count(tf), 205);
  const std::string tf_inf = slurp(r.dir / "gtf.inf");
  EXPECT_NE(tf_inf.find("FOURIER T.\r\nOrder\r\n2.00\r\nWindow\r\nHanning\r\nLIMIT 1\r\n3.00\r\n"
                        "LIMIT 2\r\n4.00\r\nLIMIT 3\r\n10.00\r\nLIMIT 4\r\n11.00\r\nTAU\r\n1.00\r\n"),
            std::string::npos)
      << tf_inf;
  // Phase and amplitude: 700 rows each, no history beside them.
  EXPECT_EQ(line_count(slurp(r.dir / "gaamp.amp")), 700);
  EXPECT_EQ(line_count(slurp(r.dir / "gapha.pha")), 700);
  EXPECT_FALSE(fs::exists(r.dir / "gaamp.inf"));
  // The inverse transform: k from 3.00 to 10.98, and the limits in its history.
  const std::string ti = slurp(r.dir / "gti.ti2");
  EXPECT_EQ(line_count(ti), 267);
  EXPECT_EQ(ti.rfind("3.000000  ", 0), 0u) << ti.substr(0, 40);
  const std::string ti_inf = slurp(r.dir / "gti.inf");
  EXPECT_NE(ti_inf.find("INVERSE TF\r\nSTART_1:\r\n1.30\r\nSTART_2:\r\n1.60\r\nEND_1:\r\n2.70\r\n"
                        "END_2:\r\n3.00\r\n"),
            std::string::npos)
      << ti_inf;
  // The filtered signal: an .exk over the same k range, with its block.
  EXPECT_EQ(line_count(slurp(r.dir / "gfil.exk")), 267);
  const std::string fil_inf = slurp(r.dir / "gfil.inf");
  EXPECT_NE(fil_inf.find("FFT FILTER\r\nSTART:\r\n.00\r\nEND:\r\n1.00\r\n"), std::string::npos)
      << fil_inf;
  EXPECT_EQ(fil_inf.find("INVERSE TF"), std::string::npos) << fil_inf;
}

}  // namespace
