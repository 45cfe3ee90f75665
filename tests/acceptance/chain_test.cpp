// The whole chain on the measured GaAs spectrum (As K edge), as a user works it. ornik reads
// the raw spectrum, refers it to its edge, extracts chi with the pre-edge and after-edge
// backgrounds, transforms it, takes the phase and the amplitude of the first shell out of the
// transform and keeps the inverse transform of that shell as a ".ti2". tavro fits that file
// with FEFF's phase and amplitude, the unfiltered chi in R space with them, then the ".ti2"
// with the phase and amplitude ornik extracted; last, ornik's fit
// screen fits it with E0 fixed where tavro found it. The distance of the first shell known
// from the crystal structure is 2.448 A, its number of neighbours 4.
#include <cstdio>
#include <string>
#include <vector>

#include "tests/fitter/json_lecture.h"
#include "tests/fitter/lancer.h"
#include "tests/support/fit_screen.h"
#include "tests/support/ornik_run.h"

using namespace ornik_test;

namespace {

const fs::path gaas = fs::path(FIXTURE_DIR) / "gaas";
constexpr double r_crystal = 2.448;

// One save dialog: the path proposed, the name typed.
std::string save_as(const std::string& name) { return "key Enter\nline " + name + "\n"; }

// From the title to the inverse transform of the first shell saved as gaas.ti2.
const std::string chain_script =
    // File menu, experimental file gaas.dat read in mode 5 (ln(I0 / I)); treatment menu
    "key Space\nline 2\nline 1\nline 5\nline ./\nline gaas\nkey Esc\nline 3\n"
    // 9: the edge at the derivative maximum
    "line 9\nkey F8\nline 11868.18\nkey F9\nscreen edge\nkey F10\n"
    // 11: pre-edge -150 .. -30 eV degree 1, after-edge 30 .. 800 eV degree 3; chi kept
    "line 11\nkey F8\nline 1\nline -150\nline -30\nline 3\nline 30\nline 800\n"
    "key F9\nkey F4\nscreen chi\nkey F7\n" + save_as("gaas_chi") + "key F10\n" +
    // 13: k^2, Hanning 3 4 10 11; the transform kept
    "line 13\nkey F8\nline 2\nline 3\nline 4\nline 10\nline 11\nkey F9\nkey F4\nscreen fft\n"
    "key F10\n"
    // 14: the first shell between 1.55, 1.65, 2.6 and 2.75; its amplitude and phase for
    // N = 4 and R = 2.448 taken from the transform, then its inverse transform kept and saved
    "line 14\nkey F8\nline 1.55\nline 1.65\nline 2.6\nline 2.75\nkey S-F5\nscreen filter\n"
    "key S-F4\nline 4\nline 2.448\n" + save_as("gaas_x") + save_as("gaas_x") +
    "screen extracted\nkey F9\nkey F4\nkey F7\n" + save_as("gaas") + "screen ifft\nkey F10\n" +
    "line 0\nline 0\nline y\n";

// A tavro fit of gaas.ti2 (shell 1: N 4, R 2.5, sigma^2 0.001, E0 0 to start; N, R, sigma^2
// and E0 free, lambda fixed) and its JSON summary.
struct tavro_fit {
  execution run;
  json_value json;
  double n = 0, r = 0, s2 = 0, e0 = 0;
};
// more: further keys (in_file again for another input).
tavro_fit fit_with_tavro(const fs::path& dir, const std::string& tables, const std::string& lambda,
                         int pi1, const std::string& more = "") {
  const std::string name = tables + "_pi" + std::to_string(pi1) + (more.empty() ? "" : "_r");
  ecrire_fichier(dir / (name + ".inp"),
                 "directory ./\nin_file gaas.ti2\nphase1 " + tables + ".pha\namplitude1 " + tables +
                     ".amp\nout_file " + name + ".fit\nshells 1\nl123 " + lambda +
                     "\nfl123 1\nfe1 0\npi1 " + std::to_string(pi1) + "\n" + more);
  tavro_fit f;
  f.run = lancer(TAVRO_BIN, {name + ".inp", "--json", name + ".json"}, dir);
  EXPECT_EQ(f.run.statut, 0) << f.run.sortie << f.run.erreur;
  EXPECT_TRUE(parse_json(lire_fichier(dir / (name + ".json")), f.json)) << name;
  const json_value& s = f.json["results"]["shells"][0];
  f.n = s["N"].num, f.r = s["R"].num, f.s2 = s["sigma2"].num, f.e0 = s["E0"].num;
  std::printf("tavro %-10s lambda %-7s pi1 %d: N %.4f  R %.5f  s2 %.6f  E0 %.3f  k %.2f..%.2f"
              "  %d points  R-factor %.6f\n",
              tables.c_str(), lambda.c_str(), pi1, f.n, f.r, f.s2, f.e0,
              f.json["results"]["k_first"].num, f.json["results"]["k_last"].num,
              static_cast<int>(f.json["results"]["points"].num), f.json["results"]["r_factor"].num);
  return f;
}

TEST(acceptance, GaAsFromTheRawSpectrumToTheFittedDistance) {
  const std::string start = run_dir("chain");
  for (const char* f : {"gaas.dat", "gaas_feff.pha", "gaas_feff.amp"})
    fs::copy_file(gaas / f, start + f);

  // ornik: from the raw spectrum to the inverse transform of the first shell.
  const ornik_run chain = run_in(start, chain_script);
  ASSERT_EQ(chain.status, 0) << chain.err;
  EXPECT_EQ(chain.beeps("edge"), 0);
  EXPECT_TRUE(chain.shows("chi", "gaas.eex"));
  EXPECT_TRUE(chain.shows("fft", "gaas_chi.tf2"));
  // The one beep is the inverse transform's entry (its first limits at the ends of the R
  // range, where no peak rises); the limits typed, the extraction and the save passed.
  EXPECT_EQ(chain.beeps("ifft"), 1);
  EXPECT_TRUE(chain.shows("ifft", "gaas.ti2"));  // saved under its new name
  // Its history tells the whole way, in order (float values cut to two decimals).
  const std::string inf = slurp(chain.dir / "gaas.inf");
  std::size_t at = 0;
  for (const char* block :
       {"EDGE POSITION\r\nPosition\r\n11868.1",
        "BACKGROUND 2\r\nPre_edge_order\r\n1.00\r\nStart\r\n-150.00\r\nEnd\r\n-30.00\r\n"
        "After_edge_order\r\n3.00\r\nStart\r\n30.00\r\nEnd\r\n800.00\r\n",
        "FOURIER T.\r\nOrder\r\n2.00\r\nWindow\r\nHanning\r\nLIMIT 1\r\n3.00\r\nLIMIT 2\r\n4.00\r\n"
        "LIMIT 3\r\n10.00\r\nLIMIT 4\r\n11.00\r\n",
        "INVERSE TF\r\nSTART_1:\r\n1.55\r\nSTART_2:\r\n1.65\r\nEND_1:\r\n2.60\r\nEND_2:\r\n2.75\r\n"}) {
    const std::size_t p = inf.find(block, at);
    ASSERT_NE(p, std::string::npos) << block << "\n--- in ---\n" << inf;
    at = p;
  }
  // The first shell over the transform's window, on the 0.03 grid; phase and amplitude of
  // 700 rows.
  const std::string ti2 = slurp(chain.dir / "gaas.ti2");
  EXPECT_EQ(line_count(ti2), 267);
  EXPECT_EQ(ti2.rfind("3.000000  ", 0), 0u) << ti2.substr(0, 40);
  EXPECT_EQ(line_count(slurp(chain.dir / "gaas_x.pha")), 700);
  EXPECT_EQ(line_count(slurp(chain.dir / "gaas_x.amp")), 700);

  // tavro with FEFF's tables, lambda fixed at 100: the distance of the crystal within 0.02.
  const tavro_fit feff = fit_with_tavro(chain.dir, "gaas_feff", "100", 0);
  EXPECT_NEAR(feff.r, r_crystal, 0.02);
  // The same tables in R space on the unfiltered chi (gaas_chi.eex; k^2, Hanning 3 4 10 11,
  // R 1.5 to 2.8 A): the crystal's distance within 0.005, and within its stated +/- times 2.
  const tavro_fit r_space = fit_with_tavro(chain.dir, "gaas_feff", "100", 0,
                                           "in_file gaas_chi.eex\nspace r\nrmin 1.5\nrmax 2.8\nkweight 2\n"
                                           "wk1 3\nwk2 4\nwk3 10\nwk4 11\n");
  EXPECT_NEAR(r_space.r, r_crystal, 0.005);
  EXPECT_NEAR(r_space.r, r_crystal, 2 * r_space.json["results"]["uncertainties"][0]["R"].num);

  // tavro with ornik's tables: the extracted amplitude holds the mean-free-path loss, so
  // lambda is fixed far away. The extracted phase is known up to a multiple of pi: a fit
  // gives a negative N where it is pi away, and "pi1" then sets it right. Both are fitted;
  // the one with N positive is the answer, the other its mirror.
  const tavro_fit x0 = fit_with_tavro(chain.dir, "gaas_x", "1000000", 0);
  const tavro_fit x1 = fit_with_tavro(chain.dir, "gaas_x", "1000000", 1);
  ASSERT_NE(x0.n > 0, x1.n > 0) << x0.n << " " << x1.n;
  const tavro_fit& own = x0.n > 0 ? x0 : x1;
  const tavro_fit& mirror = x0.n > 0 ? x1 : x0;
  std::printf("the extracted phase is %s\n", x0.n > 0 ? "not pi away: pi1 0" : "pi away: pi1 1");
  EXPECT_NEAR(own.r, r_crystal, 0.005);
  EXPECT_NEAR(own.n, 4, 0.15);
  EXPECT_NEAR(mirror.n, -own.n, 0.02);
  EXPECT_NEAR(mirror.r, own.r, 0.001);

  // ornik's fit screen on the same file between the limits it starts with, the ends of the
  // k range tavro fitted (the screen stops three points before its upper limit, at 10.89),
  // with E0 fixed at tavro's value: FEFF's tables (slots 1) with lambda 100, then ornik's
  // (slots 2) with lambda far away and pi added to the phase when tavro needed "pi1"; each
  // finds tavro's distance within 0.005.
  char e0_feff[16], e0_own[16];
  std::snprintf(e0_feff, sizeof e0_feff, "%.4f", feff.e0);
  std::snprintf(e0_own, sizeof e0_own, "%.4f", own.e0);
  const ornik_run fit = run_in(
      start, "key Space\nline 2\n" + read_treatment("./", 9, "gaas") +
                 read_phase_amplitude("./", "gaas_feff", "gaas_feff") +
                 read_phase_amplitude("./", "gaas_x", "gaas_x") +
                 "key Esc\nline 3\nline 16\nscreen entry\n" +
                 values("4", "2.45", "0.005", "100", e0_feff) + flags("00011") +
                 "key F9\nscreen fitted\nkey F7\n" + save_as("fit_feff") +
                 values("4", "2.45", "0.001", "1000000", e0_own, 2, 2) +
                 (x0.n > 0 ? "" : "key S-F1\n") +
                 "key F9\nscreen fitted_own\nkey F7\n" + save_as("fit_own") +
                 // FEFF's tables again, E0 free from 0
                 values("4", "2.45", "0.005", "100", "0", 1, 1) + flags("00010") + "key F9\nscreen fitted_free\nkey F7\n" + save_as("fit_free") +
                 leave_fit);
  ASSERT_EQ(fit.status, 0) << fit.err;
  EXPECT_TRUE(fit.shows("entry", "gaas.ti2"));
  EXPECT_TRUE(fit.shows("entry", "1:gaas_feff"));
  EXPECT_TRUE(fit.shows("entry", "2:gaas_x"));
  EXPECT_EQ(fit.beeps("fitted_own"), 0);
  struct screen_fit {
    const char* name;
    const char* e0;
    const char* lambda;
    const tavro_fit& tavro;
  };
  for (const screen_fit& f : {screen_fit{"feff", e0_feff, "100", feff},
                              screen_fit{"own", e0_own, "1000000", own}}) {
    SCOPED_TRACE(f.name);
    const std::string inf = slurp(fit.dir / ("fit_" + std::string(f.name) + ".inf"));
    const std::string listing = std::string("fitted") + (f.name == std::string("own") ? "_own" : "");
    const float d = shell_value(inf, "Distance      :");
    std::printf("fit screen %-4s lambda %-7s E0 %s fixed: N %.4f  R %.5f  s2 %.6f  (shown d %s)\n",
                f.name, f.lambda, f.e0, shell_value(inf, "N of neighbors:"), d,
                shell_value(inf, "Debye-Waller  :"), shown(fit, listing, 0, 1).c_str());
    EXPECT_NEAR(shell_value(inf, "E0 shift      :"), f.tavro.e0, 1e-4);
    EXPECT_NEAR(shell_value(inf, "Mean free path:"), std::stof(f.lambda), 1e-4);
    EXPECT_NEAR(d, f.tavro.r, 0.005);
    EXPECT_NEAR(shown_value(fit, listing, 0, 1), d, 1e-4);
  }
  // E0 free: the screen fits it as tavro does, within half an eV (the tables are read
  // without interpolation, so chi-square is a staircase in E0, and the screen fits three
  // points fewer), and the distance within 0.003.
  EXPECT_EQ(fit.beeps("fitted_free"), fit.beeps("fitted_own"));
  const std::string free_inf = slurp(fit.dir / "fit_free.inf");
  std::printf("fit screen feff lambda 100 E0 free: N %.4f  R %.5f  s2 %.6f  E0 %.3f\n",
              shell_value(free_inf, "N of neighbors:"), shell_value(free_inf, "Distance      :"),
              shell_value(free_inf, "Debye-Waller  :"), shell_value(free_inf, "E0 shift      :"));
  EXPECT_NEAR(shell_value(free_inf, "E0 shift      :"), feff.e0, 0.5);
  EXPECT_NEAR(shell_value(free_inf, "Distance      :"), feff.r, 0.003);
}

}  // namespace
