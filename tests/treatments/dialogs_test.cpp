// The dialogs the plot screens share: first cursor places, zooms, comparison, saving, View.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "../support/screen_run.h"
#include "core/hostfs.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "ui/bgraf.h"
#include "ui/dialogs.h"
#include "workspace_fixture.h"

namespace {

struct croix_case {
  const char* what;
  int temoin;
  float xi_, xf_;
  float xi, xf, yi, yf;  // expected
};

TEST(calcul_croix, FirstVisitTakesTheEndsLaterVisitsTheRememberedPlacesWithinTheRange) {
  fichier f;
  remplir_colonnes(f, {{1, 2, 3, 4, 5}, {10, 20, 30, 40, 50}}, 3);
  const std::vector<croix_case> cases = {
      {"first visit", 0, 2.5f, 3.5f, 1, 5, 10, 50},
      {"both inside", 1, 2.5f, 3.5f, 2.5f, 3.5f, 30, 40},
      {"on the ends", 1, 1, 5, 1, 5, 10, 50},
      {"within the tolerance beyond the last point", 1, 2, 5.00005f, 2, 5.00005f, 20, 50},
      {"one outside", 1, 2.5f, 5.01f, 1, 5, 10, 50},
      {"both outside", 1, -3, 0, 1, 5, 10, 50},
  };
  for (const croix_case& c : cases) {
    SCOPED_TRACE(c.what);
    int temoin = c.temoin;
    float xi = -99, xf = -99, yi = -99, yf = -99;
    calcul_croix(temoin, c.xi_, c.xf_, xi, xf, f, yi, yf);
    EXPECT_EQ(temoin, 1);
    EXPECT_FLOAT_EQ(xi, c.xi);
    EXPECT_FLOAT_EQ(xf, c.xf);
    EXPECT_FLOAT_EQ(yi, c.yi);
    EXPECT_FLOAT_EQ(yf, c.yf);
  }
}

TEST(calcul_croix, OneCursorScreensPassTheSameVariableTwiceAndGetTheLargestAbscissa) {
  fichier f;
  remplir_colonnes(f, {{100, 150, 200}, {1, 7, 3}}, 3);
  int temoin = 0;
  float x_ = 0, x = 0, y = 0;
  calcul_croix(temoin, x_, x_, x, x, f, y, y);
  EXPECT_FLOAT_EQ(x, 200);
  EXPECT_FLOAT_EQ(y, 3);
  x_ = 150;
  calcul_croix(temoin, x_, x_, x, x, f, y, y);
  EXPECT_FLOAT_EQ(x, 150);
  EXPECT_FLOAT_EQ(y, 7);
}

TEST(notices, AfficheShowsItsLinesWithBlanksForTheMissingOnesAndWaitsForAKey) {
  run_screen("screen treat_affiche\nkey Enter\n",
            [] { affiche("This operation", "must be done"); });
  std::string listing;
  ASSERT_TRUE(read_file("treat_affiche.txt", listing));
  EXPECT_NE(listing.find(" This operation\n"), std::string::npos) << listing;
  EXPECT_NE(listing.find(" must be done\n"), std::string::npos);
  EXPECT_NE(listing.find(" 12 press any key to continue\n"), std::string::npos);
  // After the key the notice is gone.
  for (const platform::text_item& it : platform::text_items())
    EXPECT_NE(it.text, "This operation");
}

// A plot of the 1..5 spectrum as the treatment screens place it: frame 64..432 x 64..288.
class plot_dialogs_test : public workspace_test {
protected:
  void SetUp() override {
    workspace_test::SetUp();
    remplir_colonnes(calcul, {{1, 2, 3, 4, 5}, {10, 20, 30, 40, 50}}, 3);
    calcul.lecnomtot("/data/sample.abs");
  }
  bgraf graf{1, 2};
};

TEST_F(plot_dialogs_test, MouseZoomOrdersTheCornersAndIgnoresAnEmptyRectangle) {
  int r = -1;
  graf.ad_f(calcul, 0, 14);
  // Dragged from lower right to upper left: x 4 -> 2 (px 340 -> 156).
  run_screen("click left 340 232\nmouse 300 150\nclick left 156 120\n", [&] {
    +graf;
    r = zoom(graf);
  });
  EXPECT_EQ(r, 1);
  EXPECT_NEAR(graf.par.xdep, 2, 0.02);
  EXPECT_NEAR(graf.par.xfin, 4, 0.02);
  EXPECT_LT(graf.par.ydep, graf.par.yfin);

  const para before = graf.par;
  run_screen("click left 200 100\nmouse 200 200\nclick left 200 200\n", [&] { r = zoom(graf); });
  EXPECT_EQ(r, 1);
  EXPECT_EQ(graf.par.xdep, before.xdep);
  EXPECT_EQ(graf.par.ydep, before.ydep);

  run_screen("mouse 200 200\nclick right\n", [&] { r = zoom(graf); });
  EXPECT_EQ(r, 0);
  EXPECT_EQ(graf.par.xfin, before.xfin);
}

TEST_F(plot_dialogs_test, ManualZoomTakesTheTypedRangeInEitherOrder) {
  struct zoom_case {
    const char* script;
    double xdep, xfin;
  };
  const std::vector<zoom_case> cases = {
      {"line 4\nline 2\n", 2, 4},          // start above end: exchanged
      {"line 3\nline 3\n", 1, 5},          // equal: nothing changes
      {"line 2\nkey Esc\n", 1, 5},         // abandoned
  };
  for (const zoom_case& c : cases) {
    SCOPED_TRACE(c.script);
    graf.ad_f(calcul, 0, 14);
    graf.zoom_out();
    run_screen(c.script, [&] {
      +graf;
      zoomm(graf);
    });
    EXPECT_DOUBLE_EQ(graf.par.xdep, c.xdep);
    EXPECT_DOUBLE_EQ(graf.par.xfin, c.xfin);
    EXPECT_DOUBLE_EQ(graf.par.ydep, 10);  // the y range stays
  }
}

TEST_F(plot_dialogs_test, CompareBeepsWithoutAFileOfTheTypeThenTogglesTheComparison) {
  int comparer = 0;
  graf.ad_f(calcul, 0, 14);
  EXPECT_EQ(run_screen("", [&] { comparation(graf, comparer, 0); }), 1);
  EXPECT_EQ(graf.numfic, 1);
  EXPECT_EQ(comparer, 0);

  a_comparer(0);  // calcul kept as the ".abs" comparison file
  EXPECT_EQ(compara[3].nnpt(), 5);
  EXPECT_EQ(run_screen("", [&] { comparation(graf, comparer, 0); }), 0);
  EXPECT_EQ(graf.numfic, 2);
  EXPECT_EQ(graf.f[1].fic, &compara[3]);
  EXPECT_EQ(graf.f[1].col, 11);
  EXPECT_EQ(comparer, 1);

  // With a result waiting, switching off shows calcul and the result again.
  remplir_colonnes(tampon, {{1, 2}, {1, 2}}, 3);
  run_screen("", [&] { comparation(graf, comparer, 1); });
  EXPECT_EQ(comparer, 0);
  ASSERT_EQ(graf.numfic, 2);
  EXPECT_EQ(graf.f[0].fic, &calcul);
  EXPECT_EQ(graf.f[1].fic, &tampon);
  EXPECT_EQ(graf.f[1].col, 12);
}

class save_dialog_test : public workspace_test {
protected:
  void SetUp() override {
    workspace_test::SetUp();
    remplir_colonnes(calcul, {{1, 2, 3}, {4, 5, 6}}, 3);
    calcul.lecnomtot("/data/sample.abs");
    calcul.ad_inf("READ FILE", 1, "FILE NAME", "/data/sample.abs");
    make_dir(dir_ / "a");
    make_dir(dir_ / "b");
  }
  // Saves calcul with the path and name typed (an empty path keeps the proposed one).
  int save(const std::string& path, const std::string& name) {
    int r = -1;
    const std::string script = (path.empty() ? "key Enter\n" : "line " + path + "\n") +
                               "line " + name + "\n";
    run_screen(script, [&] { r = sauv(calcul); });
    return r;
  }
};

TEST_F(save_dialog_test, SavesIntoTheTypedDirectoryAndStartsThereNextTime) {
  ASSERT_EQ(save(dir_ / "a", "one"), 1);
  EXPECT_TRUE(file_exists(dir_ / "a/one.abs"));
  std::string inf;
  ASSERT_TRUE(read_file(dir_ / "a/one.inf", inf));
  EXPECT_NE(inf.find("READ FILE"), std::string::npos);
  EXPECT_EQ(calcul.nomf(), "one");

  // The next save proposes that directory: keeping it saves there.
  ASSERT_EQ(save("", "two"), 1);
  EXPECT_TRUE(file_exists(dir_ / "a/two.abs"));

  // A directory that does not exist: "Invalid Path" / "File not saved", and the
  // remembered directory stays.
  int r = -1;
  run_screen("line " + (dir_ / "nowhere") + "\nline three\nscreen treat_invalid_path\nkey Enter\n",
            [&] { r = sauv(calcul); });
  EXPECT_EQ(r, 0);
  EXPECT_FALSE(file_exists(dir_ / "nowhere/three.abs"));
  std::string message;
  ASSERT_TRUE(read_file("treat_invalid_path.txt", message));
  EXPECT_NE(message.find(" Invalid Path\n"), std::string::npos) << message;
  EXPECT_NE(message.find(" File not saved\n"), std::string::npos) << message;
  ASSERT_EQ(save("", "four"), 1);
  EXPECT_TRUE(file_exists(dir_ / "a/four.abs"));

  // A save that fails (the name taken by a directory) leaves the spectrum the name it had.
  make_dir(dir_ / "a/five.abs");
  EXPECT_EQ(save("", "five"), 0);
  EXPECT_EQ(calcul.nomf(), "four");
  EXPECT_EQ(calcul.nom_ext(), "four.abs");
}

TEST_F(save_dialog_test, EscapeSavesNothingAndAMasterPathProposesTheTypeSubdirectory) {
  EXPECT_EQ(run_screen("key Esc\n", [&] { EXPECT_EQ(sauv(calcul), 0); }), 0);
  EXPECT_TRUE(list_dir(dir_ / "a", "*").empty());

  make_dir(dir_ / "master");
  make_dir(dir_ / "master/abs");
  repertoire_maitre = dir_ / "master/";
  flag_reper_maitre = 1;
  ASSERT_EQ(save("", "m1"), 1);
  flag_reper_maitre = 0;
  EXPECT_TRUE(file_exists(dir_ / "master/abs/m1.abs"));
}

TEST_F(save_dialog_test, SavingWritesTheSaveBlockIntoTheSavedFilesHistoryOnlyWhenSaved) {
  run_screen("key Esc\n", [&] { sauv_inscrit(calcul); });
  EXPECT_EQ(calcul.get_inf("SAVE FILE", 1), "*");
  run_screen("line " + (dir_ / "b") + "\nline kept\n", [&] { sauv_inscrit(calcul); });
  EXPECT_EQ(calcul.get_inf("SAVE FILE", 1), "kept.abs");
  EXPECT_TRUE(file_exists(dir_ / "b/kept.abs"));
}

TEST_F(save_dialog_test, TheViewScreenSavesComparesAndTellsAboutKeysItDoesNotUse) {
  const std::string script = "key F5\nscreen treat_view_notice\nkey Enter\n"   // not a View key
                             "key S-F6\n"                            // kept for comparison
                             "key F7\nline " + (dir_ / "b") + "\nline viewed\n"
                             "key F10\n";
  run_screen(script, [&] { ftrac(calcul); });
  std::string notice;
  ASSERT_TRUE(read_file("treat_view_notice.txt", notice));
  EXPECT_NE(notice.find("Invalid Option"), std::string::npos);
  EXPECT_EQ(compara[3].nnpt(), 3);
  EXPECT_TRUE(file_exists(dir_ / "b/viewed.abs"));
  EXPECT_EQ(calcul.get_inf("SAVE FILE", 1), "viewed.abs");
}

}  // namespace

namespace {

// A spectrum kept "To compare" takes its history into the comparison slots' shared history,
// so that the comparison file lists and saves the history of the spectrum it came from.
TEST_F(save_dialog_test, AFileKeptToCompareTakesItsHistoryAlong) {
  std::filesystem::remove(compara[3].inf_path());
  a_comparer(0);
  EXPECT_EQ(compara[3].get_inf("READ FILE", 1), "/data/sample.abs");

  // Saved from the comparison slot, its history goes beside it and the save succeeds.
  fichier copie;
  copifichier(copie, compara[3]);
  copie.nomer(compara[3].nomer());
  int r = -1;
  run_screen("line " + (dir_ / "b") + "\nline cmp\n", [&] { r = sauv(copie); });
  EXPECT_EQ(r, 1);
  std::string inf;
  ASSERT_TRUE(read_file(dir_ / "b/cmp.inf", inf));
  EXPECT_NE(inf.find("/data/sample.abs"), std::string::npos) << inf;

  // A result not yet accepted carries the history of calcul, which it comes from; an
  // earlier comparison file's history does not stay behind.
  compara[3].ad_inf("STALE", 1, "old", "history");
  remplir_colonnes(tampon, {{1, 2}, {7, 8}}, 3);
  a_comparer(1);
  EXPECT_EQ(compara[3].nnpt(), 2);
  EXPECT_EQ(compara[3].get_inf("STALE", 1), "*");
  EXPECT_EQ(compara[3].get_inf("READ FILE", 1), "/data/sample.abs");

  // A spectrum without a history of its own leaves an empty one, not the last one.
  fichier sans;
  remplir_colonnes(sans, {{1, 2}, {3, 4}}, 5);
  compara[5].ad_inf("STALE", 1, "old", "history");
  a_comparer(sans);
  EXPECT_EQ(compara[5].nnpt(), 2);
  std::string vide;
  ASSERT_TRUE(read_file(compara[5].inf_path(), vide));
  EXPECT_EQ(vide, "");
}

}  // namespace

namespace {

// The name typed is the file's name whole: a dot in it does not make the history go to
// another file's ".inf", and a name cannot lead into another directory.
TEST_F(save_dialog_test, TheTypedNameIsTakenWholeAndHoldsNoDirectory) {
  ASSERT_EQ(replace_file(dir_ / "b/run.abs", "1  2  \r\n"), write_result::ok);
  ASSERT_EQ(replace_file(dir_ / "b/run.inf", "\r\nHISTORY OF RUN\r\n"), write_result::ok);
  int r = -1;
  run_screen("line " + (dir_ / "b") + "\nline run.v2\n", [&] { r = sauv_inscrit(calcul); });
  EXPECT_EQ(r, 1);
  EXPECT_TRUE(file_exists(dir_ / "b/run.v2.abs"));
  std::string inf;
  ASSERT_TRUE(read_file(dir_ / "b/run.v2.inf", inf));
  EXPECT_NE(inf.find("READ FILE"), std::string::npos) << inf;
  ASSERT_TRUE(read_file(dir_ / "b/run.inf", inf));
  EXPECT_EQ(inf, "\r\nHISTORY OF RUN\r\n");
  EXPECT_EQ(calcul.nomf(), "run.v2");
  EXPECT_EQ(calcul.get_inf("SAVE FILE", 1), "run.v2.abs");

  // A name holding a "/" is refused with a message; nothing is written.
  make_dir(dir_ / "b/sub");
  run_screen("line " + (dir_ / "b") + "\nline sub/x\nscreen treat_slash_name\nkey Enter\n",
            [&] { r = sauv(calcul); });
  EXPECT_EQ(r, 0);
  EXPECT_FALSE(file_exists(dir_ / "b/sub/x.abs"));
  std::string message;
  ASSERT_TRUE(read_file("treat_slash_name.txt", message));
  EXPECT_NE(message.find(" File not saved\n"), std::string::npos) << message;
  EXPECT_EQ(calcul.nomf(), "run.v2");
}

}  // namespace
