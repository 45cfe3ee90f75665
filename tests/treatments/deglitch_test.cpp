// The bridging of the deglitching screen.
#include <gtest/gtest.h>

#include <cmath>

#include "core/workspace.h"
#include "treatments/deglitch.h"
#include "workspace_fixture.h"

namespace {

// deglitch reads calcul and leaves its result in tampon, so each test loads calcul first and
// checks tampon.
class deglitch_test : public workspace_test {};

TEST_F(deglitch_test, BridgesTheGlitchAndKeepsTheEnds) {
  remplir_colonnes(calcul, {{1, 2, 3, 4, 5}, {0, 0, 9, 0, 0}}, 3);
  // The cursors fall on indices 1 and 3. Points from the first up to but not including the second
  // are rewritten, and their number, 2, is returned.
  EXPECT_EQ(deglitch(2, 4), 2);
  EXPECT_EQ(colonne(tampon, 1), (std::vector<float>{0, 0, 0, 0, 0}));
  EXPECT_EQ(colonne(calcul, 1), (std::vector<float>{0, 0, 9, 0, 0}));  // calcul untouched
}

TEST_F(deglitch_test, TheLineRunsFromTheStartWithTheSlopeOfTheTwoEndValues) {
  remplir_colonnes(calcul, {{1, 2, 3, 4, 5}, {1, 2, 30, 4, 5}}, 3);
  deglitch(1.5f, 4.5f);  // a = 1 (value 2), b = 4 (value 5): slope 3 / 3
  // The line has the value 2 at the cursor 1.5, not at x = 2, hence 2.5 for the first bridged
  // point. The end point keeps its 5.
  EXPECT_EQ(colonne(tampon, 1), (std::vector<float>{1, 2.5f, 3.5f, 4.5f, 5}));
}

TEST_F(deglitch_test, OnlyTheLastRowIsBridged) {
  remplir_colonnes(calcul, {{1, 2, 3}, {5, 6, 7}, {0, 9, 0}}, 0);
  deglitch(1, 3);
  EXPECT_EQ(colonne(tampon, 1), (std::vector<float>{5, 6, 7}));
  EXPECT_EQ(colonne(tampon, 2), (std::vector<float>{0, 0, 0}));
}

TEST_F(deglitch_test, NothingToBridgeChangesNothing) {
  remplir_colonnes(calcul, {{1, 2, 3, 4, 5}, {0, 0, 9, 0, 0}}, 3);
  struct cas {
    float s, e;
  };
  // Each pair of cursors resolves to a single index, the last one because 9 is held at the final
  // point. tampon still receives a full copy of calcul.
  for (const cas c : {cas{2.2f, 2.8f}, cas{3, 3}, cas{4.5f, 9}}) {
    SCOPED_TRACE(c.s);
    EXPECT_EQ(deglitch(c.s, c.e), 0);
    EXPECT_EQ(colonne(tampon, 1), (std::vector<float>{0, 0, 9, 0, 0}));
  }
}

TEST_F(deglitch_test, AnEndBeyondTheDataStopsAtTheLastPoint) {
  remplir_colonnes(calcul, {{1, 2, 3, 4, 5}, {0, 0, 9, 9, 4}}, 3);
  EXPECT_EQ(deglitch(2.5f, 50), 2);  // a = 2, b = 4 (the last point)
  EXPECT_EQ(tampon.data(1, 4), 4);
  EXPECT_TRUE(std::isfinite(tampon.data(1, 3)));
}

}  // namespace
