// The workspace side of the treatment-screen protocol: acceptance and the state objects.
#include <gtest/gtest.h>

#include <cmath>

#include "core/hostfs.h"
#include "treatments/protocol.h"
#include "workspace_fixture.h"

namespace {

using accept_test = workspace_test;

TEST_F(accept_test, SetsAsideTheInputThenReplacesCalculAndWritesTheBlock) {
  remplir_colonnes(calcul, {{1, 2, 3}, {4, 5, 6}}, 3);
  calcul.lecnomtot("/d/sample.abs");
  calcul.ad_inf("READ FILE", 1, "FILE NAME", "/d/sample.abs");
  remplir_colonnes(tampon, {{1, 2}, {7, 8}}, 3);
  tampon.nomf("sample");

  ASSERT_EQ(accepter_resultat(&pre_lis, "pre_lis", "SMOOTHING",
                              {"Order", "5.00", "N of times", "1.00"}),
            1);

  // The state object keeps the shape, names and type of the input, not its values ...
  EXPECT_EQ(pre_lis.nnpt(), 3);
  EXPECT_EQ(pre_lis.indexer(), 3);
  EXPECT_FALSE(pre_lis.holds_values());
  // ... which are in the working directory, with the history as it was before the block.
  std::string tmp, inf;
  ASSERT_TRUE(read_file(repdetrav + "/pre_lis.tmp", tmp));
  EXPECT_EQ(tmp, "1.000000  4.000000  \r\n2.000000  5.000000  \r\n3.000000  6.000000  \r\n");
  ASSERT_TRUE(read_file(repdetrav + "/pre_lis.inf", inf));
  EXPECT_EQ(inf.find("SMOOTHING"), std::string::npos);

  // calcul is now the result, and its history goes on with the block.
  EXPECT_EQ(colonne(calcul, 1), (std::vector<float>{7, 8}));
  EXPECT_EQ(calcul.nomer(), "calcul");
  EXPECT_EQ(calcul.get_inf("READ FILE", 1), "/d/sample.abs");
  EXPECT_EQ(calcul.get_inf("SMOOTHING", 1), "5.00");
  EXPECT_EQ(calcul.get_inf("SMOOTHING", 2), "1.00");

  // The state can be brought back as the treatment menu does it.
  ASSERT_EQ(calcul.essai_remplir(pre_lis, "pre_lis"), 1);
  EXPECT_EQ(colonne(calcul, 1), (std::vector<float>{4, 5, 6}));
  EXPECT_EQ(calcul.get_inf("SMOOTHING", 1), "*");
}

TEST_F(accept_test, WithoutAStateNothingIsWrittenToTheWorkingDirectory) {
  remplir_colonnes(calcul, {{1, 2, 3}, {4, 5, 6}}, 3);
  remplir_colonnes(tampon, {{2}, {5}}, 3);
  EXPECT_EQ(accepter_resultat(nullptr, "", "LIMITATION", {"START:", "2.00", "END:", "2.00"}), 1);
  EXPECT_EQ(calcul.nnpt(), 1);
  EXPECT_EQ(calcul.get_inf("LIMITATION", 2), "2.00");
  for (const dir_entry& e : list_dir(repdetrav, "*.tmp")) ADD_FAILURE() << e.name;
}

TEST(state_names, EveryStateNameHasItsObjectAndNoOther) {
  EXPECT_EQ(etat_par_nom("pre_lis"), &pre_lis);
  EXPECT_EQ(etat_par_nom("pre_nor"), &pre_nor);
  EXPECT_EQ(etat_par_nom("pre_edge"), &pre_edge);
  EXPECT_EQ(etat_par_nom("pre_rdr"), &pre_rdr);
  EXPECT_EQ(etat_par_nom("pre_lbas"), &pre_lbas);
  EXPECT_EQ(etat_par_nom("pre_tf"), &pre_tf);
  EXPECT_EQ(etat_par_nom("pre_tfi"), &pre_tfi);
  EXPECT_EQ(etat_par_nom("calcul"), nullptr);
}

TEST(abscissa_range, TakesValuesWithinHalfAShownDecimalAndPlacesThemOnTheNearestEnd) {
  fichier f;
  remplir_colonnes(f, {{10.004f, 20, 30}, {0, 0, 0}}, 3);
  struct cas {
    float typed;
    bool taken;
    float placed;
  };
  const cas cases[] = {
      {20, true, 20},           {10.004f, true, 10.004f}, {10.0f, true, 10.004f},
      {9.9995f, true, 10.004f}, {30.004f, true, 30},      {9.998f, false, 9.998f},
      {30.006f, false, 30.006f}, {-1e30f, false, -1e30f},
  };
  for (const cas& c : cases) {
    float x = c.typed;
    EXPECT_EQ(prendre_abscisse(f, x), c.taken) << c.typed;
    EXPECT_FLOAT_EQ(x, c.placed) << c.typed;
  }
  float nan = std::nanf("");
  EXPECT_FALSE(prendre_abscisse(f, nan));
  float zero = 0;
  EXPECT_FALSE(prendre_abscisse(fichier(), zero));
}

}  // namespace
