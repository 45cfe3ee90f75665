// The disk explorer's listings, navigation and the reading of the chosen file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/hostfs.h"
#include "shell/explorer.h"
#include "workspace_fixture.h"

namespace {

// The texts of a listing as the list shows them.
std::vector<std::string> textes(const std::vector<FIC_DIR>& liste) {
  std::vector<std::string> t;
  for (const FIC_DIR& e : liste) t.push_back(texte_entree(e));
  return t;
}

// Gives each test a directory with mixed-case extensions, a file without extension, a subdirectory
// and a dot directory.
class explorer_test : public workspace_test {
protected:
  void SetUp() override {
    workspace_test::SetUp();
    // The trailing slash matters, since names are appended to rep_ directly.
    rep_ = dir_ / "data/";
    make_dir(rep_);
    for (const char* name : {"b.PIX", "a.abs", "c.txt", "noext"}) put_file(rep_ + name, "1 2\n");
    make_dir(rep_ + "sub");
    // No listing expected below shows this one: directories whose name starts with a dot are left
    // out.
    make_dir(rep_ + ".hidden");
  }
  std::string rep_;
};

TEST_F(explorer_test, ListsMatchingFilesThenSubdirectoriesThenTheParent) {
  struct listing_case {
    const char* namef;
    const char* extension;
    std::vector<std::string> shown;
  };
  const std::vector<listing_case> cases = {
      {"*", "*", {"a.abs", "b.PIX", "c.txt", "noext", "<sub>", "<..>"}},
      {"*", "pix", {"b.PIX", "<sub>", "<..>"}},  // letter case ignored
      {"?", "abs", {"a.abs", "<sub>", "<..>"}},
      {"*", "exk", {"No Files", "<sub>", "<..>"}},
  };
  // When no file matches, "No Files" takes the place of the files, while the directories stay
  // listed whatever the pattern.
  for (const listing_case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.namef << "." << c.extension);
    EXPECT_EQ(textes(liste_explorateur(rep_, c.namef, c.extension)), c.shown);
  }
  const std::vector<FIC_DIR> l = liste_explorateur(rep_, "*", "txt");
  // c.txt is the one match, so the entries are file, subdirectory, parent. nom holds the bare
  // "sub"; the angle brackets come from texte_entree.
  EXPECT_EQ(l[0].type, ENTREE_FICHIER);
  EXPECT_EQ(l[1].type, ENTREE_REPERTOIRE);
  EXPECT_EQ(l[1].nom, "sub");
  EXPECT_EQ(l[2].type, ENTREE_PARENT);
}

TEST_F(explorer_test, ADirectoryThatDoesNotExistListsNoFilesAndTheParent) {
  EXPECT_EQ(textes(liste_explorateur(rep_ + "nowhere/", "*", "*")),
            (std::vector<std::string>{"No Files", "<..>"}));
}

TEST(explorer_root, TheRootEndsWithTheDriveAndHasNoParent) {
  // This lists the real root of the machine, whose contents vary, so only the last entry and the
  // absence of a parent are checked.
  const std::vector<FIC_DIR> l = liste_explorateur("/", "*", "*");
  ASSERT_FALSE(l.empty());
  EXPECT_EQ(l.back().type, ENTREE_DISQUE);
  EXPECT_EQ(texte_entree(l.back()), "<</>>");
  for (const FIC_DIR& e : l) EXPECT_NE(e.type, ENTREE_PARENT);
}

TEST(explorer_paths, ParentTypedPathsAndThePattern) {
  EXPECT_EQ(repertoire_parent("/data/run1/"), "/data/");
  EXPECT_EQ(repertoire_parent("/data/"), "/");
  // The root is its own parent, so going up stops there.
  EXPECT_EQ(repertoire_parent("/"), "/");

  struct typed_case {
    const char* typed;
    int accepted;
    const char* rep;
  };
  const std::vector<typed_case> cases = {
      {"/data/run1", 1, "/data/run1/"},
      {"/data/run1/", 1, "/data/run1/"},
      {"/data/./run1/../run2", 1, "/data/run2/"},
      {"/", 1, "/"},
      {"data/run1", 0, "/before/"},  // not on the drive: the directory stays
      {"", 0, "/before/"},
  };
  for (const typed_case& c : cases) {
    SCOPED_TRACE(c.typed);
    // rep is both input and output. It is reset for each case so that a refused path can be seen
    // to leave it unchanged, while an accepted one replaces it, with "." and ".." resolved and a
    // closing slash.
    std::string rep = "/before/";
    EXPECT_EQ(chemin_tape(c.typed, rep), c.accepted);
    EXPECT_EQ(rep, c.rep);
  }

  std::string path;
  make_path(path, "/data/", "*", "pix");
  EXPECT_EQ(path, "/data/*.pix");
}

TEST_F(explorer_test, APixelFileIsReadAsSuchAndGetsTheLectureBlock) {
  n_pix = 1024;
  std::string message;
  const std::string path = std::string(FIXTURE_DIR) + "/dispersive/DATA1.PIX";
  // The positive result matches the type calcul then has: 1 here, 5 for the .exk file in the next
  // test.
  ASSERT_EQ(lire_fichier_explore(path, message), 1) << message;
  EXPECT_EQ(calcul.indexer(), 1);
  EXPECT_EQ(calcul.nnpt(), 1023);
  EXPECT_EQ(calcul.get_inf("LECTURE", 1), path);
  EXPECT_EQ(calcul.get_inf("LECTURE", 2), "Synthetic dispersive measurement, GaAs As K edge");
}

TEST_F(explorer_test, AnExkIsReadWithoutBlockAndUnknownOrBadFilesLeaveCalculAlone) {
  std::string message;
  const std::string exk = std::string(FIXTURE_DIR) + "/gaas/gaas_larch.exk";
  ASSERT_EQ(lire_fichier_explore(exk, message), 5) << message;
  EXPECT_EQ(calcul.dimen(), 2);
  EXPECT_GT(calcul.nnpt(), 100);
  // "*" is what get_inf gives here, where no LECTURE block was written.
  EXPECT_EQ(calcul.get_inf("LECTURE", 1), "*");
  const int points = calcul.nnpt();

  // The contents "1 2" are also the good first row of bad.abs, so this refusal (-1) comes from the
  // extension.
  EXPECT_EQ(lire_fichier_explore(rep_ + "c.txt", message), -1);
  // The first row is valid and the second is not, so the reading fails (-2) part way through.
  put_file(rep_ + "bad.abs", "1 2\n3 oops\n");
  EXPECT_EQ(lire_fichier_explore(rep_ + "bad.abs", message), -2);
  EXPECT_NE(message.find("oops"), std::string::npos) << message;
  // The type and point count are still those of the .exk file, so neither failure replaced the
  // table read before.
  EXPECT_EQ(calcul.indexer(), 5);
  EXPECT_EQ(calcul.nnpt(), points);
}

}  // namespace
