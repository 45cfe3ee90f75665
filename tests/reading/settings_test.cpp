// The master path, the pixel count and the value listing.
#include <filesystem>

#include "reading_fixture.h"
#include "shell/settings.h"

using namespace reading_test;

namespace {

// Adds the settings' own state to what the base fixture resets, so that the proposals checked
// first in a test are the start values and not answers left by an earlier test.
class Settings : public Workspace {
 protected:
  void SetUp() override {
    Workspace::SetUp();
    reset_settings_state();
  }
};

TEST_F(Settings, ActivatingAnExistingDirectoryMakesItTheMasterPath) {
  std::filesystem::create_directory(dir + "SPECTRA");
  EXPECT_EQ(activation_proposee(), "d");
  EXPECT_EQ(chemin_maitre_propose(), "/");
  std::string m1, m2;
  // The path goes in without a final slash and is stored with one, so the subdirectory names can
  // be appended to it directly.
  ASSERT_EQ(maitre_reponse("a", dir + "SPECTRA", m1, m2), 1);
  EXPECT_EQ(m1, "Correct Master Path Activation");
  EXPECT_EQ(m2, "GO ON");
  EXPECT_EQ(repertoire_maitre, dir + "SPECTRA/");
  // The result counts the subdirectories that exist afterwards, not the ones just made: the second
  // call below makes none and must still return 16.
  EXPECT_EQ(creer_sous_repertoires(), 16);
  for (const char* sub : {"dat", "pix", "log", "abs", "eex", "exk", "tf1", "tf2", "tf3", "ti1",
                          "ti2", "ti3", "pha", "amp", "ene", "fit"})
    EXPECT_TRUE(std::filesystem::is_directory(dir + "SPECTRA/" + sub)) << sub;
  EXPECT_EQ(creer_sous_repertoires(), 16);  // existing ones are no error
  // The next opening proposes what was accepted.
  EXPECT_EQ(activation_proposee(), "a");
  EXPECT_EQ(chemin_maitre_propose(), dir + "SPECTRA/");
}

TEST_F(Settings, OtherAnswersSwitchTheMasterPathOff) {
  std::filesystem::create_directory(dir + "m");
  struct Case {
    const char* activation;
    std::string path;
    int result;
    const char* msg1;
    const char* msg2;
  };
  // The order matters. State is reset once per test, not per case, so the checks after the loop
  // see what the last case left: an "a" answer with a missing directory. That case returns 0 like
  // a desactivation, and only the messages tell the two apart.
  const Case cases[] = {
      {"A", dir + "m/", 1, "Correct Master Path Activation", "GO ON"},
      {"d", dir + "m", 0, "Correct Master Path Desactivation", "GO ON"},
      {"", dir + "m", 0, "Correct Master Path Desactivation", "GO ON"},
      {"x", dir + "m", 0, "Correct Master Path Desactivation", "GO ON"},
      {"a", dir + "nowhere", 0, "The proposed path", "doesn't exist"},
  };
  for (const auto& c : cases) {
    // Fresh strings for each case, so a message left by the case before cannot satisfy the checks.
    std::string m1, m2;
    EXPECT_EQ(maitre_reponse(c.activation, c.path, m1, m2), c.result) << c.activation;
    EXPECT_EQ(m1, c.msg1);
    EXPECT_EQ(m2, c.msg2);
  }
  // The path typed with a stays, but is no longer proposed; activation is still proposed.
  EXPECT_EQ(repertoire_maitre, dir + "nowhere/");
  EXPECT_EQ(chemin_maitre_propose(), "/");
  EXPECT_EQ(activation_proposee(), "a");
}

TEST(PixelCount, AcceptedRange) {
  // The values sit on both sides of each limit: 2 and 4095 are accepted, 1 and 4096 are not.
  const int values[] = {4095, 4096, 1024, 2, 1, 0, -3, 30000};
  const int expected[] = {1, 0, 1, 1, 0, 0, 0, 0};
  for (int k = 0; k < 8; ++k) EXPECT_EQ(npix_acceptable(values[k]), expected[k]) << values[k];
}

// A table of dim columns and npt points: column i of point j holds (j + 1) * 10^i / 8.
done table(int dim, int npt) {
  done d;
  float** m = matriz(dim, npt);
  for (int i = 0; i < dim; ++i)
    for (int j = 0; j < npt; ++j) {
      // Eighths are exact in binary and need at most three decimals, so the four printed decimals
      // involve no rounding: point 1000 gives 125.0000, then 1250.0000 in the next column.
      float v = static_cast<float>(j + 1) / 8.0f;
      for (int p = 0; p < i; ++p) v *= 10.0f;
      m[i][j] = v;
    }
  d.data(m, dim, npt);
  free_matriz(m);
  return d;
}

TEST(ValueListing, FullAndPartialEditions) {
  // The cut follows the number of values, not of points: 2 x 1200 = 2400 values stop at 1000
  // points, or 2000 values, while 4 x 500 = 2000 still fit and 4 x 501 = 2004 are cut to 500
  // points. The heading adds one line to each size.
  auto two = lignes_edition(table(2, 1200));
  ASSERT_EQ(two.size(), 1001u);
  EXPECT_EQ(two[0], "PARTIAL EDITION");
  EXPECT_EQ(two[1], "1:  .1250  1.2500");
  EXPECT_EQ(two[1000], "1000:  125.0000  1250.0000");

  auto three = lignes_edition(table(3, 500));
  ASSERT_EQ(three.size(), 501u);
  EXPECT_EQ(three[0], "FULL EDITION");
  EXPECT_EQ(three[500], "500:  62.5000  625.0000  6250.0000");

  EXPECT_EQ(lignes_edition(table(4, 500))[0], "FULL EDITION");
  EXPECT_EQ(lignes_edition(table(4, 501))[0], "PARTIAL EDITION");
  EXPECT_EQ(lignes_edition(table(4, 501)).size(), 501u);
  // A table without data gives no lines at all, not even the heading.
  EXPECT_TRUE(lignes_edition(done()).empty());
}

TEST(ValueListing, BoxesSideBySide) {
  struct Case {
    int dim, width, boxes;
  };
  // The pairs 16/17 and 35/36 mark the widths where one box fewer fits. With four columns the
  // answer is one box even at width 10, so width alone does not decide.
  const Case cases[] = {
      {1, 16, 4},  // the fourth box of 16 ends at column 78
      {1, 17, 3},  // one more character and it would leave the screen
      {2, 26, 2}, {3, 35, 2}, {3, 36, 1}, {4, 60, 1}, {4, 10, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(boites_edition(c.dim, c.width), c.boxes) << c.dim << " columns, " << c.width;
}

}  // namespace
