#include "console/numbers/number_digits.h"

#include <charconv>

DecimalDigits sixteenDigitsOf(double magnitude) {
  if (magnitude == 0.0) return {};
  // The library conversion is exact: "d.ddddddddddddddde±xx", correctly
  // rounded from the binary value.
  char text[64];
  auto result = std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, 15);
  DecimalDigits number;
  const char* cursor = text;
  for (; cursor < result.ptr && *cursor != 'e'; ++cursor)
    if (*cursor != '.') number.digits.push_back(*cursor);
  // The text is not terminated: read the exponent only up to its end.
  const char* exponent = cursor + 1;
  bool negativeExponent = exponent < result.ptr && *exponent == '-';
  if (exponent < result.ptr && (*exponent == '-' || *exponent == '+')) ++exponent;
  std::from_chars(exponent, result.ptr, number.exponent);
  if (negativeExponent) number.exponent = -number.exponent;
  return number;
}

DecimalDigits roundToSignificant(const DecimalDigits& number, int count) {
  if (number.digits.empty()) return {};
  if (count < 0) return {};
  if (count == 0) {
    if (number.digits[0] >= '5') return {"1", number.exponent + 1};
    return {};
  }
  if (static_cast<size_t>(count) >= number.digits.size()) return number;

  DecimalDigits rounded{number.digits.substr(0, static_cast<size_t>(count)), number.exponent};
  if (number.digits[static_cast<size_t>(count)] < '5') return rounded;
  // Raise the last kept digit; a run of nines turns to zeros and carries on.
  size_t position = rounded.digits.size();
  while (position > 0 && rounded.digits[position - 1] == '9') rounded.digits[--position] = '0';
  if (position > 0) {
    ++rounded.digits[position - 1];
  } else {
    // All nines: the carry adds a digit in front, one power higher.  The
    // number of digits stays `count` (the last is a zero, so dropping it is exact).
    rounded.digits.insert(rounded.digits.begin(), '1');
    rounded.digits.pop_back();
    ++rounded.exponent;
  }
  return rounded;
}

DecimalDigits roundToDecimals(const DecimalDigits& number, int decimals) {
  if (number.digits.empty()) return {};
  // Digits down to the power -decimals: from `exponent` that is exponent + decimals + 1.
  long long count = static_cast<long long>(number.exponent) + decimals + 1;
  if (count < 0) return {};
  if (count > static_cast<long long>(number.digits.size())) return number;
  return roundToSignificant(number, static_cast<int>(count));
}

DecimalDigits withoutTrailingZeros(DecimalDigits number) {
  while (!number.digits.empty() && number.digits.back() == '0') number.digits.pop_back();
  if (number.digits.empty()) number.exponent = 0;
  return number;
}

char digitAt(const DecimalDigits& number, int power) {
  long long index = static_cast<long long>(number.exponent) - power;
  if (index < 0 || index >= static_cast<long long>(number.digits.size())) return '0';
  return number.digits[static_cast<size_t>(index)];
}

std::string integerDigits(const DecimalDigits& number) {
  std::string digits;
  if (number.digits.empty()) return digits;
  for (int power = number.exponent; power >= 0; --power) digits.push_back(digitAt(number, power));
  return digits;
}

std::string fractionDigits(const DecimalDigits& number, int decimals) {
  std::string digits;
  for (int place = 1; place <= decimals; ++place) digits.push_back(digitAt(number, -place));
  return digits;
}
