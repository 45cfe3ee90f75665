// File services: names found without regard to case, safe replacement, listings.
#include "core/hostfs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/support/scratch_dir.h"

namespace {

// Runs the file services against real files, each test that touches the disk in a scratch
// directory of its own. Files are written under one spelling, asked for under another and read
// back under the exact first one, so a service that made a second file instead of finding the
// first would show. Results are checked together with what is left on disk, since a refused call
// must change nothing there. Services that work on strings alone go through tables, and a failing
// row prints its input.
TEST(HostFs, NamesNotFoundExactlyAreMatchedWithoutCase) {
  scratch_dir d;
  make_dir(d / "Run1");
  put_file(d / "Run1/data12.pix", "1\n");
  struct Case {
    std::string asked;
    std::string found;
  } cases[] = {
      {d / "Run1/data12.pix", d / "Run1/data12.pix"},
      {d / "RUN1/DATA12.PIX", d / "Run1/data12.pix"},
      {d / "run1/Data12.Pix", d / "Run1/data12.pix"},
      {d / "run1/", d / "Run1/"},
      {d / "RUN1/new.abs", d / "Run1/new.abs"},     // a new file in an existing directory
      {d / "nodir/DATA12.PIX", d / "nodir/DATA12.PIX"},  // nothing to match: kept as given
  };
  // Each part of the path is matched by itself: RUN1 becomes Run1 even when new.abs after it
  // matches nothing, and the final slash of run1/ stays.
  for (const Case& c : cases) EXPECT_EQ(resolve_path(c.asked), c.found) << c.asked;
  EXPECT_TRUE(file_exists(d / "RUN1/DATA12.PIX"));
  EXPECT_EQ(file_size(d / "RUN1/DATA12.PIX"), 2);
  EXPECT_EQ(file_size(d / "RUN1/none"), -1);
  EXPECT_TRUE(dir_exists(d / "run1"));
  EXPECT_FALSE(file_exists(d / "run1"));
}

TEST(HostFs, ReplaceKeepsModeAndLeavesNoTemporary) {
  scratch_dir d;
  put_file(d / "f.abs", "old");
  // A mode that a new file would not get by chance, neither under the common umask 022 (0644) nor
  // from mkstemp (0600), so it has to come from the old file.
  chmod((d / "f.abs").c_str(), 0640);
  ASSERT_EQ(replace_file(d / "F.ABS", "new bytes"), write_result::ok);
  EXPECT_EQ(get_file(d / "f.abs"), "new bytes");
  struct stat st;
  stat((d / "f.abs").c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  // One entry proves two things: the temporary is gone, and F.ABS was written onto f.abs instead
  // of beside it.
  EXPECT_EQ(list_dir(d.path(), "*").size(), 1u);

  EXPECT_EQ(replace_file(d / "missing/x", "y"), write_result::not_opened);
  EXPECT_EQ(copy_file(d / "none", d / "copy"), write_result::not_opened);
  EXPECT_FALSE(file_exists(d / "copy"));
  ASSERT_EQ(copy_file(d / "f.abs", d / "copy"), write_result::ok);
  EXPECT_EQ(get_file(d / "copy"), "new bytes");
  EXPECT_EQ(remove_file(d / "COPY"), 1);
  EXPECT_FALSE(file_exists(d / "copy"));
}

TEST(HostFs, ListingByPattern) {
  scratch_dir d;
  put_file(d / "b.ABS", "12");
  put_file(d / "a.abs", "1");
  put_file(d / "c.exk", "");
  make_dir(d / "sub.abs");
  auto all = list_dir(d.path(), "*.*");
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[0].name, "a.abs");
  auto abs = list_dir(d.path(), "*.abs");
  // These are a.abs, b.ABS and sub.abs: the pattern ignores case and takes directories too, and
  // the order is by name, not by creation.
  ASSERT_EQ(abs.size(), 3u);
  EXPECT_EQ(abs[1].name, "b.ABS");
  EXPECT_EQ(abs[1].size, 2);
  EXPECT_FALSE(abs[1].is_dir);
  EXPECT_TRUE(abs[2].is_dir);
  EXPECT_TRUE(list_dir(d / "nothing", "*").empty());

  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {{"*.abs", "x.ABS", true}, {"?.abs", "ab.abs", false}, {"da*1?.pix", "data12.pix", true},
               {"*.*", "noext", true},   {"*.a", "x.abs", false},     {"a*b*c", "aXbYbZc", true}};
  // The pattern must cover the whole name, so *.a refuses x.abs. In da*1?.pix the star takes "ta"
  // and the question mark "2"; *.* takes even a name without a point.
  for (const Case& c : cases) EXPECT_EQ(match_pattern(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST(HostFs, DirectoriesAndMemory) {
  scratch_dir d;
  EXPECT_EQ(make_dir(d / "w"), 1);
  EXPECT_EQ(make_dir(d / "w"), 1);
  EXPECT_EQ(make_dir(d / "no/such/parent"), 0);
  // The dot part and the doubled slash vanish, the two dots take c away with them, and the final
  // slash goes; the root below keeps its own.
  EXPECT_EQ(absolute_dir("/a/./b//c/../d/"), "/a/b/d");
  EXPECT_EQ(absolute_dir("/"), "/");
  // The working directory belongs to the whole process, so it is noted here and restored below for
  // the tests that follow.
  std::string here = current_dir();
  ASSERT_EQ(change_dir(d / "W"), 1);
  EXPECT_EQ(current_dir(), d / "w");
  EXPECT_EQ(absolute_dir("x"), d / "w/x");
  ASSERT_EQ(change_dir(here), 1);
  EXPECT_EQ(change_dir(d / "none"), 0);
  EXPECT_GT(free_memory(), 0u);
}

}  // namespace

TEST(HostFs, DosPathsTakeThisSystemsForm) {
  const struct { const char* dos; const char* here; } cases[] = {
      {"c:\\tmp\\", "/tmp/"},
      {"C:\\DATA\\RUN1\\zn.exk", "/DATA/RUN1/zn.exk"},
      {"data\\x.pha", "data/x.pha"},
      {"/home/u/gaas.exk", "/home/u/gaas.exk"},
      {"gaas.ti3", "gaas.ti3"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(host_path(c.dos), c.here) << c.dos;
}

TEST(HostFs, ReadFileGivesTheWholeFileOrNothing) {
  scratch_dir d;
  std::string bytes = "kept";
  // The length 8 is given because a string built from the bare literal would stop at the NUL byte.
  ASSERT_EQ(replace_file(d / "a.dat", std::string("1 2\r\n\0 3", 8)), write_result::ok);
  ASSERT_TRUE(read_file(d / "A.DAT", bytes));  // found without regard to case
  EXPECT_EQ(bytes, std::string("1 2\r\n\0 3", 8));
  bytes = "kept";
  EXPECT_FALSE(read_file(d / "none.dat", bytes));
  EXPECT_FALSE(read_file(d.path(), bytes));  // a directory is not a file
  EXPECT_EQ(bytes, "kept");
}

TEST(HostFs, ReadLinesDropsLineEnds) {
  scratch_dir d;
  const struct { const char* text; std::vector<std::string> lines; } cases[] = {
      {"", {}},
      {"a\r\nb\n", {"a", "b"}},
      {"a\n\nb", {"a", "", "b"}},  // an empty line counts; so does a last one without line end
      {"a\r", {"a"}},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(replace_file(d / "t.txt", c.text), write_result::ok);
    // The line already there must survive: read_lines appends to the vector and does not clear it.
    std::vector<std::string> lines{"kept"};
    ASSERT_TRUE(read_lines(d / "t.txt", lines)) << c.text;
    std::vector<std::string> want{"kept"};
    want.insert(want.end(), c.lines.begin(), c.lines.end());
    EXPECT_EQ(lines, want) << c.text;
  }
  std::vector<std::string> none{"kept"};
  EXPECT_FALSE(read_lines(d.path(), none));
  EXPECT_EQ(none, std::vector<std::string>{"kept"});
}

TEST(HostFs, DirectoriesEndWithOneSlash) {
  const struct { const char* dir; const char* with; } cases[] = {
      {"", "/"}, {"/", "/"}, {"/data", "/data/"}, {"/data/", "/data/"}, {"run", "run/"}};
  for (const auto& c : cases) EXPECT_EQ(with_final_slash(c.dir), c.with) << c.dir;
}

TEST(HostFs, CreateMakesANewFileWholeAndNeverReplacesOne) {
  scratch_dir d;
  EXPECT_EQ(create_file(d / "pic_1.png", "new picture"), write_result::ok);
  EXPECT_EQ(get_file(d / "pic_1.png"), "new picture");
  // Cleared first, so that the EEXIST below can only come from this create_file.
  errno = 0;
  EXPECT_EQ(create_file(d / "pic_1.png", "another"), write_result::failed);
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(get_file(d / "pic_1.png"), "new picture");
  EXPECT_EQ(list_dir(d.path(), "*").size(), 1u);  // the temporary went
  // A scratch replace writes the same bytes, only without the flush.
  EXPECT_EQ(replace_file(d / "pic_1.png", "scratch", flush_mode::scratch), write_result::ok);
  EXPECT_EQ(get_file(d / "pic_1.png"), "scratch");
}
