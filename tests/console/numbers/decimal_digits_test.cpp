#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "console/numbers/number_digits.h"

namespace {

// The exponent is read from the end of the library's text, which is not
// terminated: whatever lies behind it in memory must never become part of it.
TEST(DecimalDigits, ExponentIsExactlyThePowerOfTheFirstDigit) {
  for (int power = -300; power <= 300; ++power) {
    double value = std::strtod(("3e" + std::to_string(power)).c_str(), nullptr);
    DecimalDigits digits = sixteenDigitsOf(value);
    ASSERT_EQ(digits.digits.size(), 16u) << power;
    EXPECT_EQ(digits.digits[0], '3') << power;
    EXPECT_EQ(digits.exponent, power) << value;
  }
  EXPECT_EQ(sixteenDigitsOf(9.90352e27).exponent, 27);
  EXPECT_EQ(sixteenDigitsOf(5e-324).exponent, -324);
  EXPECT_EQ(sixteenDigitsOf(1.7976931348623157e308).exponent, 308);
}

}  // namespace
