// The data table: allocators, shape and extremes, copies, and the table arithmetic.
#include "core/done.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A table of columns given as vectors of the same length.
done table_of(const std::vector<std::vector<float>>& cols) {
  // The outer vector holds the columns and the number of points is taken from the first one, so at
  // least one column is needed.
  int dim = static_cast<int>(cols.size());
  int npt = static_cast<int>(cols[0].size());
  float** m = matriz(dim, npt);
  for (int i = 0; i < dim; ++i)
    for (int j = 0; j < npt; ++j) m[i][j] = cols[i][j];
  done t;
  t.data(m, dim, npt);
  // The matrix can be freed at once because data() has copied its values into the table.
  free_matriz(m);
  return t;
}

// A two-column table x = x0 + i * step (i < n), y = f(x).
done sampled(float x0, float step, int n, float (*f)(float)) {
  std::vector<float> x(n), y(n);
  // Each x is computed from i rather than by adding the step again and again, so rounding errors
  // do not pile up along the grid.
  for (int i = 0; i < n; ++i) {
    x[i] = x0 + i * step;
    y[i] = f(x[i]);
  }
  return table_of({x, y});
}

float line_2x(float x) { return 2 * x; }
float constant_1(float) { return 1.0f; }

TEST(Allocators, MatrixRowsLieInOneBlock) {
  float** m = matriz(3, 4);
  // Rows follow one another without gaps, so m[0] can be indexed over the whole matrix: element 11
  // is row 2, column 3, since 2 * 4 + 3 = 11.
  EXPECT_EQ(m[1] - m[0], 4);
  EXPECT_EQ(m[2] - m[0], 8);
  for (int k = 0; k < 12; ++k) m[0][k] = static_cast<float>(k);
  EXPECT_EQ(m[2][3], 11.0f);
  free_matriz(m);

  char** c = match(2, 5);
  EXPECT_EQ(c[1] - c[0], 5);
  free_match(c);
  int* iv = ivect(3);
  iv[2] = 7;
  EXPECT_EQ(iv[2], 7);
  free_ivect(iv);
}

TEST(Extremes, TiesKeepFirstValueAndEqualColumnHasEqualExtremes) {
  // In the column of 2s, extremes started from 0 instead of from a value of the column would give
  // a minimum of 0.
  done t = table_of({{3, 1, 4, 1, 5}, {2, 2, 2, 2, 2}});
  EXPECT_EQ(t.mini(0), 1.0f);
  EXPECT_EQ(t.maxi(0), 5.0f);
  EXPECT_EQ(t.mini(1), 2.0f);
  EXPECT_EQ(t.maxi(1), 2.0f);
}

TEST(Table, NewTableIsEmptyWithOneCell) {
  done t;
  EXPECT_EQ(t.dimen(), 0);
  EXPECT_EQ(t.nnpt(), 0);
  EXPECT_EQ(t.color(), 14);
  // Even with no column and no point, cell (0, 0) can be read and holds 0.
  EXPECT_EQ(t.data(0, 0), 0.0f);
}

TEST(Table, DataReshapesAndComputesExtremes) {
  done t;
  // The larger shape set first makes sure that data() replaces it, rather than filling a corner of
  // the 4 by 1000 table.
  t.define(4, 1000);
  std::vector<float> a{5, -1, 3, 9, 0}, b{0.5f, 0.25f, 7, 1, -3};
  done src = table_of({a, b});
  t.data(src.data(), 2, 5);
  EXPECT_EQ(t.dimen(), 2);
  EXPECT_EQ(t.nnpt(), 5);
  EXPECT_EQ(t.mini(0), -1.0f);
  EXPECT_EQ(t.maxi(0), 9.0f);
  EXPECT_EQ(t.mini(1), -3.0f);
  EXPECT_EQ(t.maxi(1), 7.0f);
  EXPECT_EQ(t.col(1)[2], 7.0f);
}

TEST(Table, LdataLeavesExtremesUntilCopiedAnewEvenFromItsOwnStorage) {
  done t = table_of({{0, 1, 2}, {1, 2, 3}});
  // ldata() writes the cell alone, so the maximum stays at 3 until data() goes through the values
  // again. In the call below the source is the table's own storage, which must not be released or
  // overwritten before it has been copied.
  t.ldata(1, 2, 50.0f);
  EXPECT_EQ(t.maxi(1), 3.0f);
  t.data(t.data(), t.dimen(), t.nnpt());  // its own values, copied anew
  EXPECT_EQ(t.maxi(1), 50.0f);
  EXPECT_EQ(t.data(1, 2), 50.0f);
}

TEST(Table, CopiesAreDeepAndMovesLeaveAnEmptyTable) {
  done a = table_of({{0, 1}, {5, 6}});
  a.color(3);
  done b(a);
  b.ldata(1, 0, 99.0f);
  EXPECT_EQ(a.data(1, 0), 5.0f);
  EXPECT_EQ(b.color(), 3);

  done c;
  c.color(9);
  c = a;  // assignment copies the table, not the colour
  EXPECT_EQ(c.nnpt(), 2);
  EXPECT_EQ(c.color(), 9);
  c = c;
  EXPECT_EQ(c.data(1, 1), 6.0f);

  // The copy constructor took the colour along, unlike the assignment above. After the move the
  // source must report no points and no columns, since it can still be asked.
  done d(std::move(b));
  EXPECT_EQ(d.data(1, 0), 99.0f);
  EXPECT_EQ(b.nnpt(), 0);
  EXPECT_EQ(b.dimen(), 0);
  std::vector<done> many(3, a);  // copies and moves inside a vector
  many.push_back(d);
  EXPECT_EQ(many[3].data(1, 0), 99.0f);
}

TEST(Bracket, IncreasingAndDecreasingTables) {
  // For an increasing table the result is the number of values below x, for a decreasing one the
  // number at or above x. An exact hit shows the difference: 3 in the first gives 2, and 4 in the
  // second gives 1.
  const float up[] = {1, 2, 3, 4};
  const float down[] = {4, 3, 2, 1};
  struct Case {
    const float* t;
    float x;
    int j;
  } cases[] = {
      {up, 1, 0},   {up, 0.5f, 0}, {up, 2.5f, 2}, {up, 3, 2},    {up, 4, 3},    {up, 5, 4},
      {down, 5, 0}, {down, 4, 1},  {down, 2.5f, 2}, {down, 0.5f, 4},
  };
  for (const Case& c : cases) EXPECT_EQ(bracket_index(c.t, 4, c.x), c.j) << c.x;
}

TEST(Arithmetic, ConstantRaisesOrdinatesOnly) {
  done pha = table_of({{2, 3, 4}, {-1, 0, 1.5f}});
  done up = pha + 3.1415927f;
  EXPECT_EQ(up.data(0, 1), 3.0f);
  EXPECT_FLOAT_EQ(up.data(1, 0), -1 + 3.1415927f);
  EXPECT_FLOAT_EQ(up.maxi(1), 1.5f + 3.1415927f);
  EXPECT_EQ(pha.data(1, 0), -1.0f);
}

TEST(Arithmetic, SumOnCommonGrid) {
  done a = sampled(0, 0.1f, 101, line_2x);
  done b = sampled(5, 0.1f, 101, constant_1);
  // The buffer has room for the points of both tables together, here 202, while the common grid
  // takes 52.
  std::vector<float> grid(a.nnpt() + b.nnpt());
  int n = give_overlap_domain(a, b, grid.data());
  ASSERT_EQ(n, 52);
  EXPECT_FLOAT_EQ(grid[0], a.data(0, 50));
  // The tables cover 0 to 10 and 5 to 15. Their overlap, 5 to 10, is divided into 51 equal steps,
  // which with both ends makes 52 points.
  EXPECT_NEAR(grid[1] - grid[0], 5.0f / 51, 1e-5);
  EXPECT_NEAR(grid[51], 10.0f, 1e-4);

  done s = a + b;
  ASSERT_EQ(s.nnpt(), 52);
  ASSERT_EQ(s.dimen(), 2);
  // Both functions are straight lines, so linear interpolation gives 2x + 1 exactly and the
  // tolerance covers rounding only.
  for (int i = 0; i < 52; ++i) EXPECT_NEAR(s.data(1, i), 2 * s.data(0, i) + 1, 1e-4) << i;
}

TEST(Arithmetic, SumWithoutOverlapOrColumnsIsACopyOfTheSecond) {
  done a = sampled(0, 1, 5, line_2x);
  done b = sampled(10, 1, 5, constant_1);
  // The ranges 0 to 4 and 10 to 14 do not meet, so no grid is written and the buffer may be null.
  EXPECT_EQ(give_overlap_domain(a, b, nullptr), 0);
  done s = a + b;
  ASSERT_EQ(s.nnpt(), 5);
  EXPECT_EQ(s.data(0, 0), 10.0f);
  EXPECT_EQ(s.data(1, 4), 1.0f);

  done single = table_of({{1, 2, 3}});
  EXPECT_EQ((single + b).data(0, 0), 10.0f);
}

TEST(Arithmetic, SumInterpolatesBeyondTheEndsWithTheOuterPoints) {
  // b's range lies inside a's last interval: a is extended by its last two points.
  done a = table_of({{0, 1, 2}, {0, 10, 30}});
  done b = table_of({{1.5f, 2.0f}, {0, 0}});
  done s = a + b;
  ASSERT_GT(s.nnpt(), 1);
  // b is zero, so the sum shows a alone. Between x = 1 and x = 2 it climbs from 10 to 30, which
  // gives 20 at 1.5 and 30 at 2.
  EXPECT_NEAR(s.data(1, 0), 20.0f, 1e-5);
  EXPECT_NEAR(s.data(1, s.nnpt() - 1), 30.0f, 1e-5);
}

TEST(Arithmetic, SumWhenTheSecondHasMoreColumnsReadsNothingOutside) {
  done a = table_of({{0, 1, 2}, {1, 1, 1}});
  done b = table_of({{0, 1, 2}, {1, 2, 3}, {7, 8, 9}});
  done s = a + b;
  ASSERT_EQ(s.dimen(), 3);
  EXPECT_NEAR(s.data(1, 0), 2.0f, 1e-6);
  // The third column exists in b alone and passes through unchanged, while the second is added: 1
  // + 1 = 2.
  EXPECT_NEAR(s.data(2, 0), 7.0f, 1e-6);
}

TEST(Arithmetic, Derivative) {
  // The slopes of the three intervals are 2, 1 and 2. An inner point takes the plain mean of its
  // two neighbours, whatever their widths, and an end point the one slope it has.
  done t = table_of({{0, 1, 3, 6}, {0, 2, 4, 10}});
  done d = t.der();
  EXPECT_EQ(d.data(0, 2), 3.0f);
  EXPECT_FLOAT_EQ(d.data(1, 0), 2.0f);
  EXPECT_FLOAT_EQ(d.data(1, 1), (2.0f + 1.0f) / 2);
  EXPECT_FLOAT_EQ(d.data(1, 2), (1.0f + 2.0f) / 2);
  EXPECT_FLOAT_EQ(d.data(1, 3), 2.0f);

  // Where two abscissas are equal the step is taken as 1e-20 to avoid a division by zero, so the
  // slope here is 1e-19 / 1e-20 = 10.
  done same_x = table_of({{1, 1, 2}, {0, 1e-19f, 1}});
  EXPECT_FLOAT_EQ(same_x.der().data(1, 0), 1e-19f / 1e-20f);
}

TEST(Arithmetic, Position) {
  // The result is the first index whose value reaches x, so 2.5 gives 2, the place of 3. A value
  // outside the column's range, or a column that does not exist, gives -1.
  done t = table_of({{1, 2, 3, 4}, {0, 0, 0, 0}});
  struct Case {
    float x;
    int col;
    int want;
  } cases[] = {{0.5f, 0, -1}, {1, 0, 0}, {2.5f, 0, 2}, {3, 0, 2}, {4, 0, 3},
               {4.5f, 0, -1}, {1, 5, -1}, {1, -1, -1}};
  for (const Case& c : cases) EXPECT_EQ(t.position(c.x, c.col), c.want) << c.x << " col " << c.col;
}

TEST(Arithmetic, Cut) {
  std::vector<float> x, y;
  // The grid goes from 0 to 20 by 0.5 with y = 2x. Both limits of a cut move up to the next grid
  // point, so 3.2 to 11.2 keeps 3.5 to 11.5, or 8 / 0.5 + 1 = 17 points. A limit beyond one end
  // stops at that end; reversed limits or a range wholly outside return all 41 points.
  for (int i = 0; i <= 40; ++i) {
    x.push_back(i * 0.5f);
    y.push_back(i);
  }
  done t = table_of({x, y});
  struct Case {
    float a, b;
    int npt;
    float first, last;
  } cases[] = {
      {3, 11, 17, 3.0f, 11.0f},     {3.2f, 11.2f, 17, 3.5f, 11.5f}, {12, 11, 41, 0, 20},
      {-5, 2, 5, 0, 2},             {18, 30, 5, 18, 20},            {21, 30, 41, 0, 20},
      {-3, -1, 41, 0, 20},
  };
  for (const Case& c : cases) {
    done r = t.cut(c.a, c.b);
    ASSERT_EQ(r.nnpt(), c.npt) << c.a << ".." << c.b;
    EXPECT_EQ(r.data(0, 0), c.first);
    EXPECT_EQ(r.data(0, r.nnpt() - 1), c.last);
    EXPECT_EQ(r.data(1, 0), c.first * 2);
    EXPECT_EQ(r.mini(0), c.first);
  }
}

TEST(Arithmetic, GenFunc) {
  const float x[] = {0, 1, 2};
  // The table starts as three columns of one point, so gen_func() has to reshape it to two columns
  // of three.
  done t = table_of({{9}, {9}, {9}});
  t.gen_func(x, 3, [](float v) { return v * v; });
  ASSERT_EQ(t.dimen(), 2);
  ASSERT_EQ(t.nnpt(), 3);
  EXPECT_EQ(t.data(1, 2), 4.0f);
  EXPECT_EQ(t.maxi(1), 4.0f);
}

}  // namespace
