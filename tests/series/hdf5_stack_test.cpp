// The rows of an HDF5 stack read as absorption spectra: as ornik reads the same counts from
// pixel files, and the refusals of files that do not hold what the command line names.
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "core/workspace.h"
#include "series/hdf5_stack.h"
#include "shell/lecture.h"
#include "tests/series/h5_write.h"
#include "tests/support/workspace_fixture.h"
#include "treatments/calibration.h"

namespace {

// The tests write small HDF5 files into a fresh directory, open them through hdf5_stack and
// compare what comes back with values known by another way. The fixture fills one complete
// request, with a stack of 300 rows and its energy-pixel table; tests that need another range copy
// that request, and the others build files of their own. A stack is opened once, which settles its
// datasets and its row range, and rows are then read by index. Files written inside a test sit in
// an inner block, so their writer is gone before the stack opens them.
const std::string dispersive = std::string(FIXTURE_DIR) + "/dispersive";

// The energy-pixel table of the detector (truth.txt): the energy of pixel m and m.
void write_calibration(const std::string& path, int pixels = 1024) {
  // Column 0 holds the energy and column 1 the pixel number. A smaller count makes a table that
  // stops before the last pixels of the stack: with 512, pixels 512 to 1023 have no energy.
  done table;
  table.define(2, pixels);
  for (int p = 0; p < pixels; ++p) {
    table.ldata(0, p, static_cast<float>(h5w::dispersive_energy(p)));
    table.ldata(1, p, static_cast<float>(p));
  }
  // ASSERT_EQ leaves this helper only, not its caller, so after a failed write the calling test is
  // marked failed but goes on.
  ASSERT_EQ(write_data_file(path, table), write_result::ok);
}

class Hdf5Stack : public fresh_workspace {
protected:
  void SetUp() override {
    fresh_workspace::SetUp();
    h5 = dir + "stack.h5";
    ene = dir + "detector.ene";
    // Row 0 holds the counts of the fixture unchanged and the other rows are noisy copies of it,
    // so tests that need exact values read row 0.
    ASSERT_TRUE(h5w::write_dispersive_stack(h5, dispersive, 300));
    write_calibration(ene);
    // Every optional dataset and the calibration are named here, and no range is set, so opening
    // this request gives the whole stack. Tests that change it work on a copy.
    full.file = h5;
    full.data = "/entry/data/I";
    full.axis = "/entry/data/pixel";
    full.monitor = "/entry/monitor/I0";
    full.dark = "/entry/dark/I";
    full.dark_monitor = "/entry/dark/I0";
    full.calibration = ene;
  }
  std::string h5, ene;
  hdf5_request full;
};

TEST_F(Hdf5Stack, RowOfTheFilesCountsIsOrniksReadingOfTheFourPixelFilesCalibrated) {
  // ornik: four pixel files into I, I0, Inoir, I0noir, combined, then the energy-pixel table.
  fichier* slots[4] = {&I, &I0, &Inoir, &I0noir};
  // The order of slots is the order of the files: DATA1.PIX goes to I, DATA2.PIX to I0, DATA3.PIX
  // to Inoir and DATA4.PIX to I0noir. Swapping two would still read without an error but change
  // the absorption.
  for (int k = 0; k < 4; ++k) {
    nomfic[k] = dispersive + "/DATA" + std::to_string(k + 1) + ".PIX";
    std::string err;
    ASSERT_EQ(lire_fichier(*slots[k], k, 1, err), 1023) << err;
  }
  int npt = combiner_pix(4);
  // The combined curve still has pixel numbers in its first column; convertir_pixels turns them
  // into energies through the table just read, so the table has to be loaded first.
  calcul.data(data.data(), 2, npt);
  std::string err;
  ASSERT_EQ(read_data_file(ene, 2, energie, err), 1) << err;
  ASSERT_EQ(convertir_pixels(calcul, energie), 1);

  hdf5_stack stack;
  ASSERT_TRUE(stack.open(full, err)) << err;
  EXPECT_EQ(stack.first_row(), 0);
  // The end is one past the last row: 300 rows are numbered 0 to 299.
  EXPECT_EQ(stack.end_row(), 300);
  EXPECT_EQ(stack.row_name(17), "stack.h5[17]");
  done row;
  ASSERT_TRUE(stack.read_row(0, row, err)) << err;
  // Every pixel of the row is kept; the text reading drops the last one.
  ASSERT_EQ(row.nnpt(), 1024);
  ASSERT_EQ(npt, 1023);
  for (int j = 0; j < npt; ++j) {
    // Exact equality, not a tolerance: both ways must do the same arithmetic in the same precision
    // and order, and a harmless looking change of either side shows here.
    ASSERT_EQ(row.data(0, j), calcul.data(0, j)) << "energy of pixel " << j;
    ASSERT_EQ(row.data(1, j), calcul.data(1, j)) << "absorption of pixel " << j;
  }
  EXPECT_FLOAT_EQ(row.data(0, 0), 11700.0f);
  // The loop above stops at pixel 1022, where ornik's reading ends, so the last pixel of the row
  // is checked by its known energy.
  EXPECT_FLOAT_EQ(row.data(0, 1023), 12651.385f);
}

// Row 0 is the reference and takes no part in the mean, which runs over the 299 noisy rows. Only
// averaging makes the comparison sharp, as a single row is too noisy for it.
TEST_F(Hdf5Stack, NoisyRowsAverageToTheMeasurementAndShowTheArsenicEdge) {
  std::string err;
  hdf5_stack stack;
  ASSERT_TRUE(stack.open(full, err)) << err;
  done exact, row;
  ASSERT_TRUE(stack.read_row(0, exact, err)) << err;
  std::vector<double> mean(1024, 0.0);
  for (long r = 1; r < 300; ++r) {
    ASSERT_TRUE(stack.read_row(r, row, err)) << err;
    // The noise is in the counts alone; the energies come from one axis shared by the rows, so one
    // pixel is enough to check.
    ASSERT_EQ(row.data(0, 500), exact.data(0, 500));
    for (int j = 0; j < 1024; ++j) mean[j] += row.data(1, j) / 299.0;
  }
  // Counts of some 10^4: the noise of one pixel is about 1.5e-2 in absorption, of the
  // mean of 299 rows below 1e-3.
  double worst = 0;
  for (int j = 0; j < 1024; ++j) worst = std::max(worst, std::abs(mean[j] - exact.data(1, j)));
  // The largest of 1024 deviations is tested, not a typical one. With 1.5e-2 / sqrt(299), about
  // 9e-4, as the noise of the mean, the limit stands between five and six deviations away.
  EXPECT_LT(worst, 5e-3);
  // The As K edge (11867 eV) lies between pixels 170 and 200: the absorption jumps there.
  int below = -1, above = -1;
  for (int j = 0; j < 1024; ++j) {
    // Energies rise with the pixel, so below ends as the last pixel under 11840 eV and above keeps
    // the first over 11900 eV. That leaves 27 eV and 33 eV on the two sides of the edge, clear of
    // the jump itself.
    if (exact.data(0, j) < 11840) below = j;
    if (above < 0 && exact.data(0, j) > 11900) above = j;
  }
  EXPECT_GT(mean[above] - mean[below], 0.3);
}

TEST_F(Hdf5Stack, RowsRangeCombinationsAndThreads) {
  std::string err;
  // The forms of the absorption without some dark current, and without a monitor.
  struct Form {
    const char* what;
    bool monitor, dark, dark_monitor;
    float expected;  // the absorption of a pixel of counts I 900, I0 2000, darks 100 and 200
  };
  {
    h5w::file f(dir + "forms.h5");
    ASSERT_TRUE(f.ok());
    // Each dataset has one value throughout, so the expected absorption is the same whichever
    // pixel is looked at.
    ASSERT_TRUE(f.put_floats("/I", {2, 3}, {900, 900, 900, 900, 900, 900}));
    ASSERT_TRUE(f.put_floats("/I0", {3}, {2000, 2000, 2000}, H5T_IEEE_F64LE));
    ASSERT_TRUE(f.put("/dark", {3}, H5T_STD_I16LE, H5T_NATIVE_INT, std::vector<int>{100, 100, 100}));
    ASSERT_TRUE(f.put_floats("/dark0", {2, 3}, {200, 200, 200, 200, 200, 200}));
    ASSERT_TRUE(f.put_floats("/e", {3}, {11800, 11810, 11820}));
  }
  // Each dark is taken off its own counts before the ratio: with both, ln((2000 - 200) / (900 -
  // 100)) = ln 2.25, about 0.811. Without a monitor no logarithm is taken and the stored 900 comes
  // back as it is.
  const Form forms[] = {
      {"I and I0", true, false, false, std::log(2000.0f / 900.0f)},
      {"and the dark of I", true, true, false, std::log(2000.0f / 800.0f)},
      {"and both darks", true, true, true, std::log(1800.0f / 800.0f)},
      {"the dark of I0 alone", true, false, true, std::log(1800.0f / 900.0f)},
      {"an absorption already", false, false, false, 900.0f},
  };
  for (const Form& c : forms) {
    SCOPED_TRACE(c.what);
    hdf5_request q;
    q.file = dir + "forms.h5";
    q.data = "/I";
    q.axis = "/e";
    if (c.monitor) q.monitor = "/I0";
    if (c.dark) q.dark = "/dark";
    if (c.dark_monitor) q.dark_monitor = "/dark0";
    hdf5_stack s;
    ASSERT_TRUE(s.open(q, err)) << err;
    done row;
    // Row 1 rather than row 0, so that a monitor or dark of a single row has to serve a later row
    // as well.
    ASSERT_TRUE(s.read_row(1, row, err)) << err;
    // With no calibration named, the values of the axis are the energies themselves.
    EXPECT_EQ(row.data(0, 2), 11820.0f);
    EXPECT_FLOAT_EQ(row.data(1, 1), c.expected);
  }

  // --rows A:B takes rows A to B - 1, numbered by their index in the dataset.
  hdf5_request q = full;
  // The text leaves the end open; it becomes 300 when the stack is opened and the number of rows
  // is known.
  ASSERT_TRUE(parse_rows("250:", q, err)) << err;
  hdf5_stack stack;
  ASSERT_TRUE(stack.open(q, err)) << err;
  EXPECT_EQ(stack.first_row(), 250);
  EXPECT_EQ(stack.end_row(), 300);
  done row;
  // Row 249 exists in the file but lies before the requested range, so it is refused.
  EXPECT_FALSE(stack.read_row(249, row, err));

  // Rows read from several threads at once are those read one by one.
  std::vector<done> one(50), many(50);
  for (int k = 0; k < 50; ++k) ASSERT_TRUE(stack.read_row(250 + k, one[k], err)) << err;
  std::vector<std::thread> pool;
  for (int t = 0; t < 5; ++t)
    pool.emplace_back([&, t] {
      std::string e;
      // Thread t takes every fifth row from its own start: t = 2 reads rows 252, 257 and so on to
      // 297. No two threads write the same element, and each has its own error text, so only the
      // stack is shared.
      for (int k = t; k < 50; k += 5) stack.read_row(250 + k, many[k], e);
    });
  // The threads hold references to stack and many, and the results may be compared only once all
  // have ended. A row that failed in a thread shows below by its number of points.
  for (auto& t : pool) t.join();
  for (int k = 0; k < 50; ++k) {
    ASSERT_EQ(many[k].nnpt(), 1024) << k;
    for (int j = 0; j < 1024; ++j) ASSERT_EQ(many[k].data(1, j), one[k].data(1, j));
  }
}

TEST_F(Hdf5Stack, ADamagedRowFailsAloneAndTheRowsAroundItRead) {
  // Rows stored compressed one a chunk; the chunk of row 3 replaced by bytes that do not
  // inflate.
  const std::string path = dir + "damaged.h5";
  {
    h5w::file f(path);
    ASSERT_TRUE(f.put_floats("/e", {16}, std::vector<float>(16, 11900.0f)));
    // One row a chunk keeps the damage to one row; a chunk of several rows would take its
    // neighbours along.
    hsize_t dims[2] = {8, 16}, chunk[2] = {1, 16};
    hid_t space = H5Screate_simple(2, dims, nullptr);
    hid_t dcpl = H5Pcreate(H5P_DATASET_CREATE);
    H5Pset_chunk(dcpl, 2, chunk);
    H5Pset_deflate(dcpl, 6);
    hid_t ds = H5Dcreate2(f.id(), "/I", H5T_IEEE_F32LE, space, H5P_DEFAULT, dcpl, H5P_DEFAULT);
    std::vector<float> v(128);
    // Integer division gives each row one value, its index plus one: k = 32 to 47 is row 2 and
    // holds 3.
    for (int k = 0; k < 128; ++k) v[k] = static_cast<float>(k / 16 + 1);
    ASSERT_GE(H5Dwrite(ds, H5T_NATIVE_FLOAT, H5S_ALL, H5S_ALL, H5P_DEFAULT, v.data()), 0);
    hsize_t at[2] = {3, 0};
    const char junk[] = "not a deflated chunk at all";
    // H5Dwrite_chunk stores the bytes as given, past the filters, and the mask 0 claims that all
    // filters were applied. A later read therefore tries to inflate them and fails.
    ASSERT_GE(H5Dwrite_chunk(ds, H5P_DEFAULT, 0, at, sizeof junk, junk), 0);
    // HDF5 by default keeps a file open while an object in it is open, so the dataset is closed
    // before f goes out of scope.
    H5Dclose(ds);
    H5Pclose(dcpl);
    H5Sclose(space);
  }
  hdf5_request q;
  q.file = path;
  q.data = "/I";
  q.axis = "/e";
  hdf5_stack s;
  std::string err;
  // Opening succeeds in spite of the damage: a bad chunk is found when its row is read.
  ASSERT_TRUE(s.open(q, err)) << err;
  done row;
  for (long r : {0L, 2L, 4L, 7L}) {
    ASSERT_TRUE(s.read_row(r, row, err)) << r << ": " << err;
    EXPECT_EQ(row.data(1, 5), static_cast<float>(r + 1));
  }
  // Emptied so that the texts looked for below can come only from the failure of row 3.
  err.clear();
  EXPECT_FALSE(s.read_row(3, row, err));
  for (const char* t : {"damaged.h5", "dataset /I", "row 3 cannot be read"})
    EXPECT_NE(err.find(t), std::string::npos) << err;
  // The same stack and the same row are used after the failure, which must leave neither of them
  // unusable.
  ASSERT_TRUE(s.read_row(2, row, err)) << err;
  EXPECT_EQ(row.data(1, 0), 3.0f);
}

TEST(Hdf5Rows, RangeTexts) {
  struct Case {
    const char* text;
    bool ok;
    long first, end;
  };
  // The end is exclusive, so 5:5 would hold no row and is refused like a reversed range. An end of
  // -1 stands for one left open, to be settled against the dataset later. The last number has 20
  // digits, more than a 64-bit long can hold.
  const Case cases[] = {
      {"10:20", true, 10, 20}, {":5", true, 0, 5},    {"9000:", true, 9000, -1},
      {":", true, 0, -1},      {"5:5", false, 0, 0},  {"7:3", false, 0, 0},
      {"-1:3", false, 0, 0},   {"1:2:3", false, 0, 0}, {"12", false, 0, 0},
      {"a:b", false, 0, 0},    {"1:99999999999999999999", false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    hdf5_request q;
    std::string err;
    EXPECT_EQ(parse_rows(c.text, q, err), c.ok) << err;
    if (c.ok) {
      EXPECT_EQ(q.first, c.first);
      EXPECT_EQ(q.end, c.end);
    } else {
      // The message must quote the text that was refused.
      EXPECT_NE(err.find(c.text), std::string::npos) << err;
    }
  }
}

TEST_F(Hdf5Stack, RefusalsNameTheFileAndTheDataset) {
  {
    h5w::file f(dir + "odd.h5");
    ASSERT_TRUE(f.ok());
    // This is the reference shape, 2 rows of 4 pixels. The other datasets each break one rule
    // against it, in the number of dimensions, of values or of rows, or in the type.
    ASSERT_TRUE(f.put_floats("/I", {2, 4}, std::vector<float>(8, 5.0f)));
    ASSERT_TRUE(f.put_floats("/line", {4}, {1, 2, 3, 4}));
    ASSERT_TRUE(f.put_floats("/short", {3}, {1, 2, 3}));
    ASSERT_TRUE(f.put_floats("/cube", {2, 2, 4}, std::vector<float>(16, 1.0f)));
    ASSERT_TRUE(f.put_floats("/three_rows", {3, 4}, std::vector<float>(12, 1.0f)));
    ASSERT_TRUE(f.put_text("/names", {"a", "b", "c", "d"}));
    ASSERT_TRUE(f.group("/entry"));
  }
  // One text file serves two cases: as a stack that is not HDF5, and as a calibration that is not
  // an energy-pixel table.
  put_file(dir + "text.h5", "energy I0 I\n11800 2000 900\n");
  write_calibration(dir + "small.ene", 512);
  struct Case {
    const char* what;
    std::string file, data, axis, monitor, dark, calibration;
    // Every text listed has to appear in the message, in any order; the rest of the wording is
    // free to change.
    std::vector<std::string> said;  // texts the message holds
  };
  const std::string odd = dir + "odd.h5";
  const Case cases[] = {
      {"not HDF5", dir + "text.h5", "/I", "/line", "", "", "", {"text.h5", "not an HDF5 file", "/I"}},
      {"no such file", dir + "none.h5", "/I", "/line", "", "", "", {"none.h5", "/I"}},
      {"a dataset missing", odd, "/I", "/axis", "", "", "", {"odd.h5", "/axis", "no such dataset"}},
      {"a group on the way missing", odd, "/entry/data/I", "/line", "", "", "", {"odd.h5", "/entry/data/I", "no such dataset"}},
      {"a group, not a dataset", odd, "/entry", "/line", "", "", "", {"odd.h5", "/entry", "not a dataset"}},
      {"data of one dimension", odd, "/line", "/line", "", "", "", {"odd.h5", "/line", "1-D, 2-D"}},
      {"data of three dimensions", odd, "/cube", "/line", "", "", "", {"/cube", "3-D"}},
      {"an axis of two dimensions", odd, "/I", "/I", "", "", "", {"odd.h5", "dataset /I", "2-D, 1-D needed"}},
      {"an axis of another length", odd, "/I", "/short", "", "", "", {"odd.h5", "/short", "3 values", "hold 4"}},
      {"a monitor of another length", odd, "/I", "/line", "/short", "", "", {"/short", "3 values"}},
      {"a monitor of other rows", odd, "/I", "/line", "/three_rows", "", "", {"/three_rows", "3 rows"}},
      {"a monitor of three dimensions", odd, "/I", "/line", "/cube", "", "", {"/cube", "3-D"}},
      {"texts", odd, "/I", "/names", "", "", "", {"odd.h5", "/names", "non-numeric", "text"}},
      {"a dark current without a monitor", odd, "/I", "/line", "", "/line", "", {"odd.h5", "--monitor"}},
      {"pixels beyond the table", h5, "/entry/data/I", "/entry/data/pixel", "", "", dir + "small.ene",
       {"stack.h5", "/entry/data/pixel", "small.ene", "512 pixels"}},
      {"a table that cannot be read", h5, "/entry/data/I", "/entry/data/pixel", "", "", dir + "text.h5",
       {"text.h5", "energy-pixel table"}},
      {"a relative dataset path", odd, "I", "/line", "", "", "", {"odd.h5", "\"/\""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    hdf5_request q;
    q.file = c.file;
    q.data = c.data;
    q.axis = c.axis;
    q.monitor = c.monitor;
    q.dark = c.dark;
    q.calibration = c.calibration;
    hdf5_stack s;
    std::string err;
    EXPECT_FALSE(s.open(q, err));
    for (const std::string& t : c.said) EXPECT_NE(err.find(t), std::string::npos) << err;
  }
  // Values stored through a compression filter this library lacks (here one of the test's
  // own, known while the file is written, then forgotten): refused at the start, not row by row.
  {
    const H5Z_filter_t id = 32123;
    // The filter hands its bytes back unchanged. It returns n because HDF5 takes a returned size
    // of 0 as a failure.
    const H5Z_class2_t identity = {H5Z_CLASS_T_VERS, id, 1, 1, "identity", nullptr, nullptr,
                                   [](unsigned, size_t, const unsigned[], size_t n, size_t*,
                                      void**) -> size_t { return n; }};
    ASSERT_GE(H5Zregister(&identity), 0);
    {
      h5w::file f(dir + "filtered.h5");
      ASSERT_TRUE(f.put_floats("/e", {8}, {1, 2, 3, 4, 5, 6, 7, 8}));
      hsize_t dims[2] = {4, 8}, chunk[2] = {2, 8};
      hid_t space = H5Screate_simple(2, dims, nullptr);
      hid_t dcpl = H5Pcreate(H5P_DATASET_CREATE);
      H5Pset_chunk(dcpl, 2, chunk);
      // Mandatory makes the write fail if the filter cannot run; an optional filter would be
      // passed over and the chunks stored without it.
      H5Pset_filter(dcpl, id, H5Z_FLAG_MANDATORY, 0, nullptr);
      hid_t ds = H5Dcreate2(f.id(), "/I", H5T_IEEE_F32LE, space, H5P_DEFAULT, dcpl, H5P_DEFAULT);
      std::vector<float> v(32, 3.0f);
      EXPECT_GE(H5Dwrite(ds, H5T_NATIVE_FLOAT, H5S_ALL, H5S_ALL, H5P_DEFAULT, v.data()), 0);
      H5Dclose(ds);
      H5Pclose(dcpl);
      H5Sclose(space);
    }
    // The filter is dropped only after the dataset and file are closed: chunks waiting in the
    // cache still go through it when they are flushed, and HDF5 does not unregister a filter that
    // an open dataset uses.
    ASSERT_GE(H5Zunregister(id), 0);
    hdf5_request q;
    q.file = dir + "filtered.h5";
    q.data = "/I";
    q.axis = "/e";
    hdf5_stack s;
    std::string err;
    EXPECT_FALSE(s.open(q, err));
    for (const char* t : {"filtered.h5", "dataset /I", "cannot be read"})
      EXPECT_NE(err.find(t), std::string::npos) << err;
  }
  // Rows beyond the dataset.
  hdf5_request q = full;
  // The range starts inside the 300 rows and runs past them. It is refused whole, not cut to
  // 290:300, and the message gives the valid indices with the last one included.
  q.first = 290;
  q.end = 310;
  hdf5_stack s;
  std::string err;
  EXPECT_FALSE(s.open(q, err));
  EXPECT_NE(err.find("rows 290:310"), std::string::npos) << err;
  EXPECT_NE(err.find("0 to 299"), std::string::npos) << err;
}

}  // namespace
