// The computations of the transform screen: the regridding, the windows, the transform
// against an independent reference, and the windows the transform refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "fourier/tf.h"
#include "fourier_fixture.h"

namespace {

TEST_F(fourier_test, AnEexBecomesAnExkOnTheGridOfMultiplesOfTheStep) {
  std::vector<float> e, y;
  for (int v = 14; v <= 800; ++v) e.push_back(static_cast<float>(v)), y.push_back(0.5f * v);
  remplir_colonnes(calcul, {e, y}, 4);
  // k from 1.9165 (14 eV): the grid starts one step past the first multiple of 0.03 above
  // it, 1.92, and every point is a whole multiple of the step.
  const double kmin = 0.5122 * std::sqrt(14.0);
  const double kmax = 0.5122 * std::sqrt(800.0);
  const double base = std::ceil(kmin / pas_tf) * pas_tf;
  const int expected = static_cast<int>((kmax - base) / pas_tf) - 2;
  EXPECT_EQ(mis_pas_ct(pas_tf, 1), expected);
  EXPECT_EQ(calcul.indexer(), 5);
  ASSERT_EQ(calcul.nnpt(), expected);
  EXPECT_NEAR(calcul.data(0, 0), 1.95, 1e-5);
  for (int p = 0; p < calcul.nnpt(); p += 37)
    EXPECT_NEAR(calcul.data(0, p) / pas_tf, std::nearbyint(calcul.data(0, p) / pas_tf), 1e-3) << p;
  EXPECT_NEAR(calcul.data(0, 1) - calcul.data(0, 0), pas_tf, 1e-5);
  // Linear between the two energies around each k: E = (k / 0.5122)^2, y = E / 2.
  const float k = calcul.data(0, 100);
  EXPECT_NEAR(calcul.data(1, 100), 0.5 * std::pow(k / 0.5122, 2), 0.05);
}

TEST_F(fourier_test, EnergiesBelowTheEdgeHaveNoWaveNumberAndAreDropped) {
  remplir_colonnes(calcul, {{-20, -5, 0, 10, 50, 100, 200}, {9, 9, 1, 2, 3, 4, 5}}, 4);
  ASSERT_GT(mis_pas_ct(pas_tf, 1), 0);
  for (int p = 0; p < calcul.nnpt(); ++p) {
    ASSERT_TRUE(std::isfinite(calcul.data(0, p))) << p;
    ASSERT_TRUE(std::isfinite(calcul.data(1, p))) << p;
  }
  EXPECT_FLOAT_EQ(calcul.data(0, 0), pas_tf);  // k from 0 (E = 0)
}

TEST_F(fourier_test, EveryEntryOnAnExkAlreadyOnTheGridLosesThreeOrFourPoints) {
  gaas_sur_la_grille();
  int npt = calcul.nnpt();
  EXPECT_EQ(npt, 494);  // k 0 .. 14.9: trunc(14.9 / 0.03) - 2
  for (int visit = 0; visit < 5; ++visit) {
    ASSERT_GT(mis_pas_ct(pas_tf, 0), 0);
    const int lost = npt - calcul.nnpt();
    EXPECT_TRUE(lost == 3 || lost == 4) << lost;
    npt = calcul.nnpt();
  }
}

// One chi(k) sampled every 0.05 A^-1 from two first abscissae 0.028 apart: on the grid of
// multiples of the step both transforms are the same complex numbers at the first-shell
// peak; a grid from the first abscissa would turn the second one's phase by 2 (0.028) R.
TEST_F(fourier_test, TheSameSignalFromTwoFirstAbscissaeTransformsAlike) {
  auto chi = [](double k) { return std::sin(2 * k * 2.09 - 0.8) * std::exp(-2 * 0.006 * k * k) / k; };
  fenetre_tf w{0, 3, 4, 12, 13, 1};
  std::vector<float> re, im;
  for (double k0 : {1.981, 2.009}) {
    std::vector<float> k, y;
    for (double kk = k0; kk < 16; kk += 0.05) k.push_back(static_cast<float>(kk)), y.push_back(static_cast<float>(chi(kk)));
    remplir_colonnes(calcul, {k, y}, 5);
    ASSERT_GT(mis_pas_ct(pas_tf, 0), 0);
    ASSERT_EQ(tf__(w, pas_tf, 2), refus_tf::aucun);
    const int m = ligne_pres(tampon, 1.95f);  // the peak stands near 2.09 - 0.8 / 2 / k
    int pic = m;
    for (int i = m - 8; i <= m + 8; ++i)
      if (tampon.data(1, i) > tampon.data(1, pic)) pic = i;
    re.push_back(tampon.data(2, pic));
    im.push_back(tampon.data(3, pic));
  }
  const double mod0 = std::hypot(re[0], im[0]), mod1 = std::hypot(re[1], im[1]);
  EXPECT_NEAR(mod1, mod0, 0.005 * mod0);
  // The complex values, phase and all.
  EXPECT_LT(std::hypot(re[1] - re[0], im[1] - im[0]), 0.01 * mod0);
}

TEST(bessi0, FollowsTheTabulatedValuesOnBothSidesOf375) {
  const struct { float x; double i0; } table[] = {
      {0, 1.0}, {1, 1.2660658778}, {-1, 1.2660658778}, {3, 4.8807925859},
      {3.75, 9.1189458608}, {5, 27.239871823}, {10, 2815.7166284}};
  for (const auto& t : table) EXPECT_NEAR(bessi0(t.x), t.i0, 2e-7 * t.i0 + 1e-7) << t.x;
}

TEST_F(fourier_test, HanningThreeFourTenElevenIsZeroAtItsEndsAndOneInside) {
  gaas_sur_la_grille();
  const float* k = calcul.col(0);
  const int i1 = position(3, calcul, 0), i2 = position(4, calcul, 0);
  const int i3 = position(10, calcul, 0), i4 = position(11, calcul, 0);
  fenetre_tf w{0, 3, 4, 10, 11, 1};
  const std::vector<float> p = poids_fenetre(k, i1, i2, i3, i4, w);
  EXPECT_NEAR(p.front(), 0, 1e-6);
  EXPECT_NEAR(p.back(), 0, 1e-6);
  for (int q = i2; q < i3; ++q) ASSERT_EQ(p[q - i1], 1.0f) << k[q];
  EXPECT_LT(p[i2 - 1 - i1], 1.0f);
  // Sinus is the square root of Hanning on the flanks, Parzen a straight line.
  w.numw = 1;
  const std::vector<float> s = poids_fenetre(k, i1, i2, i3, i4, w);
  w.numw = 2;
  const std::vector<float> z = poids_fenetre(k, i1, i2, i3, i4, w);
  const int mid = (i1 + i2) / 2 - i1;
  EXPECT_NEAR(s[mid] * s[mid], p[mid], 1e-6);
  EXPECT_NEAR(z[mid], (k[mid + i1] - k[i1]) / (k[i2] - k[i1]), 1e-6);
}

TEST_F(fourier_test, KaiserWithTauOneIsOneOverI0OfOneAtBothEndsAndOneInTheMiddle) {
  gaas_sur_la_grille();
  const float* k = calcul.col(0);
  const int i1 = position(3, calcul, 0), i4 = position(12, calcul, 0);
  const std::vector<float> p = poids_fenetre(k, i1, i4, i1, i4, fenetre_tf{3, 3, 12, 3, 12, 1});
  EXPECT_NEAR(p.front(), 1 / 1.2660658778, 1e-4);
  EXPECT_NEAR(p.back(), 1 / 1.2660658778, 1e-4);
  EXPECT_NEAR(p[p.size() / 2], 1.0, 1e-3);
}

// The k^2 Hanning (3, 4, 10, 11) transform of the GaAs signal against a double-precision
// discrete Fourier transform of the same windowed signal (tests/fixtures/fourier).
TEST_F(fourier_test, GaasTransformAgreesWithTheDoublePrecisionReference) {
  gaas_sur_la_grille();
  ASSERT_EQ(tf__(fenetre_tf{0, 3, 4, 10, 11, 1}, pas_tf, 2), refus_tf::aucun);
  EXPECT_EQ(tampon.indexer(), 7);
  ASSERT_EQ(tampon.nnpt(), 205);
  ASSERT_EQ(tampon.dimen(), 4);
  EXPECT_NEAR(tampon.data(0, 204), 10.43, 0.005);

  std::ifstream in(std::string(FIXTURE_DIR) + "/fourier/gaas_hanning_k2.txt");
  std::string line;
  std::vector<double> r, mod;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream is(line);
    double a, b;
    is >> a >> b;
    r.push_back(a);
    mod.push_back(b);
  }
  ASSERT_EQ(mod.size(), 205u);
  int m_ref = 0, m = 0;
  for (int i = 1; i < 205; ++i) {
    if (mod[i] > mod[m_ref]) m_ref = i;
    if (tampon.data(1, i) > tampon.data(1, m)) m = i;
  }
  EXPECT_EQ(m, m_ref);
  EXPECT_NEAR(tampon.data(0, m), 2.096, 0.0005);
  EXPECT_NEAR(tampon.data(1, m), mod[m_ref], 1e-3 * mod[m_ref]);
  for (int i = 0; i < 205; ++i) EXPECT_NEAR(tampon.data(1, i), mod[i], 1e-3 * mod[m_ref]) << i;

  // The curves beside it: the modulus mirrored below the axis and the imaginary part.
  EXPECT_EQ(modul_negativ.data(1, m), -tampon.data(1, m));
  EXPECT_EQ(partimag.data(1, m), tampon.data(3, m));
  EXPECT_EQ(partimag.nomf(), "imagin");
}

TEST_F(fourier_test, WindowsWithoutWidthOrBeyondTheArrayAreRefusedAndTamponStays) {
  // k from 0.03 to 70 on the grid: a window may end past 2048 * 0.03 = 61.44.
  std::vector<float> k, y;
  for (int i = 1; i <= 2330; ++i) k.push_back(i * pas_tf), y.push_back(std::sin(5 * i * pas_tf));
  remplir_colonnes(calcul, {k, y}, 5);
  remplir_colonnes(tampon, {{1}, {2}}, 3);
  const struct { const char* what; fenetre_tf w; int n; refus_tf r; } cases[] = {
      {"limits out of order", {0, 3, 10, 4, 11, 1}, 2, refus_tf::ordre},
      {"power 0", {0, 3, 4, 10, 11, 1}, 0, refus_tf::ordre},
      {"power 4", {0, 3, 4, 10, 11, 1}, 4, refus_tf::ordre},
      {"x3 and x4 on one grid point", {0, 3, 4, 10.001f, 10.005f, 1}, 2, refus_tf::largeur},
      {"x1 and x2 on one grid point", {1, 3.001f, 3.005f, 10, 11, 1}, 2, refus_tf::largeur},
      {"Kaiser on one grid point", {3, 5.001f, 0, 0, 5.005f, 1}, 2, refus_tf::largeur},
      // k = 61.44 is element 2048, one past the array: an end at 61.43 lands there.
      {"an end at 61.43", {2, 3, 4, 60, 61.43f, 1}, 1, refus_tf::tableau},
      {"Kaiser tau 1000", {3, 3, 0, 0, 11, 1000}, 2, refus_tf::non_fini},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(tf__(c.w, pas_tf, c.n), c.r) << c.what;
    EXPECT_EQ(tampon.nnpt(), 1) << c.what;
  }
  // The transformed points are an even number from an even first one: an end at 61.41
  // (element 2047) keeps the points up to element 2046 and is transformed.
  EXPECT_EQ(tf__(fenetre_tf{2, 3, 4, 60, 61.40f, 1}, pas_tf, 1), refus_tf::aucun);
}

}  // namespace
