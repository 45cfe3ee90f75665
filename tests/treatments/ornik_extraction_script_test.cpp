// ornik run in script mode through the extraction chain as a user works it: the after-edge
// and the pre-edge and after-edge background screens, straightening, the two-section
// baseline and the one-file operations, checked on the screen listings, the beeps, the
// histories and the files left behind.
#include <cmath>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/ornik_run.h"

using namespace ornik_test;

namespace {

// A spectrum file in the data format: (x, f(x)) for x = debut, debut + 1, ... fin.
std::string spectre(int debut, int fin, const std::function<double(double)>& f) {
  std::string s;
  char buf[64];
  for (int x = debut; x <= fin; ++x) {
    std::snprintf(buf, sizeof buf, "%f  %f  \r\n", static_cast<double>(x), f(x));
    s += buf;
  }
  return s;
}

// A history holding the edge screen's block.
const std::string bord = "\r\nEDGE POSITION\r\nPosition\r\n11868.18\r\n";

// Title, system menu, explorer on the files of extension ext, the first one read; then the
// treatment menu.
std::string lire(const std::string& ext) {
  return "key Enter\nline 1\nline 2\nkey Tab\nkey Enter\nkey Enter\nline " + ext +
         "\nkey Enter\nline 0\nline 3\n";
}
// From the treatment menu to the end of the program.
const std::string quitter = "line 0\nline 0\nline y\n";

// The values of a saved data file, column c.
std::vector<double> colonne(const std::string& texte, int c, int dim = 2) {
  std::istringstream in(texte);
  std::vector<double> v;
  double x;
  for (int i = 0; in >> x; ++i)
    if (i % dim == c) v.push_back(x);
  return v;
}

// Energies -50 to 600 eV referred to the edge: a step with a slow background and an
// oscillation above the edge.
const std::string marche = spectre(-50, 600, [](double e) {
  return e < 0 ? 0.1 + 1e-4 * e : 1.0 + 5e-4 * e + 0.1 * std::sin(e / 4.0);
});

TEST(ornik_background, AfterEdgeBackgroundProtocolBlockAndTheWayBackToItsInput) {
  const std::string script =
      lire("abs") +
      "line 10\nscreen opened\n"
      // A degree of 8 and a reversed interval: both refused with a beep.
      "key F8\nline 8\nline 400\nline 20\nscreen refused\n"
      "key F8\nline 3\nline 20\nline 400\n"
      "key F4\nscreen early\n"  // nothing to accept yet
      "key F9\nscreen executed\n"
      "key F9\nscreen again\n"  // a result is shown: nothing
      // The signal kept for comparison: no absorption to compare above (a beep), the
      // signal beside itself below; F6 again hides it.
      "key S-F6\nkey F6\nscreen compared\nkey F6\nscreen uncompared\n"
      "key F5\nkey F9\nsnap b1\n"
      "key F4\nscreen accepted\n"
      "key F9\nkey F3\nkey F8\nscreen locked\n"
      "key F7\nkey Enter\nline b1\n"
      "key F10\n"
      // calcul is an .eex now: the screen offers the absorption it started from.
      "line 10\nscreen question\nline 1\nscreen restored\nkey F10\n" + quitter;
  const ornik_run r = run_ornik("bg1", script, {{"step.abs", marche}, {"step.inf", bord}});
  ASSERT_EQ(r.status, 0) << r.err;

  EXPECT_TRUE(r.shows("opened", 10, "Parameters"));
  EXPECT_TRUE(r.shows("opened", "EXAFS Back 1"));
  EXPECT_TRUE(r.shows("opened", "3"));
  EXPECT_TRUE(r.shows("opened", "-50.00"));
  EXPECT_TRUE(r.shows("opened", "600.00"));
  EXPECT_EQ(r.beeps("refused"), r.beeps("opened") + 2);
  EXPECT_TRUE(r.shows("refused", "6"));
  EXPECT_TRUE(r.shows("refused", "-50.00"));
  EXPECT_TRUE(r.shows("refused", "600.00"));
  EXPECT_EQ(r.beeps("early"), r.beeps("refused") + 1);
  EXPECT_TRUE(r.shows("executed", "step.eex"));
  EXPECT_TRUE(r.shows("executed", "Ligne_b.abs"));
  EXPECT_TRUE(r.shows("executed", "EXAFS Signal"));
  EXPECT_EQ(r.beeps("again"), r.beeps("executed"));
  auto montres = [&](const std::string& ecran, const std::string& texte) {
    int n = 0;
    for (const shown_text& t : r.texts(ecran)) n += t.text == texte;
    return n;
  };
  EXPECT_EQ(r.beeps("compared"), r.beeps("again") + 1);
  EXPECT_EQ(montres("compared", "step.eex"), 2);
  EXPECT_EQ(montres("uncompared", "step.eex"), 1);
  EXPECT_EQ(r.beeps("accepted"), r.beeps("uncompared"));
  // Accepted: one plot with the signal; F9, F3 and F8 only beep.
  EXPECT_FALSE(r.shows("accepted", "EXAFS Back 1"));
  EXPECT_TRUE(r.shows("accepted", "EXAFS Signal"));
  EXPECT_EQ(r.beeps("locked"), r.beeps("accepted") + 3);

  // The signal: 386 points from 14 to 399 eV, with the oscillation on it.
  const std::string saved = slurp(r.dir / "b1.eex");
  const std::vector<double> e = colonne(saved, 0), s = colonne(saved, 1);
  ASSERT_EQ(e.size(), 386u);
  EXPECT_DOUBLE_EQ(e.front(), 14);
  EXPECT_DOUBLE_EQ(e.back(), 399);
  for (std::size_t i = 0; i < e.size(); i += 37) EXPECT_NEAR(s[i], 0.1 * std::sin(e[i] / 4), 0.02);
  const std::string inf = slurp(r.dir / "b1.inf");
  EXPECT_NE(inf.find("EDGE POSITION\r\nPosition\r\n11868.18\r\n\r\nBACKGROUND 1\r\nOrder\r\n3.00\r\n"
                     "Start\r\n20.00\r\nEnd\r\n400.00\r\n"),
            std::string::npos)
      << inf;
  EXPECT_EQ(slurp(r.dir / "temp" / "pre_lbas.tmp"), "" + slurp(r.dir / "step.abs"));

  // The way back: the absorption set aside, its history, the remembered interval and degree.
  EXPECT_TRUE(r.shows("question", "and use the file named step.abs"));
  EXPECT_TRUE(r.shows("restored", "step.abs"));
  EXPECT_TRUE(r.shows("restored", "20.00"));
  EXPECT_TRUE(r.shows("restored", "400.00"));
  EXPECT_TRUE(r.shows("restored", "3"));
  const std::string history = slurp(r.dir / "temp" / "calcul.inf");
  EXPECT_NE(history.find("EDGE POSITION"), std::string::npos) << history;
  EXPECT_EQ(history.find("BACKGROUND 1"), std::string::npos) << history;
}

TEST(ornik_background, CursorsPlacedTheWrongWayRoundAreExchangedAtExecution) {
  // The plot frame runs from pixel 64 to 432 over -50 .. 600 eV: the start near 400 eV, the
  // end near 20 eV.
  const std::string script = lire("abs") +
                             "line 10\nkey F3\nclick left 318 100\nkey S-F3\nclick left 103 100\n"
                             "screen placed\nkey F9\nscreen executed\nkey F4\nkey F10\n" + quitter;
  const ornik_run r = run_ornik("bgx", script, {{"step.abs", marche}, {"step.inf", bord}});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string history = slurp(r.dir / "temp" / "calcul.inf");
  const std::size_t b = history.find("BACKGROUND 1\r\nOrder\r\n3.00\r\nStart\r\n");
  ASSERT_NE(b, std::string::npos) << history;
  std::istringstream items(history.substr(b));
  std::string titre, l1, v1, l2, debut, l3, fin;
  std::getline(items, titre), std::getline(items, l1), std::getline(items, v1);
  std::getline(items, l2), std::getline(items, debut), std::getline(items, l3), std::getline(items, fin);
  EXPECT_NEAR(std::stod(debut), 20, 1.5);
  EXPECT_NEAR(std::stod(fin), 400, 1.5);
  // The fields followed the exchange: Start above End on the screen (fields in colour 0).
  std::vector<double> champs;
  for (const std::string& t : r.texts("executed", 0)) champs.push_back(std::stod(t));
  ASSERT_EQ(champs.size(), 3u);  // order, start, end
  EXPECT_NEAR(champs[1], std::stod(debut), 0.011);
  EXPECT_NEAR(champs[2], std::stod(fin), 0.011);
}

TEST(ornik_background, WithoutAnEdgeTheScreensAskFirst) {
  const std::string script = lire("abs") +
                             "line 10\nscreen asked\nline n\nscreen told\nkey Enter\n"
                             "line 11\nline y\nscreen warned\nkey Enter\nscreen opened\n"
                             "key F10\n" + quitter;
  const ornik_run r = run_ornik("bgq", script, {{"step.abs", marche}});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.shows("asked", "Edge correction not detected"));
  EXPECT_TRUE(r.shows("asked", "Are you sure that you have done it?"));
  EXPECT_TRUE(r.shows("told", "Go to the edge extraction operation"));
  EXPECT_TRUE(r.shows("told", "to continue"));
  EXPECT_FALSE(r.shows("told", "EXAFS Back 1"));
  EXPECT_TRUE(r.shows("warned", "The program risks to hang"));
  EXPECT_TRUE(r.shows("warned", "if the edge was not extracted..."));
  EXPECT_TRUE(r.shows("opened", "EXAFS Back 2"));
  EXPECT_TRUE(r.shows("opened", "Pre-edge"));
  EXPECT_TRUE(r.shows("opened", "After-edge"));
}

TEST(ornik_background, PreAndAfterEdgeBackgroundsNormaliseTheSignalAndRememberBothIntervals) {
  // The same absorption doubled: the normalised signal does not change.
  const std::string doublee = spectre(-200, 600, [](double e) {
    return e < 0 ? 0.0 : 2.0 + 0.2 * std::sin(e / 4.0);
  });
  const std::string script =
      lire("abs") +
      "line 11\nscreen opened\n"
      "key F8\nline 5\nline -100\nline -20\nline 8\nline 20\nline 400\nscreen degrees\n"
      "key F8\nline 1\nkey Enter\nkey Enter\nline 3\nkey Enter\nkey Enter\n"
      "key F9\nsnap b2\nscreen executed\n"
      "key F4\nkey F7\nkey Enter\nline b2\nkey F10\n"
      "line 11\nline 1\nscreen restored\nkey F10\n" + quitter;
  const ornik_run r = run_ornik("bg2", script, {{"step.abs", doublee}, {"step.inf", bord}});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.shows("opened", "1"));
  EXPECT_TRUE(r.shows("opened", "3"));
  EXPECT_EQ(r.beeps("degrees"), r.beeps("opened") + 2);
  EXPECT_TRUE(r.shows("degrees", "6"));
  EXPECT_TRUE(r.shows("executed", "pre_edge.abs"));
  EXPECT_TRUE(r.shows("executed", "aft_edge.abs"));
  EXPECT_EQ(r.beeps("executed"), r.beeps("degrees"));

  const std::string saved = slurp(r.dir / "b2.eex");
  const std::vector<double> e = colonne(saved, 0), chi = colonne(saved, 1);
  ASSERT_EQ(e.size(), 386u);
  for (std::size_t i = 0; i < e.size(); i += 29) EXPECT_NEAR(chi[i], 0.1 * std::sin(e[i] / 4), 0.015);
  const std::string inf = slurp(r.dir / "b2.inf");
  EXPECT_NE(inf.find("BACKGROUND 2\r\nPre_edge_order\r\n1.00\r\nStart\r\n-100.00\r\nEnd\r\n-20.00\r\n"
                     "After_edge_order\r\n3.00\r\nStart\r\n20.00\r\nEnd\r\n400.00\r\n"),
            std::string::npos)
      << inf;
  for (const char* v : {"-100.00", "-20.00", "20.00", "400.00"}) EXPECT_TRUE(r.shows("restored", v)) << v;
  // The pre-edge curve bears the edge state's name but keeps no history of its own.
  EXPECT_FALSE(fs::exists(r.dir / "temp" / "pre_edge.inf"));
}

TEST(ornik_background, F3ChoosesThePreEdgeStartThenItsEndAndACancelEndsTheChoice) {
  // Frame pixels 64 .. 432 over -50 .. 600 eV.
  const std::string script = lire("abs") +
                             "line 11\nkey F3\nclick left 81 100\nclick left 97 100\n"
                             "key S-F3\nclick left 103 100\nclick right 200 100\nscreen chosen\n"
                             "key F10\n" + quitter;
  const ornik_run r = run_ornik("bgm", script, {{"step.abs", marche}, {"step.inf", bord}});
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<double> champs;
  for (const std::string& t : r.texts("chosen", 0)) champs.push_back(std::stod(t));
  ASSERT_EQ(champs.size(), 6u);  // order, start, end of each interval
  EXPECT_NEAR(champs[1], -20, 1.5);
  EXPECT_NEAR(champs[2], 8, 1.5);
  EXPECT_NEAR(champs[4], 19, 1.5);
  EXPECT_DOUBLE_EQ(champs[5], 600);  // the end choice was cancelled
}

// y = 2 + 0.001 (x - 12500) on 11500 .. 12500 eV, with a step at 12000.
const std::string pente = spectre(11500, 12500, [](double x) {
  return 2 + 0.001 * (x - 12500) + (x > 12000 ? 0.3 : 0.0);
});

TEST(ornik_straighten, FitsTheSlopeOnRealEnergiesWritesItsBlockAndComesBackFromPreRdr) {
  const std::string exk = spectre(0, 15, [](double k) { return std::sin(k); });
  const std::string script =
      lire("abs") +
      "line 7\nscreen opened\n"
      "key F8\nline 12000\nline 11500\nkey Esc\nscreen exchanged\n"
      "key S-F2\nline 2\nkey Esc\nscreen flag\n"
      "key F9\nsnap straighten\nscreen executed\n"
      "key F9\nscreen twice\n"
      "key F4\nscreen accepted\n"
      "key F10\n"
      // Another spectrum read, an .exk: straightening offers the absorption set aside.
      "line 0\nline 1\nline 2\nkey Tab\nkey Enter\nkey Enter\nline exk\nkey Enter\nline 0\nline 3\n"
      "line 7\nline 1\nscreen restored\nkey F10\n" + quitter;
  const ornik_run r = run_ornik("rdr", script, {{"line.abs", pente}, {"osc.exk", exk}});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.shows("opened", 15, "Straighten"));
  EXPECT_TRUE(r.shows("opened", "10e10"));
  EXPECT_TRUE(r.shows("opened", "11500.00"));
  EXPECT_TRUE(r.shows("opened", "12500.00"));
  // Start typed above the end: exchanged with a beep; a flag of 2: back to 0 with a beep.
  EXPECT_EQ(r.beeps("exchanged"), r.beeps("opened") + 1);
  EXPECT_TRUE(r.shows("exchanged", "11500.00"));
  EXPECT_TRUE(r.shows("exchanged", "12000.00"));
  EXPECT_EQ(r.beeps("flag"), r.beeps("exchanged") + 1);
  EXPECT_FALSE(r.shows("flag", "2"));
  // a0 = 2, a1 = 0.001 shown as 10, a2 and a3 as 0.
  EXPECT_TRUE(r.shows("executed", "2.00"));
  EXPECT_TRUE(r.shows("executed", "10.00"));
  EXPECT_TRUE(r.shows("executed", "0.00"));
  EXPECT_EQ(r.beeps("twice"), r.beeps("executed") + 1);
  EXPECT_EQ(r.beeps("accepted"), r.beeps("twice"));

  // calcul straightened: the start's level 1.0 up to the step, 1.3 after it. The last
  // STRAIGHTEN block is what the normalisation reads.
  const std::string avant = slurp(r.dir / "temp" / "pre_rdr.tmp");
  EXPECT_EQ(avant, pente);
  const std::string inf = slurp(r.dir / "temp" / "pre_rdr.inf");
  EXPECT_EQ(inf.find("STRAIGHTEN"), std::string::npos);
  EXPECT_TRUE(r.shows("restored", "line.abs"));
  EXPECT_TRUE(r.shows("restored", "11500.00"));
  EXPECT_TRUE(r.shows("restored", "12000.00"));
  EXPECT_TRUE(r.shows("restored", "10.00"));
}

TEST(ornik_background, EnergiesNotReferredToTheEdgeAreRefusedAtExecution) {
  const std::string script = lire("abs") +
                             "line 10\nline y\nkey Enter\nkey F9\nscreen refused\nkey Enter\n"
                             "key F4\nscreen after\nkey F10\n" + quitter;
  const ornik_run r = run_ornik("bgr", script, {{"line.abs", pente}});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.shows("refused", "The signal needs points below 15 eV"));
  EXPECT_TRUE(r.shows("refused", "and an after-edge end above 15 eV"));
  EXPECT_EQ(r.beeps("after"), r.beeps("refused") + 1);  // nothing to accept
  EXPECT_FALSE(fs::exists(r.dir / "temp" / "pre_lbas.tmp"));
}

TEST(ornik_straighten, StraightenedSpectrumAndItsBlock) {
  const std::string script = lire("abs") +
                             "line 7\nkey F8\nline 11500\nline 12000\nkey Esc\nkey F9\nkey F4\n"
                             "key F7\nkey Enter\nline flat\nkey F10\n" + quitter;
  const ornik_run r = run_ornik("rdr2", script, {{"line.abs", pente}});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string saved = slurp(r.dir / "flat.abs");
  const std::vector<double> x = colonne(saved, 0), y = colonne(saved, 1);
  ASSERT_EQ(x.size(), 1001u);
  for (std::size_t i = 0; i < x.size(); i += 50) EXPECT_NEAR(y[i], x[i] > 12000 ? 1.3 : 1.0, 2e-3) << x[i];
  const std::string inf = slurp(r.dir / "flat.inf");
  EXPECT_NE(inf.find("\r\nSTRAIGHTEN\r\nSTART:\r\n11500.00\r\nEND:\r\n12000.00\r\n"), std::string::npos)
      << inf;
}

TEST(ornik_straighten, TheNormalisationDrawsItsGuideAfterAStraightening) {
  // Before any straightening the normalisation has no guide; after two, it draws one (over
  // the interval of the last "STRAIGHTEN" block).
  const std::string script = lire("abs") +
                             "line 8\nscreen before\nkey F10\n"
                             "line 7\nkey F8\nline 11500\nline 11700\nkey Esc\nkey F9\nkey F4\n"
                             "key F8\nline 11500\nline 12000\nkey Esc\nkey F9\nkey F4\nkey F10\n"
                             "line 8\nsnap guide\nscreen guide\nkey F10\n" + quitter;
  const ornik_run r = run_ornik("guide", script, {{"line.abs", pente}});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.shows("before", 15, "Normalisation"));
  EXPECT_FALSE(r.shows("before", 9, "line.abs"));
  EXPECT_TRUE(r.shows("guide", 15, "Normalisation"));
  EXPECT_TRUE(r.shows("guide", 9, "line.abs"));  // the guide cubic, in light blue
  const std::string history = slurp(r.dir / "temp" / "calcul.inf");
  EXPECT_NE(history.find("END:\r\n11700.00\r\n"), std::string::npos) << history;
  EXPECT_NE(history.rfind("END:\r\n12000.00\r\n"), std::string::npos) << history;
}

TEST(ornik_baseline, TwoSectionsFitTheLineUnderABumpAndWriteBothSections) {
  const std::string bosse = spectre(11500, 12500, [](double x) {
    return 1 + 0.002 * x + (x >= 11900 && x <= 12100 ? 0.5 : 0.0);
  });
  const std::string script =
      lire("abs") +
      "line 12\nscreen opened\n"
      "key F8\nline 11500\nline 11800\nline 12200\nline 12200\nkey Esc\n"
      "key F9\nscreen same\n"  // S2 = E2
      "key F8\nkey Enter\nkey Enter\nkey Enter\nline 12500\nkey Esc\n"
      "key F9\nsnap baseline\nscreen executed\n"
      "key F4\nkey F7\nkey Enter\nline dic\nkey F10\n" + quitter;
  const ornik_run r = run_ornik("dic", script, {{"bump.abs", bosse}});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.shows("opened", 15, "Dic baseline"));
  for (const char* l : {"S1:", "E1:", "S2:", "E2:"}) EXPECT_TRUE(r.shows("opened", l)) << l;
  EXPECT_EQ(r.beeps("same"), r.beeps("opened") + 1);
  EXPECT_TRUE(r.shows("executed", "20.00"));  // a1 = 0.002
  EXPECT_EQ(r.beeps("executed"), r.beeps("same"));

  const std::string saved = slurp(r.dir / "dic.abs");
  const std::vector<double> x = colonne(saved, 0), y = colonne(saved, 1);
  ASSERT_EQ(x.size(), 1001u);
  for (std::size_t i = 0; i < x.size(); i += 50)
    EXPECT_NEAR(y[i], x[i] >= 11900 && x[i] <= 12100 ? 0.5 : 0.0, 2e-3) << x[i];
  const std::string inf = slurp(r.dir / "dic.inf");
  EXPECT_NE(inf.find("STREIGHTEN\r\nSTART1:\r\n11500.00\r\nEND1:\r\n11800.00\r\nSTART2:\r\n"
                     "12200.00\r\nEND2:\r\n12500.00\r\n"),
            std::string::npos)
      << inf;
  EXPECT_TRUE(fs::exists(r.dir / "temp" / "pre_rdr.tmp"));
}

TEST(ornik_operations, ShiftTheAbscissaThenIntegrate) {
  const std::string deux = spectre(0, 10, [](double) { return 2.0; });
  const std::string script =
      lire("abs") +
      "line 5\nscreen opened\n"
      "key F3\nscreen f3\n"  // no cursor in the transformation
      "key F8\nline 1\nline -100\nline 1\nline 0\nkey F9\nkey F4\nkey F4\n"
      "key S-F7\nscreen integration\n"
      "key S-F7\nscreen back\nkey S-F7\n"
      "key F8\nline -99.5\nline -90.5\nkey F9\nkey F4\nsnap operations\nscreen integrated\n"
      "key F7\nkey Enter\nline moved\nkey F10\n" + quitter;
  const ornik_run r = run_ornik("op1", script, {{"two.abs", deux}});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.shows("opened", 15, "Operations"));
  EXPECT_TRUE(r.shows("opened", 10, "Lin. Trans."));
  EXPECT_TRUE(r.shows("opened", "F5:Refuse F10:Quit      SF7:Operation"));
  EXPECT_EQ(r.beeps("f3"), r.beeps("opened") + 1);
  // The boxes come with their values: the factors 1, 0, 1, 0 and the cursors' abscissae.
  auto count = [&](const std::string& name, const std::string& text) {
    int n = 0;
    for (const auto& t : r.texts(name)) n += t.text == text;
    return n;
  };
  EXPECT_EQ(count("opened", "1.00"), 2);
  EXPECT_EQ(count("opened", "0.00"), 2);
  EXPECT_TRUE(r.shows("integration", 10, "Integration"));
  EXPECT_EQ(count("integration", "0.00"), 1);
  EXPECT_EQ(count("integration", "10.00"), 1);
  EXPECT_FALSE(r.shows("integration", "Lin. Trans."));
  // Back to the transformation: the factors as they were accepted.
  EXPECT_TRUE(r.shows("back", "-100.00"));
  EXPECT_TRUE(r.shows("integrated", "18.00000"));

  const std::string saved = slurp(r.dir / "moved.abs");
  EXPECT_EQ(colonne(saved, 0).front(), -100);
  const std::string inf = slurp(r.dir / "moved.inf");
  // One OPERATION block only, though F4 was pressed twice.
  EXPECT_EQ(inf.find("OPERATION"), inf.rfind("OPERATION"));
  EXPECT_NE(inf.find("OPERATION\r\nY Multiplied by:\r\n1.00\r\nadded to y:\r\n.00\r\n"
                     "X Multiplied by:\r\n1.00\r\nadded to x:\r\n-100.00\r\n"),
            std::string::npos)
      << inf;
  EXPECT_NE(inf.find("INTEGRATION\r\nSTART:\r\n-99.50\r\nEND:\r\n-90.50\r\nINTEGRAL:\r\n18.0000000\r\n"),
            std::string::npos)
      << inf;
}

}  // namespace

namespace {

TEST(ornik_extraction_chain, GaAsReadReferredToItsEdgeExtractedAndTakenByTheTransform) {
  // Mode 5 (ln(I0 / I)), the edge screen at the derivative maximum 11868.18 eV, then the
  // pre-edge and after-edge backgrounds, which find its "EDGE POSITION" block.
  const std::string script =
      "key Space\nline 2\nline 1\nline 5\nline ./\nline gaas\nkey Esc\nline 3\n"
      "line 9\nkey F8\nline 11868.18\nkey F9\nkey F10\n"
      "line 11\nscreen opened\n"
      "key F8\nline 1\nline -150\nline -30\nline 3\nline 30\nline 800\nkey F9\nkey F4\n"
      "key F7\nkey Enter\nline gaas_chi\nkey F10\n"
      "line 13\nscreen transform\nkey F10\n" + quitter;
  const ornik_run r =
      run_ornik("chain", script, {{"gaas.dat", slurp(fs::path(FIXTURE_DIR) / "gaas" / "gaas.dat")}});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.shows("opened", "EXAFS Back 2"));  // no question: the edge was determined
  const std::string saved = slurp(r.dir / "gaas_chi.eex");
  const std::vector<double> e = colonne(saved, 0), chi = colonne(saved, 1);
  ASSERT_EQ(e.size(), 248u);
  EXPECT_NEAR(e.front(), 14.40, 0.005);
  double plus_grand = 0;
  for (double c : chi) plus_grand = std::max(plus_grand, std::fabs(c));
  EXPECT_GT(plus_grand, 0.02);  // an oscillation of a few hundredths of the edge step
  EXPECT_LT(plus_grand, 0.2);
  const std::string inf = slurp(r.dir / "gaas_chi.inf");
  EXPECT_NE(inf.find("EDGE POSITION\r\nPosition\r\n11868.1"), std::string::npos) << inf;
  EXPECT_LT(inf.find("EDGE POSITION"), inf.find("BACKGROUND 2")) << inf;
  // The transform screen takes the signal: converted to k, on its grid.
  EXPECT_TRUE(r.shows("transform", "FFT"));
  EXPECT_FALSE(r.shows("transform", "No file"));
}

}  // namespace
