// Abscissae far beyond any spectrum on the way to the transform: the grid and the place of
// the first point in the array are counted without leaving the range of an int.
#include <gtest/gtest.h>

#include <vector>

#include "fourier/tf.h"
#include "fourier/tfi.h"
#include "fourier_fixture.h"

namespace {

TEST_F(fourier_test, AKRangeTooWideForTheGridLeavesTheSpectrumAsItWas) {
  // k from 0 to 1.5e38 (as a file of k multiplied by 1e37): (max - min) / step is no float.
  // k from 0 to 4e4: 1.3 million steps.
  for (const float top : {1.5e38f, 4e4f}) {
    std::vector<float> k, y;
    for (int i = 0; i <= 100; ++i) k.push_back(top / 100 * i), y.push_back(i % 2 ? 1.0f : -1.0f);
    remplir_colonnes(calcul, {k, y}, 5);
    EXPECT_EQ(mis_pas_ct(pas_tf, 0), -1) << top;
    EXPECT_EQ(calcul.nnpt(), 101) << top;
    EXPECT_EQ(calcul.data(0, 100), k.back()) << top;
  }
  // The widest grid taken: a million steps.
  std::vector<float> k{0, 1e4f, 2e4f, 2.9e4f}, y{0, 1, 0, 1};
  remplir_colonnes(calcul, {k, y}, 5);
  EXPECT_EQ(mis_pas_ct(pas_tf, 0), static_cast<int>(2.9e4 / pas_tf) - 2);
}

TEST_F(fourier_test, ASpectrumStartingFarBeyondTheArrayIsRefused) {
  // From k = 1e12 on (k[0] / step is no int): refused as beyond the array, tampon stays.
  std::vector<float> k, y;
  for (int i = 0; i < 200; ++i) k.push_back(1e12f + i * 1e8f), y.push_back(i % 2 ? 1.0f : -1.0f);
  remplir_colonnes(calcul, {k, y}, 5);
  remplir_colonnes(tampon, {{1}, {2}}, 3);
  const fenetre_tf w{0, 1.001e12f, 1.002e12f, 1.01e12f, 1.015e12f, 1};
  EXPECT_EQ(tf__(w, pas_tf, 2), refus_tf::tableau);
  EXPECT_EQ(tampon.nnpt(), 1);
}

// The inverse transforms take their k rows from the history of the transform, a text that
// may hold any number: a LIMIT 1 far past the array leaves no row.
TEST(plage_k, ALimitFarPastTheArrayLeavesNoRow) {
  for (const char* lim1 : {"70.00", "1e38"}) {
    fichier f;
    f.ad_inf_lines("FOURIER T.", {"Order", "2.00", "Window", "Hanning", "LIMIT 1", lim1,
                                  "LIMIT 2", "5.00", "LIMIT 3", "9.00", "LIMIT 4", "10.00"});
    int h = 0, h2 = 0;
    EXPECT_FALSE(plage_k(f, pas_tf, h, h2)) << lim1;
  }
}

}  // namespace
