// ornik itself, run in script mode: title, main menu, its refusals, the exit question, the
// system menu and its memory box, read back from the screen listings the scripts write.
#include "tests/support/ornik_run.h"

using namespace ornik_test;

TEST(OrnikScript, TitleMainMenuRefusalsExitQuestionAndMemoryBox) {
  // One run goes through all the screens, and each "screen" line stores a listing that is checked
  // after the program has ended. The order matters: a refusal box needs its "key Space" before the
  // menu reads again. No data file is given, which is why choice 3 is refused, while 7 is simply
  // not on the menu.
  ornik_run r = run_ornik("tour",
                                "screen title\n"
                                "key Space\n"
                                "screen main\n"
                                "line 7\n"
                                "screen unknown\n"
                                "key Space\n"
                                "line 3\n"
                                "screen nofile\n"
                                "key Space\n"
                                "key Esc\n"
                                "screen quit\n"
                                "line n\n"
                                "screen again\n"
                                "line 1\n"
                                "screen system\n"
                                "line 1\n"
                                "screen memory\n"
                                "key Space\n"
                                "line 8\n"
                                "screen system_unknown\n"
                                "key Space\n"
                                "key Esc\n"
                                "line 0\n"
                                "screen quit_by_0\n"
                                "line y\n");
  ASSERT_EQ(r.status, 0) << r.err;
  // One listing for each "screen" line of the script, so a line added there changes this count.
  ASSERT_EQ(r.screens.size(), 10u);

  // The number is the colour: the text must be shown in it, not merely be present.
  EXPECT_TRUE(r.shows("title", 4, "O R N I K  2.6"));

    // The Space that left the title must not reach the choice field, which beeps at a key it
    // refuses.
    EXPECT_EQ(r.beeps("main"), 0);
  EXPECT_TRUE(r.shows("main", 5, "MAIN MENU"));
  for (const char* t : {"0:    Quit", "1:    System", "2:    Files", "3:    Treatment",
                        "4:    Help"})
    EXPECT_TRUE(r.shows("main", 14, t)) << t;
  EXPECT_TRUE(r.shows("main", 10, "Choice..."));
  EXPECT_FALSE(r.shows("main", 4, "O R N I K  2.6"));  // the title area was cleared

  EXPECT_TRUE(r.shows("unknown", 4, "Option unknown"));
  EXPECT_TRUE(r.shows("unknown", 10, "Press any key to follow"));
  EXPECT_FALSE(r.shows("unknown", 5, "MAIN MENU"));  // the menu was hidden

  EXPECT_TRUE(r.shows("nofile", 14, "No file available"));

  // Esc and the choice 0 are two ways to the same question, and both are checked.
  for (const char* q : {"quit", "quit_by_0"}) {
    EXPECT_TRUE(r.shows(q, 4, "You are going to leave ORNIK")) << q;
    EXPECT_TRUE(r.shows(q, 14, "O.K.? (y/*)")) << q;
  }
  // Any answer but yes leads back to the menu; here it was n.
  EXPECT_TRUE(r.shows("again", 5, "MAIN MENU"));

    EXPECT_TRUE(r.shows("system", 10, "SYSTEM MENU"));
  for (const char* t : {"0: Main Menu", "1: Available Memory", "2: Explore Disk",
                        "3: Master Path", "4: PIX number", "5: Help"})
    EXPECT_TRUE(r.shows("system", 14, t)) << t;

  // Only the items in colour 14 are taken, so the box's other texts do not enter the count.
  const auto memory = r.texts("memory", 14);
  ASSERT_EQ(memory.size(), 2u);
  EXPECT_EQ(memory[0], "Memory left");
  // More than three characters means that something stands before " Kb". With "512 Kb", the last
  // three are the unit and atoll reads 512, stopping at the blank.
  EXPECT_GT(memory[1].size(), 3u);
  EXPECT_EQ(memory[1].substr(memory[1].size() - 3), " Kb");
  EXPECT_GT(std::atoll(memory[1].c_str()), 0);

  EXPECT_TRUE(r.shows("system_unknown", 4, "Option unknown"));
}

TEST(OrnikScript, ExitQuestionAnsweredYesEndsAtOnceWithStatusZero) {
  for (const char* answer : {"line y\n", "line Y\n"}) {
    ornik_run r = run_ornik("yes", std::string("key Space\nkey Esc\n") + answer);
    EXPECT_EQ(r.status, 0) << answer << r.err;
    // A normal end writes no message at all, so the script must be used up exactly.
    EXPECT_EQ(r.err, "");
  }
}

TEST(OrnikScript, RefusedKeyInTheChoiceBeepsAndEnterThenMeansQuit) {
  // The refused x leaves the field empty, and Enter on an empty field counts as 0, the Quit
  // choice. The single beep belongs to x; Enter adds none.
  ornik_run r =
      run_ornik("beep", "key Space\nkey x\nkey Enter\nscreen quit\nline y\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.beeps("quit"), 1);
  EXPECT_TRUE(r.shows("quit", 4, "You are going to leave ORNIK"));
}

TEST(OrnikScript, HelpChoiceReturnsToTheMainMenu) {
  // The first Esc closes the help and the second is the menu's own, leading to the exit question.
  // The listing is taken between the two.
  ornik_run r =
      run_ornik("help", "key Space\nline 4\nkey Esc\nscreen back\nkey Esc\nline y\n", {}, true);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.shows("back", 5, "MAIN MENU"));
}

TEST(OrnikScript, ScriptEndingWhileWaitingGivesStatusThree) {
  // The script leaves the title and stops, so the main menu is waiting for a choice that never
  // comes. The program must then end by itself instead of hanging.
  ornik_run r = run_ornik("end", "key Space\n");
  EXPECT_EQ(r.status, 3);
  EXPECT_NE(r.err.find("script ended while waiting for input"), std::string::npos) << r.err;
}

TEST(OrnikScript, StartUpCreatesTheWorkingDirectory) {
  // The run goes from the title straight to the exit, so no menu choice can be what creates the
  // directory. It is looked for after the end, so it must also outlast the program.
  ornik_run r = run_ornik("temp", "key Space\nkey Esc\nline y\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::is_directory(r.dir / "temp"));
}
