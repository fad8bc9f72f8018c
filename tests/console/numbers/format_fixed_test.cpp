#include <gtest/gtest.h>

#include <string>

#include "console/numbers/format_fixed.h"

namespace {

TEST(FormatFixedTest, WorkedResults) {
  struct Case {
    double x;
    int decimals;
    int width;
    std::string result;
  };
  const Case cases[] = {
      {12.345, 2, 10, "     12.35"},
      {12.344, 2, 10, "     12.34"},
      {12.3449, 2, 10, "     12.35"},
      {0, 2, 10, "      0.00"},
      {-12.346, 2, 10, "    -12.35"},
      {-12.345, 2, 10, "    -12.34"},
      {7.45, 0, 3, "  8"},
      {7.44, 0, 3, "  7"},
      {99, 0, 2, "99"},
      // Beyond the table: the stored forms of the catalogue.
      {5, 0, 2, " 5"},
      {-3, 0, 2, "-3"},
      {850, 2, 10, "    850.00"},
      {12.5, 2, 10, "     12.50"},
      {1234567, 2, 10, "1234567.00"},
      {0.05, 2, 10, "      0.05"},
      {1.995, 2, 10, "      2.00"},  // the carry from the decimals into the whole part
      {0.4, 0, 3, "  0"},
      {100, 0, 3, "100"},
      // A negative whose nudge carries the whole part past the fraction: the
      // text still stands for the value (-12.99, not -13.01).
      {-12.9949, 2, 10, "    -12.99"},
      {-0.9949, 2, 10, "     -0.99"},
      {-12.996, 2, 10, "    -13.00"},
      {-7.5, 0, 3, " -8"},
  };
  for (const Case& c : cases) EXPECT_EQ(formatFixed(c.x, c.width, c.decimals), c.result) << c.x;
}

TEST(FormatFixedTest, FixedDigitsIsWhatMustFitTheField) {
  EXPECT_EQ(fixedDigits(12345678, 2), "12345678.00");
  EXPECT_EQ(fixedDigits(-123456, 2), "-123456.00");
  EXPECT_EQ(fixedDigits(7, 0), "7");
  EXPECT_EQ(fixedDigits(-9, 0), "-9");
}

}  // namespace
