/*
 * Checks the free form of a number, the text it gets without a template. Tables of value and
 * expected text go through expectFreeForm, which converts each value and names its type when the
 * text differs. The type matters as much as the value: it sets how many digits are kept and
 * whether the exponent is written with E or D.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "console/numbers/number_text.h"

namespace {

struct FreeFormCase {
  NumericValue value;
  std::string text;
};

// The type is part of the message because equal values can give different texts: 1e7 is " 1E+07"
// as a single but has few enough digits for fixed form as a double.
std::string describe(NumericValue value) {
  const char* type = value.type == NumericType::Integer  ? "integer"
                     : value.type == NumericType::Single ? "single"
                                                         : "double";
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%s %.17g", type, value.value);
  return buffer;
}

void expectFreeForm(const std::vector<FreeFormCase>& cases) {
  for (const FreeFormCase& c : cases) EXPECT_EQ(numberToText(c.value), c.text) << describe(c.value);
}

TEST(NumberToText, GivenExamples) {
  // The first character is the place of the sign, blank for zero and above. The zero before the
  // point is left out, so 0.5 gives " .5".
  expectFreeForm({
      {NumericValue::integer(7), " 7"},
      {NumericValue::integer(-7), "-7"},
      {NumericValue::single(0.5f), " .5"},
      {NumericValue::single(0.001f), " .001"},
      {NumericValue::single(100.0f), " 100"},
      {NumericValue::single(-2.5f), "-2.5"},
      {NumericValue::single(1.0f / 3.0f), " .3333333"},
      {NumericValue::single(1234567.0f), " 1234567"},
      {NumericValue::single(0.0f), " 0"},
      {NumericValue::single(10000000.0f), " 1E+07"},
      {NumericValue::single(0.00000015f), " 1.5E-07"},
      {NumericValue::real(1e17), " 1D+17"},
  });
}

TEST(NumberToText, IntegersAreExact) {
  // 32767 and -32768 are the two ends of the 16-bit range.
  expectFreeForm({
      {NumericValue::integer(0), " 0"},
      {NumericValue::integer(32767), " 32767"},
      {NumericValue::integer(-32768), "-32768"},
      {NumericValue::integer(10000), " 10000"},
  });
}

// A single keeps 7 digits rounded from its 16-digit expansion; a double 16.
TEST(NumberToText, SignificantDigitsPerType) {
  // Rounding comes before the choice of form: 16777216 has 8 digits, keeps 7 as 1.677722 and needs
  // an exponent.
  expectFreeForm({
      {NumericValue::single(0.1f), " .1"},     // 0.100000001490116...
      {NumericValue::real(0.1), " .1"},        // 0.1000000000000000055...
      {NumericValue::real(0.1 + 0.2), " .3"},  // 0.30000000000000004: the 17th digit goes
      {NumericValue::real(0.7), " .7"},        // 0.69999999999999995559...: rounds up at 16
      {NumericValue::real(1.0 / 3.0), " .3333333333333333"},
      {NumericValue::single(0.99999994f), " .9999999"},  // 0.999999940395...
      {NumericValue::single(1.1f), " 1.1"},              // 1.10000002384...
      {NumericValue::real(0.29999999999999999), " .3"},
      {NumericValue::single(16777216.0f), " 1.677722E+07"},
      {NumericValue::single(2.675f), " 2.675"},
      {NumericValue::single(-1234.5f), "-1234.5"},
      {NumericValue::real(123456789012345678.0), " 1.234567890123457D+17"},
  });
}

// Fixed form up to the digit limit on either side of the point, exponent form beyond.
TEST(NumberToText, ExponentThresholds) {
  // The place of the last digit decides, not the size of the number alone. 0.0012345 ends at 10^-7
  // and stays fixed, while 0.00012345 ends at 10^-8 and takes an exponent, although 1e-7 is
  // smaller and stays fixed. For doubles the limit is 16: 1e15 has 16 digits and is written out,
  // 1e16 has 17 and is not.
  expectFreeForm({
      {NumericValue::single(9999999.0f), " 9999999"},
      {NumericValue::single(10000000.0f), " 1E+07"},
      {NumericValue::single(12345678.0f), " 1.234568E+07"},
      {NumericValue::single(1e-7f), " .0000001"},   // last digit at 10^-7: still fixed
      {NumericValue::single(1.5e-7f), " 1.5E-07"},  // last digit at 10^-8
      {NumericValue::single(0.0012345f), " .0012345"},
      {NumericValue::single(0.00012345f), " 1.2345E-04"},
      {NumericValue::real(1e15), " 1000000000000000"},
      {NumericValue::real(1e16), " 1D+16"},
      {NumericValue::real(1e-16), " .0000000000000001"},
      {NumericValue::real(1e-17), " 1D-17"},
      {NumericValue::real(-2.5e-20), "-2.5D-20"},
      {NumericValue::real(1e300), " 1D+300"},
      {NumericValue::real(1e-300), " 1D-300"},
  });
}

TEST(NumberToText, NegativeZeroIsZero) {
  // The minus of a negative zero is dropped, and the sign's place stays blank.
  expectFreeForm({
      {NumericValue::real(-0.0), " 0"},
      {NumericValue::single(-0.0f), " 0"},
  });
}

TEST(NumberToText, NonFiniteValuesStillGiveAText) {
  // Infinities and NaN have no digits to lay out, but the first character is still the place of
  // the sign.
  expectFreeForm({
      {NumericValue::real(std::numeric_limits<double>::infinity()), " inf"},
      {NumericValue::real(-std::numeric_limits<double>::infinity()), "-inf"},
      {NumericValue::real(std::nan("")), " nan"},
  });
}

}  // namespace
