// four1 and realft give, bit for bit, the numbers of their former code (the recurrence
// advanced inside the passes), with and without the AVX passes, for every power of two up
// to 8192, both signs, on a real spectrum and on noise.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench/numeric/fft_reference.h"
#include "core/fichier.h"
#include "numeric/fft.h"
#include "numeric/fft_detail.h"

namespace {

// 2 nn + 1 floats: the GaAs k^2 chi(k) repeated over the array, or noise, from element 1.
std::vector<float> input(int floats, bool spectrum) {
  std::vector<float> v(static_cast<std::size_t>(floats) + 1, 0.0f);
  if (spectrum) {
    done t;
    std::string err;
    EXPECT_EQ(read_data_file(std::string(FIXTURE_DIR) + "/gaas/gaas_larch.exk", 2, t, err), 1) << err;
    for (int i = 1; i <= floats; i++) {
      const int j = (i - 1) % t.nnpt();
      v[i] = t.col(1)[j] * t.col(0)[j] * t.col(0)[j];
    }
  } else {
    std::mt19937 g(17);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    for (int i = 1; i <= floats; i++) v[i] = u(g);
  }
  return v;
}

bool same_bits(const std::vector<float>& a, const std::vector<float>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

TEST(FftFormer, SameNumbersAsTheFormerCodeForEverySizeAndSign) {
  for (bool avx : {true, false}) {
    const bool before = fft_detail::use_avx(avx);
    for (bool spectrum : {true, false}) {
      for (int nn = 1; nn <= 8192; nn <<= 1) {
        for (int isign : {1, -1}) {
          const std::vector<float> in = input(2 * nn, spectrum);
          std::vector<float> today = in, former = in;
          four1(today.data(), nn, isign);
          reference::four1(former.data(), nn, isign);
          EXPECT_TRUE(same_bits(today, former)) << "four1 nn " << nn << " isign " << isign << (avx ? " avx" : "");
          if (nn < 2) continue;
          today = in;
          former = in;
          realft(today.data(), nn, isign);
          reference::realft(former.data(), nn, isign);
          EXPECT_TRUE(same_bits(today, former)) << "realft n " << nn << " isign " << isign << (avx ? " avx" : "");
        }
      }
    }
    fft_detail::use_avx(before);
  }
}

TEST(FftFormer, RepeatedAndInterleavedSizesKeepTheirOwnFactors) {
  // Plans of several sizes and both signs in turn, more than are kept at once.
  for (int round = 0; round < 3; round++) {
    for (int nn = 2; nn <= 32768; nn <<= 1) {
      const std::vector<float> in = input(2 * nn, false);
      std::vector<float> today = in, former = in;
      four1(today.data(), nn, round % 2 ? -1 : 1);
      reference::four1(former.data(), nn, round % 2 ? -1 : 1);
      ASSERT_TRUE(same_bits(today, former)) << "round " << round << " nn " << nn;
    }
  }
}

}  // namespace
