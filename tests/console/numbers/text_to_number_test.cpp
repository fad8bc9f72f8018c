/*
 * Checks textToNumber as a prefix reader: it takes the longest leading number, ignores blanks on
 * the way and stops at the first byte that cannot continue it. Text with no number reads as 0
 * without an error. Only a value too large for a double gives nullopt, and then an error is raised
 * too. The tables of ordinary readings go through one helper, while bounds, overflow and extreme
 * lengths are checked directly.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

#include "console/numbers/number_reading.h"
#include "tests/support/error_recorder.h"

namespace {

struct ReadingCase {
  std::string text;
  double value;
};

// A failed ASSERT_TRUE returns from this helper only, so the remaining cases and the check for
// raised errors are skipped.
void expectReadings(const std::vector<ReadingCase>& cases) {
  ErrorRecorder errors;
  for (const ReadingCase& c : cases) {
    std::optional<double> value = textToNumber(c.text);
    ASSERT_TRUE(value.has_value()) << '"' << c.text << '"';
    // Exact comparison: the reading must give the nearest double, not one near it.
    EXPECT_EQ(*value, c.value) << '"' << c.text << '"';
  }
  EXPECT_TRUE(errors.codes().empty());
}

TEST(TextToNumber, GivenExamples) {
  expectReadings({
      {"  12", 12},
      {"  ", 0},
      {"", 0},
      {"1.5E2", 150},
      {"-.5", -0.5},
      {"12AB", 12},
      {"1 000", 1000},
      {"1,5", 1},
      {"12,5", 12},
      {" 1 2", 12},
  });
}

// An exponent counts only once it has a digit: "1E+" stays 1. A second one ends the number, so
// "1E2E3" is 1E2, or 100.
TEST(TextToNumber, SignsPointsAndExponents) {
  expectReadings({
      {"+3", 3},
      {"- 4", -4},
      {"1.2.3", 1.2},
      {".", 0},
      {"-", 0},
      {"+.", 0},
      {"abc", 0},
      {"1.5e2", 150},
      {"1.5D2", 150},
      {"1.5d+2", 150},
      {"25E-2", 0.25},
      {"1E", 1},
      {"1E+", 1},
      {"1E2E3", 100},
      {"1 e 2", 100},
      {"\t\r\n7\r\n", 7},
      {"007", 7},
      {"0.000125", 0.000125},
      {"123456789012345678901234567890", 123456789012345678901234567890.0},
      {"0.1", 0.1},
      {"1.2345678901234567890123", 1.2345678901234567890123},
  });
}

// Halfway cases between two doubles need every digit; a reading that rounds
// in floating point along the way lands on the wrong neighbour.
TEST(TextToNumber, ReadsTheNearestDouble) {
  // Range is judged on the whole value, not on the exponent: "0.001e311" is 1e308 and fits. Too
  // small a value becomes 0 with no error.
  expectReadings({
      {"9007199254740993", 9007199254740992.0},             // 2^53 + 1: tie, to even
      {"9007199254740993.0000000001", 9007199254740994.0},  // just above the tie
      {"9007199254740995", 9007199254740996.0},
      {"2.2250738585072011e-308", 2.2250738585072011e-308},
      {"4.9e-324", 4.9406564584124654e-324},
      {"1.7976931348623157e308", DBL_MAX},
      {"0.001e311", 1e308},
      {"1e-400", 0},
      {"1e-99999999999999999999", 0},
      {"0e999999999", 0},
      {"0.0000", 0},
  });
}

// A bare & means octal, so "&17" is 1*8 + 7 = 15 and "&8" has no valid digit and gives 0.
TEST(TextToNumber, OtherBases) {
  expectReadings({
      {"&H1F", 31},
      {"&hff", 255},
      {"&H 1 0", 16},
      {"&HFFFF", 65535},
      {"&H", 0},
      {"&HG", 0},
      {"&O17", 15},
      {"&o777", 511},
      {"&17", 15},
      {"&8", 0},
      {"&", 0},
      {"&H20000000000001", 9007199254740992.0},  // 2^53 + 1: tie, to even
      {"&H20000000000003", 9007199254740996.0},
      {"&O400000000000000001", 9007199254740992.0},
      {"&O400000000000000003", 9007199254740996.0},
  });
}

TEST(TextToNumber, StopsAtTheEndOfItsText) {
  ErrorRecorder errors;
  const char buffer[] = "123";
  EXPECT_EQ(textToNumber(std::string_view(buffer, 2)), 12.0);
  // The NOLINT stays on its line; the literals are split where an escape ends.
  // clang-format off
  EXPECT_EQ(textToNumber(std::string_view(buffer, 0)), 0.0);  // NOLINT(bugprone-string-constructor): the empty view is the case
  // The view's length of 3 takes in the NUL and the 5. A reader that skipped the NUL like a blank
  // would give 15.
  EXPECT_EQ(textToNumber(std::string_view("1\0" "5", 3)), 1.0);
  EXPECT_EQ(textToNumber("\xff" "5"), 0.0);
  // clang-format on
  EXPECT_EQ(textToNumber("5\xe8"), 5.0);
  // Only "&HF" is in view, hence 15; reading on to the terminator would give 255.
  const char hex[] = "&HFF";
  EXPECT_EQ(textToNumber(std::string_view(hex, 3)), 15.0);
  EXPECT_TRUE(errors.codes().empty());
}

TEST(TextToNumber, ValueBeyondTheDoubleRangeRaisesOverflow) {
  const std::vector<std::string> tooLarge = {
      "1e309",
      "-1e309",
      "1.7976931348623159e308",
      "1e99999999999999999999",
      "&H" + std::string(257, 'F'),
      "&O" + std::string(400, '7'),
      std::string(400, '9'),
  };
  for (const std::string& text : tooLarge) {
    // A fresh recorder for each text shows that each raises exactly one error.
    ErrorRecorder errors;
    EXPECT_EQ(textToNumber(text), std::nullopt) << text.substr(0, 40);
    EXPECT_EQ(errors.codes(), std::vector<int>{6}) << text.substr(0, 40);
  }
}

// -0.0 compares equal to 0.0, so the sign of the zero is left open here.
TEST(TextToNumber, NegativeZeroAndSmallestValues) {
  ErrorRecorder errors;
  std::optional<double> negativeZero = textToNumber("-0");
  ASSERT_TRUE(negativeZero.has_value());
  EXPECT_EQ(*negativeZero, 0.0);
  std::optional<double> denormal = textToNumber("1e-310");
  ASSERT_TRUE(denormal.has_value());
  EXPECT_EQ(*denormal, 1e-310);
  EXPECT_TRUE(errors.codes().empty());
}

TEST(TextToNumber, VeryLongInputs) {
  ErrorRecorder errors;
  EXPECT_EQ(textToNumber("0." + std::string(100000, '0') + "1"), 0.0);
  EXPECT_EQ(textToNumber("1" + std::string(300, '0')), 1e300);
  EXPECT_EQ(textToNumber(std::string(100000, ' ') + "5"), 5.0);
  // The 1 stands at the 301st decimal place, so the value is 10^(305-301) = 1e4, although the
  // digits alone are near the bottom of the double range.
  EXPECT_EQ(textToNumber("0." + std::string(300, '0') + "1e305"), 1e4);
  EXPECT_TRUE(errors.codes().empty());
}

}  // namespace
