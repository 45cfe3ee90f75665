// ornik run in script mode through the spline background as a user works it: choice 17 of
// the treatment menu on the measured GaAs absorption referred to its edge, the parameters
// and their refusals, the two lower plots, acceptance, the block, the file saved, and the
// way back to the absorption the screen started from.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/ornik_run.h"

using namespace ornik_test;

namespace {

// gaas.dat read as mode 5 reads it, ln(I0 / I), with its energies referred to the edge at
// 11868.18 eV, in the data format; and the history of the edge screen.
std::string gaas_au_seuil() {
  std::ifstream in(std::string(FIXTURE_DIR) + "/gaas/gaas.dat");
  std::string s;
  double e, i0, i;
  char buf[64];
  while (in >> e >> i0 >> i) {
    std::snprintf(buf, sizeof buf, "%f  %f  \r\n", e - 11868.18, std::log(i0 / i));
    s += buf;
  }
  return s;
}
const std::string bord = "\r\nEDGE POSITION\r\nPosition\r\n11868.18\r\n";

// Title, system menu, explorer on the ".abs" files, the first one read; then the treatment
// menu. And from the treatment menu to the end.
const std::string lire = "key Enter\nline 1\nline 2\nkey Tab\nkey Enter\nkey Enter\nline abs\n"
                         "key Enter\nline 0\nline 3\n";
const std::string quitter = "line 0\nline 0\nline y\n";

// The eight fields of the box typed in turn (Rbkg, k weight, Kmin, Kmax, pre-edge start and
// end, normalisation start and end); an empty value keeps the field.
std::string champs(const std::vector<std::string>& v) {
  std::string s = "key F8\n";
  for (const std::string& x : v) s += x.empty() ? "key Enter\n" : "line " + x + "\n";
  return s;
}

TEST(ornik_spline, ParametersExecuteBothPlotsAcceptSaveAndTheWayBack) {
  const std::string script =
      lire + "line 17\nscreen opened\n" +
      // Rbkg 5 is refused at execution with a message; a k weight of 7 is shown back as 3.
      champs({"5", "7", "", "", "", "", "", ""}) + "screen weight\nkey F9\nscreen rbkg\nkey Enter\n" +
      champs({"1", "2", "", "", "", "", "", ""}) +
      "key F3\nscreen nocursor\nkey Enter\n"
      "key F4\nscreen early\n"
      "key F9\nscreen executed\nkey S-F7\nscreen fft\nkey S-F7\nscreen chik\n"
      "key S-F9\nscreen help\nkey Esc\n"
      "key F4\nscreen accepted\nkey F9\nkey F8\nkey S-F7\nscreen locked\n"
      "key F7\nkey Enter\nline sp\nkey F10\n"
      // calcul is an ".eex" now: choice 17 offers the absorption it started from.
      "line 17\nscreen question\nline 1\nscreen restored\nkey F10\n" + quitter;
  const ornik_run r =
      run_ornik("spl", script, {{"gaas.abs", gaas_au_seuil()}, {"gaas.inf", bord}}, true);
  ASSERT_EQ(r.status, 0) << r.err;

  EXPECT_TRUE(r.shows("opened", "EXAFS Spline"));
  EXPECT_TRUE(r.shows("opened", 10, "Parameters"));
  EXPECT_TRUE(r.shows("opened", 10, "Normalization"));
  for (const char* champ : {"1.00", "2", "0.00", "14.91", "-150.00", "-30.00", "150.00", "847.07"})
    EXPECT_TRUE(r.shows("opened", champ)) << champ;
  EXPECT_EQ(r.beeps("weight"), r.beeps("opened") + 1);
  EXPECT_TRUE(r.shows("weight", "3"));
  EXPECT_TRUE(r.shows("rbkg", "Rbkg must lie"));
  EXPECT_TRUE(r.shows("nocursor", "Invalid Option"));
  EXPECT_EQ(r.beeps("early"), r.beeps("nocursor") + 1);
  EXPECT_TRUE(r.shows("executed", "mu0.abs"));
  EXPECT_TRUE(r.shows("executed", "pre_edge.abs"));
  EXPECT_TRUE(r.shows("executed", "norm.abs"));
  EXPECT_TRUE(r.shows("executed", "chi_k2.exk"));
  EXPECT_TRUE(r.shows("executed", "EXAFS Signal * k2"));
  EXPECT_TRUE(r.shows("fft", "fft_k2.tf2"));
  EXPECT_TRUE(r.shows("fft", "Rbkg.tf2"));
  EXPECT_TRUE(r.shows("fft", "FFT modulus  Rbkg 1.00"));
  EXPECT_TRUE(r.shows("chik", "chi_k2.exk"));
  EXPECT_TRUE(r.shows("help", "SPLINE BACKGROUND"));
  EXPECT_EQ(r.beeps("accepted"), r.beeps("early"));
  EXPECT_TRUE(r.shows("accepted", "gaas.eex"));
  EXPECT_EQ(r.beeps("locked"), r.beeps("accepted") + 3);

  // The block: every parameter, the step, the knots; the state set aside is the absorption.
  const std::string inf = slurp(r.dir / "sp.inf");
  EXPECT_NE(inf.find("SPLINE BACKGROUND\r\nRbkg\r\n1.000000000\r\nK_weight\r\n2.00\r\nKmin\r\n"
                     ".000000000\r\nKmax\r\n14.907308"),
            std::string::npos)
      << inf;
  EXPECT_NE(inf.find("Pre1\r\n-150.000000000\r\nPre2\r\n-30.000000000\r\nNorm1\r\n150.000000000\r\n"
                     "Norm2\r\n847.07"),
            std::string::npos);
  EXPECT_NE(inf.find("Edge_step\r\n.3614"), std::string::npos);
  EXPECT_NE(inf.find("Knots\r\n10.00\r\n"), std::string::npos);
  const std::string avant = slurp(r.dir / "temp" / "pre_lbas.tmp");
  EXPECT_EQ(line_count(avant), line_count(slurp(r.dir / "gaas.abs")));
  EXPECT_EQ(avant.rfind("-218.18", 0), 0u);

  // The signal saved: E from the edge to the last point, chi(k) close to that of another
  // program's spline background with the same Rbkg and weight.
  std::istringstream sp(slurp(r.dir / "sp.eex"));
  std::vector<double> e, chi;
  for (double a, b; sp >> a >> b;) e.push_back(a), chi.push_back(b);
  ASSERT_GT(e.size(), 200u);
  EXPECT_GE(e.front(), 0);
  EXPECT_NEAR(e.back(), 847.07, 0.01);
  std::ifstream larch(std::string(FIXTURE_DIR) + "/gaas/gaas_larch.exk");
  double somme = 0, plus_grand = 0;
  int n = 0;
  for (double k, c; larch >> k >> c;) {
    if (k < 3 || k > 12) continue;
    const double x = (k / 0.5122) * (k / 0.5122);
    size_t i = 1;
    while (i + 1 < e.size() && e[i] < x) ++i;
    const double v = chi[i - 1] + (x - e[i - 1]) / (e[i] - e[i - 1]) * (chi[i] - chi[i - 1]);
    somme += (v - c) * (v - c);
    plus_grand = std::fmax(plus_grand, std::fabs(c));
    ++n;
  }
  EXPECT_LT(std::sqrt(somme / n), 0.05 * plus_grand);

  // The way back: the absorption set aside, with the parameters of the acceptance.
  EXPECT_TRUE(r.shows("question", "and use the file named gaas.abs"));
  EXPECT_TRUE(r.shows("restored", "gaas.abs"));
  EXPECT_TRUE(r.shows("restored", "14.91"));
  const std::string history = slurp(r.dir / "temp" / "calcul.inf");
  EXPECT_NE(history.find("EDGE POSITION"), std::string::npos);
  EXPECT_EQ(history.find("SPLINE BACKGROUND"), std::string::npos);
}

TEST(ornik_spline, WithoutAStateSetAsideAnEexHasNoWayBack) {
  const std::string script = "key Enter\nline 1\nline 2\nkey Tab\nkey Enter\nkey Enter\nline eex\n"
                             "key Enter\nline 0\nline 3\nline 17\nscreen nofile\nkey Enter\n" + quitter;
  const ornik_run r = run_ornik("spl0", script, {{"s.eex", "1.0  0.1  \r\n2.0  0.2  \r\n"}});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.shows("nofile", "No file"));
  EXPECT_TRUE(r.shows("nofile", " for this operation"));
}

}  // namespace
