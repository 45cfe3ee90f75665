// A series cut into parts by position and joined again: the slices, and the merge that
// gives the table of a one-part run or names the parts that are missing or incomplete.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/hostfs.h"
#include "series/parts.h"
#include "tests/support/scratch_dir.h"

namespace {

// A list of spectra is cut into slices by position, each part leaves its table, JSON lines and a
// closing record under its own stem, and a merge joins them. The tests check the slices and the
// texts that name a part first, then imitate finished parts with made-up rows, so no spectrum is
// treated. The merge is held to two results: the very bytes of an uncut run, or a message naming
// the part at fault with the earlier table left alone.
TEST(Parts, SlicesCoverTheListInOrderAndDifferByOneAtMost) {
  struct Case {
    long total;
    int count;
    std::vector<long> begins;  // of parts 1..count, then the end of the last
  };
  // The bounds are total * i / count rounded down: 10 in 3 gives 3 and 6, so the parts hold 3, 3
  // and 4. With more parts than spectra some are empty: 2 in 4 leaves parts 1 and 3 without a row.
  const Case cases[] = {
      {40, 4, {0, 10, 20, 30, 40}},
      {10, 3, {0, 3, 6, 10}},
      {2, 4, {0, 0, 1, 1, 2}},
      {0, 2, {0, 0, 0}},
      {7, 1, {0, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.total) + " in " + std::to_string(c.count));
    for (int i = 1; i <= c.count; ++i) {
      long b = -1, e = -1;
      part_slice(c.total, {i, c.count}, b, e);
      EXPECT_EQ(b, c.begins[i - 1]) << "part " << i;
      EXPECT_EQ(e, c.begins[i]) << "part " << i;
    }
  }
  // Any list: consecutive, covering, balanced; no overflow for a huge list.
  for (long total : {1L, 99L, 100000L, 4000000000000000000L})
    for (int n : {1, 3, 7, 64, 1000}) {
      // The extremes start at opposite ends, so the first part sets both.
      long prev = 0, lo = total, hi = 0;
      for (int i = 1; i <= n; ++i) {
        long b, e;
        part_slice(total, {i, n}, b, e);
        // Each part must begin where the one before ended; this rules out gaps and overlaps at
        // once.
        ASSERT_EQ(b, prev);
        lo = std::min(lo, e - b);
        hi = std::max(hi, e - b);
        prev = e;
      }
      EXPECT_EQ(prev, total);
      EXPECT_LE(hi - lo, 1);
    }
  long b, e;
  // A default part_spec is the whole list, and its stem is the plain name that the merged table
  // also has.
  part_slice(12, part_spec{}, b, e);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(e, 12);
  EXPECT_EQ(part_stem({3, 4}), "series.3-of-4");
  EXPECT_EQ(part_stem(part_spec{}), "series");
}

TEST(Parts, PartTexts) {
  struct Case {
    const char* text;
    bool ok;
    int index, count;
  };
  // The index counts from 1 to the count, both included. Anything after the second number is
  // refused, and so is a count too large for an int.
  const Case cases[] = {
      {"1/4", true, 1, 4},     {"4/4", true, 4, 4},   {"1/1", true, 1, 1},
      {"0/4", false, 0, 0},    {"5/4", false, 0, 0},  {"2", false, 0, 0},
      {"/4", false, 0, 0},     {"2/", false, 0, 0},   {"-1/4", false, 0, 0},
      {"1/4x", false, 0, 0},   {"1/0", false, 0, 0},  {"1/99999999999999", false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    part_spec p;
    std::string err;
    ASSERT_EQ(parse_part(c.text, p, err), c.ok) << err;
    if (c.ok) {
      EXPECT_EQ(p.index, c.index);
      EXPECT_EQ(p.count, c.count);
    } else {
      EXPECT_NE(err.find(c.text), std::string::npos);
    }
  }
  EXPECT_EQ(run_fingerprint({"a", "bc"}), run_fingerprint({"a", "bc"}));
  // Joined end to end both lists read "abc", so the fingerprint must also depend on where one text
  // stops and the next begins.
  EXPECT_NE(run_fingerprint({"a", "bc"}), run_fingerprint({"ab", "c"}));
}

// A run of total spectra: the rows a run writes for positions [b, e), in the columns of the
// series table.
const std::string header = "number\tspectrum\tstatus\tN1\tR1\tedge\treason\n";
// A row depends on its position alone, so the rows of the parts set end to end equal those of one
// run. Position 14 gives number 000015, s014.dat and R1 2.4140. The default -1 matches no
// position, so every row is ok.
std::string tsv_rows(long b, long e, long failed_at = -1) {
  std::string s;
  for (long p = b; p < e; ++p) {
    char line[160];
    std::snprintf(line, sizeof line, "%06ld\ts%03ld.dat\t%s\t4.0\t%.4f\t11867.5\t%s\n", p + 1, p,
                  p == failed_at ? "failed" : "ok", 2.40 + 0.001 * p,
                  p == failed_at ? "FIT: singular matrix" : "");
    s += line;
  }
  return s;
}
std::string jsonl_rows(long b, long e) {
  std::string s;
  for (long p = b; p < e; ++p)
    s += "{\"file\":\"s" + std::to_string(p) + ".dat\",\"R1\":" + std::to_string(2.4 + 0.001 * p) + "}\n";
  return s;
}

// The members are public because the cases below change the fixture through a Merge&, which a
// derived test could not do with protected ones.
class Merge : public ::testing::Test {
public:
  // Part i of n of a run of total spectra, as the run leaves it when it ends.
  void run_part(int i, int n, long total, const std::string& run = "cafe", long failed_at = -1) {
    part_spec p{i, n};
    // The order is that of a real run: begin_part first, the two files next, finish_part last. A
    // part stopped on its way thus has no closing record, and the merge can tell it from a
    // finished one.
    ASSERT_EQ(begin_part(out, p), 1);
    long b, e;
    part_slice(total, p, b, e);
    put_file(out + "/" + part_stem(p) + ".tsv", header + tsv_rows(b, e, failed_at));
    put_file(out + "/" + part_stem(p) + ".jsonl", jsonl_rows(b, e));
    // Only the part whose slice holds the failed position counts it: position 14 of 40 in 4 falls
    // in part 2, which covers 10 to 19.
    long failed = failed_at >= b && failed_at < e ? 1 : 0;
    ASSERT_TRUE(finish_part(out, {p, total, b, e, failed, run}));
  }
  std::string joined(const merge_result& m) {
    std::string s;
    for (const auto& t : m.messages) s += t + "\n";
    return s;
  }
  scratch_dir dir_;
  // out is initialised from dir_, so dir_ has to be declared before it.
  std::string out = dir_.path();
};

TEST_F(Merge, PartsJoinedInInputOrderAreTheOnePartTable) {
  struct Case {
    long total;
    int n;
  };
  for (const Case& c : {Case{40, 4}, Case{10, 3}, Case{2, 4}, Case{1, 1}}) {
    SCOPED_TRACE(std::to_string(c.total) + " in " + std::to_string(c.n));
    // Parts left from the case before would be taken for a run cut into another number of parts,
    // and the merge would refuse.
    for (const auto& e : std::filesystem::directory_iterator(out)) std::filesystem::remove(e);
    // The parts finish in any order.
    for (int i = c.n; i >= 1; --i) run_part(i, c.n, c.total);
    std::string drawn;
    merge_result m = merge_parts(out, [&](const std::string& where, std::string&) {
      drawn = where;
      return true;
    });
    EXPECT_EQ(m.status, 0) << joined(m);
    EXPECT_EQ(m.parts, c.n);
    EXPECT_EQ(m.rows, c.total);
    // Compared byte for byte: the header appears once and the rows follow the input, though the
    // last part was written first.
    EXPECT_EQ(get_file(out + "/series.tsv"), header + tsv_rows(0, c.total));
    EXPECT_EQ(get_file(out + "/series.jsonl"), jsonl_rows(0, c.total));
    EXPECT_EQ(drawn, out);
  }
}

TEST_F(Merge, MissingIncompleteOrForeignPartsAreNamedAndNothingIsWritten) {
  struct Case {
    const char* what;
    std::function<void(Merge&)> spoil;
    std::vector<std::string> said;
  };
  const std::string s3 = "series.3-of-4";
  // Part 3 of 4 covers positions 20 to 29, ten rows. Each case harms one thing about it, except
  // the last, which adds a part of a run cut in five.
  const Case cases[] = {
      {"a part never run", [&](Merge& t) { std::filesystem::remove(t.out + "/" + s3 + ".tsv");
                                           std::filesystem::remove(t.out + "/" + s3 + ".jsonl");
                                           std::filesystem::remove(t.out + "/" + s3 + ".done"); },
       {"part 3 of 4 is missing", s3 + ".tsv"}},
      {"its JSON lines lost", [&](Merge& t) { std::filesystem::remove(t.out + "/" + s3 + ".jsonl"); },
       {"part 3 of 4 is missing", s3 + ".jsonl"}},
      {"a part killed on its way (started again, record removed)",
       [&](Merge& t) { ASSERT_EQ(begin_part(t.out, {3, 4}), 1); },
       {"part 3 of 4 is incomplete", s3 + ".done"}},
      {"a table cut short",
       [&](Merge& t) { put_file(t.out + "/" + s3 + ".tsv", header + tsv_rows(20, 27)); },
       {"part 3 of 4 is incomplete", "7 rows", "10 spectra"}},
      {"a last line without its end",
       [&](Merge& t) { std::string r = tsv_rows(20, 30); r.pop_back();
                       // All ten rows are there but the last newline is gone, so counting rows by
                       // their text alone would miss that the writing was cut off.
                       put_file(t.out + "/" + s3 + ".tsv", header + r); },
       {"part 3 of 4 is incomplete"}},
      {"a part of another run", [&](Merge& t) { t.run_part(3, 4, 40, "beef"); },
       {"part 3 of 4 belongs to another run"}},
      {"a part of a run of another length", [&](Merge& t) { t.run_part(3, 4, 44); },
       {"part 3 of 4 belongs to another run"}},
      {"other columns", [&](Merge& t) { put_file(t.out + "/" + s3 + ".tsv", "number\tspectrum\n" + tsv_rows(20, 30)); },
       {"part 3 of 4", "columns"}},
      {"parts of a run cut otherwise beside them", [&](Merge& t) { t.run_part(1, 5, 40); },
       {"different numbers of parts (4, 5)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& e : std::filesystem::directory_iterator(out)) std::filesystem::remove(e);
    for (int i = 1; i <= 4; ++i) run_part(i, 4, 40);
    // An earlier table is put in place so that a refused merge can be seen to leave it as it was.
    put_file(out + "/series.tsv", "an earlier table\n");
    c.spoil(*this);
    bool drawn = false;
    // The lambda records that it was called; a refused merge must not reach the drawing.
    merge_result m = merge_parts(out, [&](const std::string&, std::string&) { return drawn = true; });
    EXPECT_EQ(m.status, 1);
    std::string said = joined(m);
    for (const std::string& t : c.said) EXPECT_NE(said.find(t), std::string::npos) << said;
    // Only the spoiled part is named.
    EXPECT_EQ(said.find("part 2 of 4"), std::string::npos) << said;
    EXPECT_EQ(get_file(out + "/series.tsv"), "an earlier table\n");
    EXPECT_FALSE(std::filesystem::exists(out + "/series.jsonl"));
    EXPECT_FALSE(drawn);
  }
}

TEST_F(Merge, SpectraNotTreatedGiveStatusOneAndRerunPartReplacesOnlyItsOwnFiles) {
  // A failed spectrum is not an incomplete part: its row is in the table with its reason, so the
  // merge writes the joined table and reports the failure through the status and the count.
  for (int i = 1; i <= 4; ++i) run_part(i, 4, 40, "cafe", i == 2 ? 14 : -1);
  std::string before1 = get_file(out + "/series.1-of-4.tsv");
  merge_result m = merge_parts(out);
  EXPECT_EQ(m.status, 1);
  EXPECT_EQ(m.failed, 1);
  EXPECT_EQ(get_file(out + "/series.tsv"), header + tsv_rows(0, 40, 14));
  // Part 2 run again: its own files and record replaced, the others untouched.
  run_part(2, 4, 40);
  EXPECT_EQ(get_file(out + "/series.1-of-4.tsv"), before1);
  m = merge_parts(out);
  EXPECT_EQ(m.status, 0) << joined(m);
  EXPECT_EQ(get_file(out + "/series.tsv"), header + tsv_rows(0, 40));
  // Nothing to merge, or no directory.
  scratch_dir empty;
  m = merge_parts(empty.path());
  EXPECT_EQ(m.status, 1);
  EXPECT_NE(joined(m).find("no part to merge"), std::string::npos);
  // A directory without parts gives status 1, one that does not exist gives 2.
  EXPECT_EQ(merge_parts(empty / "none").status, 2);
  // A picture that cannot be drawn is said, status 1.
  m = merge_parts(out, [](const std::string&, std::string& why) {
    why = "gnuplot missing";
    return false;
  });
  // All four parts are complete and without failures by now, so the status comes from the drawing
  // alone.
  EXPECT_EQ(m.status, 1);
  EXPECT_NE(joined(m).find("gnuplot missing"), std::string::npos);
}

}  // namespace
