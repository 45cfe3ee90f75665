// The numbers of a data file are the C conversion's floats, bit for bit, whichever way a
// token is read: every token of the real fixtures and the tokens at the edges of the format.
// And the numbers written are printf's "%f", character for character.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/fichier.h"

namespace {

// The same float, NaNs of the same payload included.
bool same_bits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Lays the tokens out one per line as a one-column file, parses it once and compares each value
// with strtof of its own token, bit by bit, so that -0 read as 0 counts as wrong. Tokens must be
// finite numbers: a single refused one stops the check at the first ASSERT, which leaves this
// helper but not the calling test.
void expect_as_strtof(const std::vector<std::string>& tokens, const std::string& what) {
  std::string text;
  for (const auto& t : tokens) text += t + "\n";
  std::vector<float> values;
  std::string err;
  ASSERT_EQ(parse_data_text(text, 1, what, values, err), 1) << err;
  ASSERT_EQ(values.size(), tokens.size());
  int wrong = 0;
  for (size_t i = 0; i < tokens.size(); i++) {
    const float want = std::strtof(tokens[i].c_str(), nullptr);
    // Only the first five differences are reported, so a broken conversion does not flood the
    // output with thousands of lines.
    if (!same_bits(values[i], want) && wrong++ < 5)
      ADD_FAILURE() << what << ": \"" << tokens[i] << "\" read as " << values[i] << ", not " << want;
  }
}

TEST(NumberReading, EveryTokenOfTheFixturesIsTheCConversionsFloat) {
  int files = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(FIXTURE_DIR)) {
    const auto ext = e.path().extension().string();
    if (!e.is_regular_file() || (ext != ".exk" && ext != ".pha" && ext != ".amp" && ext != ".dat"))
      continue;
    std::ifstream in(e.path());
    std::vector<std::string> tokens;
    std::string line, tok;
    while (std::getline(in, line)) {
      if (line.find_first_not_of(" \t\r") != std::string::npos && line[line.find_first_not_of(" \t\r")] == '#') continue;
      std::istringstream is(line);
      // Only tokens that strtof reads to their end are kept, so the words of a header are left out
      // here rather than refused by the parser.
      while (is >> tok)
        if (char* end; std::strtof(tok.c_str(), &end), *end == '\0') tokens.push_back(tok);
    }
    expect_as_strtof(tokens, e.path().string());
    files++;
  }
  // A fixture directory without data files would otherwise pass with nothing compared.
  EXPECT_GT(files, 5);
}

TEST(NumberReading, EdgeTokensAreTheCConversionsFloat) {
  // 1.000000059604644775390625 lies exactly halfway between 1 and the next float and goes to the
  // even one, 1. With a further 1 at its end it must go up, which a reading through a double would
  // miss, since the double drops that last digit. 1e-46 falls to 0, and 1.4e-45 gives the smallest
  // subnormal.
  expect_as_strtof({"+1.5", "-0", "0", ".5", "5.", "1e5", "1E-5", "+.25e+2", "0x1p3", "0X1.8P-1",
                    "1e-39", "1e-46", "1.4e-45", "3.4028235e38", "0.1000000000000000055511151231257827",
                    "1.00000005960464477539062500", "1.000000059604644775390625001",
                    "00012.5000", "123456789012345678901234567890", "9999999", "99999999", "16777216",
                    "1677721.7", "0.0000001", "-0.000000", "-9.999999", "4.", "-.5"},
                   "edge tokens");
}

TEST(NumberReading, ShortDecimalsOfEveryShapeAreTheCConversionsFloat) {
  std::mt19937 g(3);
  std::vector<std::string> tokens;
  for (int i = 0; i < 200000; i++) {
    const int digits = 1 + static_cast<int>(g() % 8);  // 8 digits take the other ways
    std::string d;
    for (int k = 0; k < digits; k++) d += static_cast<char>('0' + g() % 10);
    // With the 3 digits 123, dot runs from 0 to 4: 0 gives .123, 3 gives 123. and 4 leaves 123
    // without a point.
    const int dot = static_cast<int>(g() % (digits + 2));  // digits + 1: no point
    if (dot <= digits) d.insert(static_cast<size_t>(dot), ".");
    tokens.push_back((g() % 2 ? "-" : "") + d);
  }
  expect_as_strtof(tokens, "short decimals");
}

TEST(NumberReading, TextsThatAreNotNumbersOrNotFiniteAreStillRefused) {
  struct {
    const char* token;
    const char* why;
  } cases[] = {{".", "is not a number"}, {"-", "is not a number"}, {"-.", "is not a number"},
               {"1.2.3", "is not a number"}, {"1e", "is not a number"}, {"--1", "is not a number"},
               {"1,5", "is not a number"}, {"+-2", "is not a number"}, {"1e39", "is not a finite number"},
               {"-1e39", "is not a finite number"}, {"3.4028236e38", "is not a finite number"}, {"inf", "is not a finite number"},
               {"-INF", "is not a finite number"}, {"nan", "is not a finite number"},
               {"NAN(123)", "is not a finite number"}};
  for (const auto& c : cases) {
    std::vector<float> values;
    std::string err;
    // The token stands on the second line, after a CR LF, so the message also shows that the pair
    // counted as one line end.
    EXPECT_EQ(parse_data_text(std::string("1 2\r\n") + c.token + " 3\n", 2, "f", values, err), 0) << c.token;
    EXPECT_EQ(err, std::string("f, line 2: \"") + c.token + "\" " + c.why);
  }
}

TEST(NumberReading, LinesEndAtLfCrLfOrACrAloneWhereverTheBlocksOfTheFileEnd) {
  // Lines long enough for their ends to fall on every side of the block boundaries.
  for (const std::string end : {"\n", "\r\n", "\r"}) {
    std::string text;
    int lines = 0;
    while (text.size() < 3 * 65536) {
      // The filler of 0 to 36 blanks keeps changing the line length, so line ends drift across the
      // block boundaries, where a CR LF can be cut in two and must still count once.
      text += std::to_string(lines) + " " + std::string(static_cast<size_t>(lines % 37), ' ') + "0.5" + end;
      lines++;
    }
    text += "x 1" + end;
    std::vector<float> values;
    std::string err;
    EXPECT_EQ(parse_data_text(text, 2, "f", values, err), 0);
    EXPECT_EQ(err, "f, line " + std::to_string(lines + 1) + ": \"x\" is not a number");
    text.resize(text.size() - 3 - end.size());
    ASSERT_EQ(parse_data_text(text, 2, "f", values, err), 1) << err;
    ASSERT_EQ(values.size(), static_cast<size_t>(2 * lines));
    EXPECT_EQ(values[2 * (lines - 1)], static_cast<float>(lines - 1));
  }
}

TEST(NumberWriting, EveryValueIsWrittenAsPrintfWritesIt) {
  // 0.0078125 is a tie at the sixth decimal and goes to the even digit, 0.007812, where plain
  // rounding up would write 0.007813.
  std::vector<float> v = {0.0f, -0.0f, 0.0078125f, -0.0078125f, 0.5f, 2.5e-7f, 5e-7f, 1.5e-6f,
                          0.1f, 123.4567f, 1e10f, 3.4028235e38f, -3.4028235e38f, 1e-45f,
                          std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN()};
  for (int k = -30; k <= 20; k++) v.push_back(std::ldexp(1.0f, k) * 3.0f);  // exact binary ties
  std::mt19937 g(5);
  for (int i = 0; i < 20000; i++) {  // any bit pattern, and values near the data's range
    std::uint32_t bits = g();
    float f;
    std::memcpy(&f, &bits, sizeof f);
    v.push_back(f);
    v.push_back(std::uniform_real_distribution<float>(-20.0f, 20.0f)(g));
  }
  float** m = matriz(1, static_cast<int>(v.size()));
  for (size_t i = 0; i < v.size(); i++) m[0][i] = v[i];
  done t;
  t.data(m, 1, static_cast<int>(v.size()));
  free_matriz(m);
  std::string want;
  // Enough for the longest value: -3.4028235e38 takes a sign, 39 digits, a point and 6 decimals,
  // 47 characters, then two blanks and the NUL.
  char buf[80];
  for (float f : v) {
    std::snprintf(buf, sizeof buf, "%f  ", static_cast<double>(f));
    want += buf;
    want += "\r\n";
  }
  const std::string got = format_data_text(t);
  if (got != want) {
    size_t at = 0;
    while (at < got.size() && at < want.size() && got[at] == want[at]) at++;
    // Shows 60 characters starting 20 before the difference; the comparison with 20 keeps the
    // unsigned subtraction from wrapping near the start of the text.
    FAIL() << "differs at character " << at << ": \"" << got.substr(at > 20 ? at - 20 : 0, 60) << "\" against \""
           << want.substr(at > 20 ? at - 20 : 0, 60) << "\"";
  }
}

}  // namespace
