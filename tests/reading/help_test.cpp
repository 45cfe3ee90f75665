// Where help files are found and what their lists hold.
#include <filesystem>

#include "reading_fixture.h"
#include "shell/help.h"

using namespace reading_test;

namespace {

// The tests on this fixture join names straight onto dir, as in dir + "hlp/", so dir has to end in
// a slash.
class Help : public Workspace {};

TEST_F(Help, StartDirectoryFirstThenTheInstalledDirectory) {
  // installed carries no closing slash but the expected result does: help_dir_for adds it.
  // Directories are created between the calls, so each expectation depends on those made before
  // it.
  const std::string installed = dir + "inst/share/ornik/hlp";
  EXPECT_EQ(help_dir_for(dir, installed), dir + "hlp/");  // neither exists
  std::filesystem::create_directories(installed);
  EXPECT_EQ(help_dir_for(dir, installed), installed + "/");
  EXPECT_EQ(help_dir_for(dir, ""), dir + "hlp/");
  std::filesystem::create_directory(dir + "hlp");
  EXPECT_EQ(help_dir_for(dir, installed), dir + "hlp/");
}

TEST_F(Help, InstalledDirectoryLiesBesideTheProgram) {
  std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
  // Cutting twice at the last slash turns the test's own path, say /a/bin/t, into /a/bin and then
  // /a, so the help is expected in /a/share/ornik/hlp/.
  std::string bin = exe.substr(0, exe.find_last_of('/'));
  std::string parent = bin.substr(0, bin.find_last_of('/'));
  EXPECT_EQ(installed_help_dir(), parent + "/share/ornik/hlp/");
}

TEST_F(Help, FileNamesFoundInAnyLetterCase) {
  std::filesystem::create_directory(dir + "hlp");
  put_file(dir + "hlp/m_main.hlp", "x\n");
  // The result carries the spelling found on disk, not the one asked for.
  EXPECT_EQ(help_file("M_main.hlp"), dir + "hlp/m_main.hlp");
}

TEST_F(Help, ListHoldsTheTitleAndEveryLine) {
  std::vector<std::string> lines;
  EXPECT_FALSE(help_lines(dir + "hlp/none.hlp", lines));
  EXPECT_TRUE(lines.empty());
  std::string ten;
  for (int k = 1; k <= 10; ++k) ten += "line " + std::to_string(k) + "\r\n";
  put_file(dir + "ten.hlp", ten);
  ASSERT_TRUE(help_lines(dir + "ten.hlp", lines));
  // Title plus ten lines make 11, so line k of the file sits at index k, with its carriage return
  // gone.
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines[0], "ON LINE HELP ");
  EXPECT_EQ(lines[1], "line 1");
  EXPECT_EQ(lines[10], "line 10");
  put_file(dir + "open.hlp", "first\nlast without line break");
  ASSERT_TRUE(help_lines(dir + "open.hlp", lines));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[2], "last without line break");
}

TEST(ShippedHelp, EveryMenuHasItsFileWithinTheWidth) {
  const std::string hlp = std::string(FIXTURE_DIR) + "/../../hlp/";
  for (const char* name : {"M_main.hlp", "m_file.hlp", "m_lect.hlp", "M_spfile.hlp",
                           "lec_exp.hlp", "M_treat.hlp", "m_syst.hlp", "smooth.hlp"}) {
    std::vector<std::string> lines;
    ASSERT_TRUE(help_lines(hlp + name, lines)) << name;
    EXPECT_GT(lines.size(), 5u) << name;
    // 59 is also the length that the ListLayout test sees kept whole in a single box. size()
    // counts bytes.
    for (const auto& l : lines) EXPECT_LE(l.size(), 59u) << name << ": " << l;
  }
}

}  // namespace
