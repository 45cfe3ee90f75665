// The constant-time table position gives the bisection's index on every k': the real GaAs
// tables over dense k' values (every tabulated k and its float neighbours included), the k'
// of the fit's points for several edge shifts, and the tables it must leave to the bisection.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/fichier.h"
#include "numeric/exafs.h"
#include "core/table_grid.h"

namespace {

const std::string gaas = std::string(FIXTURE_DIR) + "/gaas/";

done load(const std::string& name) {
  done t;
  std::string err;
  EXPECT_EQ(read_data_file(gaas + name, 2, t, err), 1) << err;
  return t;
}

// Every x of xs against the bisection on t's k column; returns the count of exact ties.
int expect_same_index(const done& t, const std::vector<float>& xs, const char* what) {
  const table_grid g(t.col(0), t.nnpt());
  EXPECT_TRUE(g.covers(t.col(0), t.nnpt()));
  int ties = 0, wrong = 0;
  for (float x : xs) {
    const int want = bracket_index(t.col(0), t.nnpt(), x);
    if (g.index(x) != want && wrong++ < 5) ADD_FAILURE() << what << ": x " << x << " gives " << g.index(x) << ", the bisection " << want;
    if (want >= 0 && want < t.nnpt() && t.col(0)[want] == x) ties++;
  }
  EXPECT_EQ(wrong, 0) << what;
  return ties;
}

TEST(TableGrid, SameIndexAsTheBisectionOnTheGaasTables) {
  const done pha = load("gaas_feff.pha"), amp = load("gaas_feff.amp");
  const done exk = load("gaas_larch.exk");
  const done tables[4] = {pha, amp, pha.der(), amp.der()};
  for (const done& t : tables) {
    std::vector<float> xs;
    const float* k = t.col(0);
    for (int i = 0; i < t.nnpt(); i++) {  // every tabulated k and the floats on either side
      xs.push_back(k[i]);
      xs.push_back(std::nextafter(k[i], -1e9f));
      xs.push_back(std::nextafter(k[i], 1e9f));
    }
    for (int i = -20000; i <= 240000; i++) xs.push_back(i * 1e-4f);  // dense, past both ends
    // The fit's k' = sqrt(k^2 - c E0) on the experiment's points; with E0 = 0 each falls on
    // a tabulated k.
    for (float e0 : {0.0f, 3.8f, -2.5f, 1e-3f, 10.0f}) {
      for (int i = 0; i < exk.nnpt(); i++) {
        const float kk = exk.col(0)[i];
        const float q = kk * kk - static_cast<float>(c_E0 * e0);
        xs.push_back(q > 0.0f ? std::sqrt(q) : -std::sqrt(-q));
      }
    }
    for (float x : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                    -std::numeric_limits<float>::infinity(), -0.0f, 1e30f, -1e30f})
      xs.push_back(x);
    EXPECT_GT(expect_same_index(t, xs, "GaAs table"), t.nnpt()) << "every tabulated k is a tie";
  }
}

// Builds a table with the given k column.
done table_of(const std::vector<float>& k) {
  float** m = matriz(2, static_cast<int>(k.size()));
  for (size_t i = 0; i < k.size(); i++) {
    m[0][i] = k[i];
    m[1][i] = static_cast<float>(i);
  }
  done t;
  t.data(m, 2, static_cast<int>(k.size()));
  free_matriz(m);
  return t;
}

TEST(TableGrid, IrregularRepeatedDecreasingAndShortTablesGiveTheBisectionsIndex) {
  std::vector<float> jump, repeated, decreasing, wild;
  for (int i = 0; i < 300; i++) jump.push_back(i < 150 ? 0.01f * i : 5.0f + 0.5f * i);
  for (int i = 0; i < 300; i++) repeated.push_back(0.05f * (i / 3));
  for (int i = 0; i < 300; i++) decreasing.push_back(20.0f - 0.05f * i);
  for (int i = 0; i < 300; i++) wild.push_back(i % 7 == 0 ? -1.0f : 0.05f * i);  // not monotonic
  const std::vector<float> cases[] = {jump, repeated, decreasing, wild, {2.0f}, {1.0f, 1.0f},
                                      {0.0f, std::numeric_limits<float>::quiet_NaN(), 2.0f}};
  for (const auto& k : cases) {
    const done t = table_of(k);
    std::vector<float> xs;
    for (int i = -500; i <= 9000; i++) xs.push_back(i * 0.0125f);
    for (float v : k) xs.insert(xs.end(), {v, std::nextafter(v, -1e9f), std::nextafter(v, 1e9f)});
    expect_same_index(t, xs, "table");
  }
}

TEST(TableGrid, ValueOfATableChangedSinceItsGridIsTheBisections) {
  done t = table_of({0.0f, 1.0f, 2.0f, 3.0f});
  const table_grid g(t.col(0), t.nnpt());
  EXPECT_EQ(table_value(t, g, 1.5f), 2.0f);
  t = table_of({0.0f, 0.5f, 1.0f, 1.5f, 2.0f});  // new storage: the grid no longer covers it
  EXPECT_FALSE(g.covers(t.col(0), t.nnpt()));
  EXPECT_EQ(table_value(t, g, 1.2f), table_value(t, 1.2f));
  const table_grid h(t.col(0), t.nnpt());
  EXPECT_TRUE(h.covers(t.col(0), t.nnpt()));
  t.ldata(0, 4, 1.5f);  // changed in place at its end: no longer the column it was built on
  EXPECT_FALSE(h.covers(t.col(0), t.nnpt()));
}

}  // namespace
