// The free form of a number: a sign position and the shortest digits.
#include <cmath>
#include <string>

#include "console/false_restrict_warning.h"
#include "console/numbers/number_digits.h"
#include "console/numbers/number_text.h"

namespace {

// How many significant digits a type keeps in free form, and the letter
// that marks its exponent.
struct FreeFormRule {
  int digitLimit;
  char exponentLetter;
};

FreeFormRule ruleFor(NumericType type) {
  switch (type) {
    case NumericType::Single: return {7, 'E'};
    case NumericType::Double: return {16, 'D'};
    case NumericType::Integer: break;
  }
  // A 16-bit integer has at most 5 digits, all of them exact in 16.
  return {16, 'E'};
}

std::string exponentText(char letter, int exponent) {
  std::string text(1, letter);
  text.push_back(exponent < 0 ? '-' : '+');
  std::string digits = std::to_string(exponent < 0 ? -exponent : exponent);
  if (digits.size() < 2) text.push_back('0');
  return text + digits;
}

// d.ddd followed by the exponent: the first digit, and the rest after a point.
std::string exponentForm(const DecimalDigits& number, char letter) {
  std::string text(1, number.digits[0]);
  ZOLMIRA_FALSE_RESTRICT_BEGIN  // GCC 12 at -O3: a false overlap in literal + string (bug 105329)
  if (number.digits.size() > 1) text += "." + number.digits.substr(1);
  ZOLMIRA_FALSE_RESTRICT_END
  return text + exponentText(letter, number.exponent);
}

// Integer digits completed with zeros, then the remaining digits after a
// point; below 1 the point comes first, with no "0" before it.
std::string fixedForm(const DecimalDigits& number) {
  int lastPower = number.exponent - static_cast<int>(number.digits.size()) + 1;
  std::string text = integerDigits(number);
  ZOLMIRA_FALSE_RESTRICT_BEGIN  // GCC 12 at -O3: a false overlap in literal + string (bug 105329)
  if (lastPower < 0) text += "." + fractionDigits(number, -lastPower);
  ZOLMIRA_FALSE_RESTRICT_END
  return text;
}

}  // namespace

std::string numberToText(NumericValue value) {
  double magnitude = std::fabs(value.value);
  // IEEE negative zero compares equal to zero and is shown as zero.
  std::string sign = value.value < 0 ? "-" : " ";
  if (!std::isfinite(magnitude)) return sign + (std::isnan(magnitude) ? "nan" : "inf");
  if (magnitude == 0.0) return " 0";

  FreeFormRule rule = ruleFor(value.type);
  DecimalDigits number = withoutTrailingZeros(roundToSignificant(sixteenDigitsOf(magnitude), rule.digitLimit));
  int lastPower = number.exponent - static_cast<int>(number.digits.size()) + 1;
  int integerCount = number.exponent + 1;
  bool exponentNeeded = std::abs(lastPower) > rule.digitLimit || integerCount > rule.digitLimit;
  if (exponentNeeded && value.type != NumericType::Integer) return sign + exponentForm(number, rule.exponentLetter);
  return sign + fixedForm(number);
}
