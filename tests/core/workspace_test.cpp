// The workspace: file types, menu mappings, start-up and states set aside.
#include "core/workspace.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/support/scratch_dir.h"

namespace {

// Checks the workspace from the outside: the tables that tie file types to extensions, column
// counts and menu choices, then start-up, then a state written to disk and read back. The start-up
// and state tests work on globals shared by the whole test program, so they call workspace_startup
// first to reach a known state. Files go into a scratch directory.
TEST(FileTypes, TableAndMappings) {
  const char* expected[] = {".dat", ".pix", ".log", ".abs", ".eex", ".exk", ".tf1", ".tf2",
                            ".tf3", ".ti1", ".ti2", ".ti3", ".pha", ".amp", ".ene", ".fit"};
  for (int i = 0; i < n_types; ++i) {
    EXPECT_STREQ(nomext(i), expected[i]);
    // Index 0 (.dat) has 3 columns, 6 to 8 (.tf1 to .tf3) have 4, and the other types have 2.
    int cols = i == 0 ? 3 : (i >= 6 && i <= 8 ? 4 : 2);
    EXPECT_EQ(f_dim_dat(i), cols) << i;
  }
  // Menu choices do not follow table order: choice 2 gives index 2 (.log) but choice 3 gives index
  // 4 (.eex), and 13 jumps to 14 (.ene).
  struct Case {
    int choice, index;
  } reading[] = {{1, 3}, {2, 2}, {3, 4}, {4, 5}, {5, 6}, {13, 14}, {14, 15}};
  for (const Case& c : reading) EXPECT_EQ(f_index(c.choice), c.index) << c.choice;
  struct Special {
    int choice, index, code;
  } special[] = {{1, 12, 8}, {2, 13, 7}, {3, 14, 6}, {4, 3, 5}};
  for (const Special& c : special) {
    EXPECT_EQ(f_index_special(c.choice), c.index);
    EXPECT_EQ(f_type_fichier_special(c.choice), c.code);
  }
  // A choice outside the special menu gives code 0.
  EXPECT_EQ(f_type_fichier_special(5), 0);
  // The extension is matched whatever its case, and only in the last path component: the dot in
  // "dir.abs/x" belongs to the directory, so no type is found.
  EXPECT_EQ(type_from_extension("/d/RUN.TF2"), 7);
  EXPECT_EQ(type_from_extension("x.Abs"), 3);
  EXPECT_EQ(type_from_extension("x.txt"), -1);
  EXPECT_EQ(type_from_extension("dir.abs/x"), -1);
}

TEST(Startup, DirectoriesNamesAndGlobals) {
  scratch_dir d;
  make_dir(d / "run1");
  // These three values differ from the ones expected after start-up, so the checks below pass only
  // if start-up really resets them.
  n_pix = 512;
  flag_reper_maitre = 1;
  numamp = 2;
  workspace_startup(d / "run1");
  EXPECT_EQ(repprincipal, d / "run1/");
  EXPECT_EQ(repdetrav, d / "run1/temp");
  EXPECT_TRUE(dir_exists(repdetrav));
  EXPECT_EQ(n_pix, 1024);
  EXPECT_EQ(flag_reper_maitre, 0);
  EXPECT_EQ(numamp, 0);
  EXPECT_EQ(numphas, 0);
  EXPECT_EQ(calcul.nomer(), "calcul");
  // Elements of an array share one name without their index.
  EXPECT_EQ(compara[15].nomer(), "compara");
  EXPECT_EQ(ph[3].nomer(), "ph");
  EXPECT_EQ(I0noir.nomer(), "I0noir");
  EXPECT_EQ(tampon.nomer(), "");
  EXPECT_EQ(calcul.indexer(), -1);
  EXPECT_EQ(pre_lis.nnpt(), 0);
  EXPECT_EQ(calcul.inf_path(), d / "run1/temp/calcul.inf");

  // Started in the root: the working directory made there is taken away again unless it
  // was there before.
  const bool had_root_temp = dir_exists("/temp");
  workspace_startup("/");
  // The root already ends in a slash, so none is added and the working directory is "/temp", not
  // "//temp".
  EXPECT_EQ(repprincipal, "/");
  EXPECT_EQ(repdetrav, "/temp");
  if (!had_root_temp) ::rmdir("/temp");

  // Started again where the working directory cannot be made: the run goes on.
  put_file(d / "run2", "a file, not a directory");
  workspace_startup(d / "run2");
  EXPECT_EQ(repdetrav, d / "run2/temp");
  EXPECT_FALSE(dir_exists(repdetrav));
}

TEST(Startup, ExistenceChemin) {
  scratch_dir d;
  make_dir(d / "Master");
  put_file(d / "file", "x");
  struct Case {
    std::string path;
    int exists;
  } cases[] = {{d / "Master", 1}, {d / "Master/", 1}, {d / "MASTER", 1}, {"/", 1},
               {d / "none", 0},   {d / "file", 0},    {"", 0}};
  // The check must leave the current directory as it found it, whatever the answer.
  std::string here = current_dir();
  for (const Case& c : cases) EXPECT_EQ(existence_chemin(c.path), c.exists) << c.path;
  EXPECT_EQ(current_dir(), here);
}

TEST(Startup, StateSetAsideFromCalculAndBroughtBack) {
  scratch_dir d;
  workspace_startup(d.path());
  float** m = matriz(2, 3);
  for (int j = 0; j < 3; ++j) {
    m[0][j] = static_cast<float>(j);
    m[1][j] = 10.0f * j;
  }
  calcul.data(m, 2, 3);
  free_matriz(m);
  calcul.lecnomtot(d / "x.abs");
  calcul.indexer(3);
  calcul.ini_inf();
  calcul.ad_inf("READ FILE", 1, "FILE NAME", "x.abs");

  ASSERT_EQ(set_aside_state(pre_lis, "pre_lis"), 1);
  EXPECT_TRUE(file_exists(d / "temp/pre_lis.tmp"));
  EXPECT_TRUE(file_exists(d / "temp/pre_lis.inf"));
  EXPECT_FALSE(pre_lis.holds_values());
  EXPECT_EQ(pre_lis.nnpt(), 3);

  // Values, index and history are all changed after the save, so each check below shows that its
  // part was restored.
  calcul.ldata(1, 0, -5.0f);
  calcul.indexer(4);
  calcul.ad_inf("SMOOTHING", 1, "POINTS", "3");
  ASSERT_EQ(calcul.essai_remplir(pre_lis, "pre_lis"), 1);
  EXPECT_EQ(calcul.indexer(), 3);
  EXPECT_EQ(calcul.data(1, 0), 0.0f);
  EXPECT_EQ(calcul.maxi(1), 20.0f);
  // "*" is the answer for a history entry that is absent: the SMOOTHING step came after the save
  // and is gone.
  EXPECT_EQ(calcul.get_inf("SMOOTHING", 1), "*");
  EXPECT_EQ(calcul.nomer(), "calcul");
  EXPECT_EQ(pre_edge.nnpt(), 0);
  // Nothing was set aside under this name, so the refill reports 0.
  EXPECT_EQ(calcul.essai_remplir(pre_edge, "pre_edge"), 0);
}

}  // namespace

TEST(FileTypes, MasterPathSubdirectoryOfAType) {
  // The master path is a global, so it is put back at the end for the tests that follow.
  const std::string kept = repertoire_maitre;
  const struct { const char* master; int index; const char* subdir; } cases[] = {
      {"/m", 3, "/m/abs/"}, {"/m/", 12, "/m/pha/"}, {"/data/run1/", 0, "/data/run1/dat/"}};
  for (const auto& c : cases) {
    repertoire_maitre = c.master;
    EXPECT_EQ(master_subdir(c.index), c.subdir) << c.master;
  }
  repertoire_maitre = kept;
}
