// The way back to a state set aside: the replacement question and the restore before the
// operation runs.
#include <gtest/gtest.h>

#include <string>

#include "core/hostfs.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "shell/traitement.h"
#include "workspace_fixture.h"

namespace {

class analis_test : public workspace_test {
protected:
  // An ".abs" smoothed earlier (its input set aside as pre_lis), now an ".exk".
  void SetUp() override {
    workspace_test::SetUp();
    remplir_colonnes(calcul, {{1, 2, 3}, {4, 5, 6}}, 3);
    calcul.lecnomtot("/d/sample.abs");
    calcul.ad_inf("READ FILE", 1, "FILE NAME", "/d/sample.abs");
    set_aside_state(pre_lis, "pre_lis");
    remplir_colonnes(calcul, {{0.5f, 1.5f}, {9, 9}}, 7);
    calcul.nomf("later");
    calcul.ad_inf("FOURIER T.", 1, "WINDOW", "Hanning");
  }
  // Runs analis for smoothing (bound 5) with the script's answers; true when the operation
  // ran.
  bool smoothing(const std::string& script) {
    bool ran = false;
    const platform::script_result r = platform::run_script(script, [&] {
      initfond();
      analis(5, pre_lis, "pre_lis", [&] { ran = true; });
    });
    EXPECT_EQ(r.status, 0) << r.message;
    return ran;
  }
  // True when calcul is the state set aside, values and history.
  bool restored() const {
    return calcul.indexer() == 3 && colonne(calcul, 1) == std::vector<float>{4, 5, 6} &&
           calcul.get_inf("READ FILE", 1) == "/d/sample.abs" &&
           calcul.get_inf("FOURIER T.", 1) == "*";
  }
};

TEST_F(analis_test, TheQuestionNamesBothFilesAndItsAnswersReplaceOrNot) {
  struct answer_case {
    const char* script;
    bool replaced;
  };
  const std::vector<answer_case> cases = {
      {"screen treat_question\nline 1\n", true},
      {"line 2\nkey Esc\n", true},  // the save dialog left with Esc: replaced all the same
      {"line 0\n", false},
      {"line 7\n", false},
      {"key Esc\n", false},
  };
  for (const answer_case& c : cases) {
    SCOPED_TRACE(c.script);
    SetUp();
    EXPECT_EQ(smoothing(c.script), c.replaced);
    EXPECT_EQ(restored(), c.replaced);
    if (!c.replaced) {
      EXPECT_EQ(calcul.indexer(), 7);
    }
  }
  std::string question;
  ASSERT_TRUE(read_file("treat_question.txt", question));
  EXPECT_NE(question.find(" Attention !\n"), std::string::npos) << question;
  EXPECT_NE(question.find(" You can replace the file later.tf2\n"), std::string::npos);
  EXPECT_NE(question.find(" and use the file named sample.abs\n"), std::string::npos);
  EXPECT_NE(question.find(" 2: Save later.tf2 and have access to this operation\n"),
            std::string::npos);
}

TEST_F(analis_test, AnswerTwoSavesCalculBeforeReplacingIt) {
  make_dir(dir_ / "out");
  EXPECT_TRUE(smoothing("line 2\nline " + (dir_ / "out") + "\nline kept\n"));
  EXPECT_TRUE(restored());
  std::string saved;
  ASSERT_TRUE(read_file(dir_ / "out/kept.tf2", saved));
  EXPECT_EQ(saved.substr(0, saved.find('\n') + 1), "0.500000  9.000000  \r\n");
}

TEST_F(analis_test, WithinTheBoundTheOperationRunsOnCalculAsItIs) {
  remplir_colonnes(calcul, {{1, 2}, {3, 4}}, 5);
  EXPECT_TRUE(smoothing(""));
  EXPECT_EQ(calcul.indexer(), 5);
}

TEST_F(analis_test, NothingSetAsideOrAStateThatCannotBeReadBackLeavesCalculAlone) {
  pre_lis = fichier();
  EXPECT_FALSE(smoothing("screen treat_none\nkey Enter\n"));
  std::string none;
  ASSERT_TRUE(read_file("treat_none.txt", none));
  EXPECT_NE(none.find(" No file\n"), std::string::npos) << none;
  EXPECT_EQ(calcul.indexer(), 7);

  SetUp();
  remove_file(repdetrav + "/pre_lis.tmp");
  EXPECT_FALSE(smoothing("line 1\nkey Enter\n"));
  EXPECT_EQ(calcul.indexer(), 7);
  EXPECT_EQ(colonne(calcul, 1), (std::vector<float>{9, 9}));
}

}  // namespace
