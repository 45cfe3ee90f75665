// The workspace side of the treatment-screen protocol: acceptance and the state objects.
#include <gtest/gtest.h>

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

TEST(abscissa_range, AcceptsValuesWithinTheRangeWidenedByATenThousandth) {
  fichier f;
  remplir_colonnes(f, {{10, 20, 30}, {0, 0, 0}}, 3);
  EXPECT_TRUE(dans_intervalle(f, 10));
  EXPECT_TRUE(dans_intervalle(f, 9.99995f));
  EXPECT_TRUE(dans_intervalle(f, 30.00005f));
  EXPECT_FALSE(dans_intervalle(f, 9.9998f));
  EXPECT_FALSE(dans_intervalle(f, 30.0002f));
  EXPECT_FALSE(dans_intervalle(fichier(), 0));
}

}  // namespace
