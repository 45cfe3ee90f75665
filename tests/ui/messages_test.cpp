// Message and question boxes: their lines, places and colours, the key wait, the answers.
#include "ui/messages.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/graphics.h"

namespace {

// A visible text item as "text@colour".
std::vector<std::string> shown() {
  std::vector<std::string> v;
  for (const auto& it : platform::text_items())
    v.push_back(it.text + "@" + std::to_string(it.colour));
  return v;
}

}  // namespace

TEST(Messages, MemoryIsShownInThousandsOfBytes) {
  EXPECT_EQ(memory_text(523456), "523 Kb");
  EXPECT_EQ(memory_text(999), "0 Kb");
  EXPECT_EQ(memory_text(1000), "1 Kb");
  EXPECT_EQ(memory_text(8000000000ull), "8000000 Kb");
}

TEST(Messages, EachBoxShowsItsLinesWaitsForAKeyAndDisappears) {
  struct box_case {
    const char* what;
    std::function<void()> show;
    std::vector<std::string> lines;
  };
  const std::string follow = "Press any key to follow@10";
  const box_case cases[] = {
      {"winmessage", [] { winmessage("Saved", "calcul.abs"); },
       {"Saved@14", "calcul.abs@14", follow}},
      {"win_message", [] { win_message("top", "left"); }, {"top@14", "left@14", follow}},
      {"winerror", [] { winerror("a spectrum"); },
       {"First you must read@14", "a spectrum@14", follow}},
      {"nofichier", [] { nofichier(); }, {"No file available@14", follow}},
      {"winexistant", [] { winexistant(); }, {"Option unknown@4", follow}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> during, after;
    const platform::script_result r = platform::run_script("key Space\n", [&] {
      initfond();
      // the box is drawn before the key is read: look at it from a second call's wait
      c.show();
      after = shown();
    });
    ASSERT_EQ(r.status, 0) << c.what << ": " << r.message;
    EXPECT_TRUE(after.empty()) << c.what;
    // without a key the box waits: the run ends with status 3 and the box on the screen
    const platform::script_result waiting = platform::run_script("", [&] {
      initfond();
      c.show();
    });
    EXPECT_EQ(waiting.status, 3) << c.what;
    during = shown();
    EXPECT_EQ(during, c.lines) << c.what;
  }
}

TEST(Messages, AKeyWithoutCharacterDismissesOneBoxAndTheNextStillWaits) {
  for (const char* key : {"key F1\n", "key Up\n"}) {
    const platform::script_result r = platform::run_script(key, [] {
      initfond();
      winexistant();
      nofichier();
    });
    // the second box waits for a key of its own: the script has none left
    EXPECT_EQ(r.status, 3) << key;
    EXPECT_EQ(shown(), (std::vector<std::string>{"No file available@14",
                                                 "Press any key to follow@10"}))
        << key;
  }
}

TEST(Messages, PlacesDefaultCentredOrTopLeft) {
  auto first_item = [](const std::function<void()>& show) {
    platform::run_script("", [&] {
      initfond();
      show();
    });
    const auto items = platform::text_items();
    return items.empty() ? std::pair<int, int>{-1, -1}
                         : std::pair<int, int>{items[0].x, items[0].y};
  };
  // top-left box: text at column 1 + 2, its first line ending on pixel row 16 * (1 + 1)
  EXPECT_EQ(first_item([] { win_message("top", "left"); }), (std::pair<int, int>{24, 25}));
  EXPECT_EQ(first_item([] { won_fic("Overwrite", "O.K.? (y/*)"); }),
            (std::pair<int, int>{24, 33}));
  // default box: centred, from row 4; "Option unknown" at double size is 28 cells wide
  EXPECT_EQ(first_item([] { winexistant(); }),
            (std::pair<int, int>{8 * ((80 - 32) / 2 + 2), 16 * 6 - 15}));
}

TEST(Messages, MemoryBoxShowsFiveLines) {
  platform::run_script("", [] {
    initfond();
    winmemoire();
  });
  const auto v = shown();
  ASSERT_EQ(v.size(), 3u);  // the two empty lines draw nothing
  EXPECT_EQ(v[0], "Memory left@14");
  EXPECT_NE(v[1].find(" Kb@14"), std::string::npos);
  EXPECT_EQ(v[2], "Press any key to follow@10");
}

TEST(Messages, QuestionIsYesOnlyForAConfirmedAnswerBeginningWithY) {
  struct answer_case {
    const char* script;
    int yes;
  };
  const answer_case cases[] = {
      {"line y\n", 1},  {"line Y\n", 1}, {"line yes\n", 1},  // one character: "y"
      {"line n\n", 0},  {"key Enter\n", 0},                  // empty answer
      {"key Esc\n", 0}, {"type y\nkey Esc\n", 0},            // Esc while typing
      {"line x\n", 0},
  };
  for (const auto& c : cases) {
    int yes = -1;
    const platform::script_result r = platform::run_script(c.script, [&] {
      initfond();
      yes = won("You are going to leave ORNIK", "O.K.? (y/*)");
    });
    ASSERT_EQ(r.status, 0) << c.script << r.message;
    EXPECT_EQ(yes, c.yes) << c.script;
  }
}

TEST(Messages, QuestionBoxesShowTheirLines) {
  struct question_case {
    std::function<int()> ask;
    std::vector<std::string> lines;
  };
  const question_case cases[] = {
      {[] { return won(); }, {"Unknown file or path@4", "Try again ? (y/*)@14"}},
      {[] { return won("This File already exists", "Should it be re-written? (y/*)"); },
       {"This File already exists@4", "Should it be re-written? (y/*)@14"}},
  };
  for (const auto& c : cases) {
    const platform::script_result r = platform::run_script("", [&] {
      initfond();
      c.ask();
    });
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(shown(), c.lines);
  }
}
