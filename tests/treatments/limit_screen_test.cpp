// The limit screen as a user drives it: keys and mouse from a script, in-process.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/backend.h"
#include "platform/graphics.h"
#include "treatments/limit.h"
#include "workspace_fixture.h"
#include "../support/screen_run.h"

namespace {

// Pixel column of abscissa x in the treatment plot (frame 64..432) for data 1..5.
int px_1_5(float x) { return 64 + static_cast<int>((x - 1) * 92); }

class limit_screen_test : public workspace_test {
protected:
  // Runs the limit screen on calcul with the script's keys; returns the beeps it sounded.
  int run(const std::string& script) {
    return run_screen(script, [] { limit(calcul); });
  }
  void cinq_points() { remplir_colonnes(calcul, {{1, 2, 3, 4, 5}, {10, 20, 30, 40, 50}}, 3); }
};

// The screen remembers its cursors for the rest of the run, so tests that rely on the
// cursors starting at the ends of the data use ranges no other test accepts cursors in.
TEST_F(limit_screen_test, ExecuteAndAcceptWithTheCursorsAtTheEndsKeepsAllButTheLastPoint) {
  remplir_colonnes(calcul, {{100, 200, 300, 400, 500}, {1, 2, 3, 4, 5}}, 3);
  EXPECT_EQ(run("key F9\nkey F4\nkey F10\n"), 0);
  EXPECT_EQ(colonne(calcul, 0), (std::vector<float>{100, 200, 300, 400}));
  EXPECT_EQ(calcul.get_inf("LIMITATION", 1), "100.00");
  EXPECT_EQ(calcul.get_inf("LIMITATION", 2), "500.00");
}

TEST_F(limit_screen_test, CursorsPlacedWithTheMouseLimitBetweenThem) {
  cinq_points();
  const std::string script = "key F3\nclick left " + std::to_string(px_1_5(2.5f)) + " 150\n" +
                             "key S-F3\nclick left " + std::to_string(px_1_5(4.5f)) + " 150\n" +
                             "key F9\nkey F4\nkey Esc\n";
  EXPECT_EQ(run(script), 0);
  EXPECT_EQ(colonne(calcul, 0), (std::vector<float>{2, 3, 4}));
  EXPECT_EQ(calcul.get_inf("LIMITATION", 1), "2.50");
  EXPECT_EQ(calcul.get_inf("LIMITATION", 2), "4.50");
}

TEST_F(limit_screen_test, TheEndPlacedBeforeTheStartIsExchangedAtExecution) {
  cinq_points();
  const std::string script = "key F3\nclick left " + std::to_string(px_1_5(4.5f)) + " 150\n" +
                             "key S-F3\nclick left " + std::to_string(px_1_5(2.5f)) + " 150\n" +
                             "key F9\nkey F4\nkey F10\n";
  run(script);
  EXPECT_EQ(colonne(calcul, 0), (std::vector<float>{2, 3, 4}));
  EXPECT_EQ(calcul.get_inf("LIMITATION", 1), "2.50");
}

TEST_F(limit_screen_test, RefusedKeysBeepAndChangeNothing) {
  struct refusal {
    const char* what;
    std::string script;
    int beeps;
  };
  const std::string same_place = std::to_string(px_1_5(3.0f));
  const std::vector<refusal> cases = {
      {"F4 and F5 before any execution", "key F4\nkey F5\nkey F10\n", 0},
      {"both cursors at one abscissa",
       "key F3\nclick left " + same_place + " 150\nkey S-F3\nclick left " + same_place +
           " 150\nkey F9\nkey F4\nkey F10\n",
       1},
      {"a second F9", "key F9\nkey F9\nkey F5\nkey F10\n", 1},
      {"an end typed below the start", "key F8\nline 4\nline 2\nkey F9\nkey F5\nkey F10\n", 1},
      {"a start typed outside the data", "key F8\nline 0\nline 3\nkey F10\n", 1},
  };
  for (const refusal& c : cases) {
    SCOPED_TRACE(c.what);
    cinq_points();
    calcul.ini_inf();
    EXPECT_EQ(run(c.script), c.beeps);
    EXPECT_EQ(calcul.nnpt(), 5);
    EXPECT_EQ(calcul.get_inf("LIMITATION", 1), "*");
  }
}

TEST_F(limit_screen_test, TypedLimitsMoveTheCursorsAndARefusedEditShowsTheOldOnes) {
  remplir_colonnes(calcul, {{10, 20, 30, 40, 50}, {1, 2, 3, 4, 5}}, 3);
  // 40 then 20 is refused: the fields show the cursors at the ends again.
  run("key F8\nline 40\nline 20\nscreen treat_fields\nkey F10\n");
  std::string listing;
  ASSERT_TRUE(read_file("treat_fields.txt", listing));
  EXPECT_NE(listing.find(" 0 10.00\n"), std::string::npos) << listing;
  EXPECT_NE(listing.find(" 0 50.00\n"), std::string::npos) << listing;
  EXPECT_EQ(listing.find(" 0 40.00\n"), std::string::npos) << listing;

  run("key F8\ntype 15\nkey Enter\ntype 35\nkey Enter\nkey F9\nkey F4\nkey F10\n");
  EXPECT_EQ(colonne(calcul, 0), (std::vector<float>{10, 20, 30}));
  EXPECT_EQ(calcul.get_inf("LIMITATION", 2), "35.00");
}

TEST_F(limit_screen_test, TheNextSpectrumOpensWithTheCursorsOfTheLastAcceptance) {
  cinq_points();
  run("key F8\ntype 1.5\nkey Enter\ntype 3.5\nkey Enter\nkey F9\nkey F4\nkey F10\n");
  // A new spectrum of the series: the same limits without touching the cursors.
  cinq_points();
  run("key F9\nkey F4\nkey F10\n");
  EXPECT_EQ(colonne(calcul, 0), (std::vector<float>{1, 2, 3}));
  // A spectrum whose range no longer holds them: the cursors go to its ends.
  remplir_colonnes(calcul, {{10, 20, 30}, {1, 2, 3}}, 3);
  run("key F9\nkey F4\nkey F10\n");
  EXPECT_EQ(colonne(calcul, 0), (std::vector<float>{10, 20}));
}

}  // namespace
