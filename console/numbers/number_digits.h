// Decimal digits of a number, and their rounding, done on the digit text so
// that no floating-point arithmetic can disturb a half or a carry.  Both the
// free form and the display templates start from the same 16-digit expansion,
// which is how every screen shows the same digits for the same value.
#pragma once

#include <string>

// A non-negative number as significant digits: digits[0] stands at the power
// of ten `exponent`, each further digit one power lower.  Zero has no digits.
// Invariant: digits never starts with '0'.
struct DecimalDigits {
  std::string digits;
  int exponent = 0;
};

// The exact binary value of `magnitude` (finite, not negative) correctly
// rounded to 16 significant digits; trailing zeros are kept.
DecimalDigits sixteenDigitsOf(double magnitude);

// Keeps the first `count` significant digits, rounding half away from zero
// (a first dropped digit of 5 or more raises the last kept one, carrying as
// far as needed).  A count of 0 or less keeps nothing but the carry: the
// result is zero, or 1 at the power just above the first digit.
DecimalDigits roundToSignificant(const DecimalDigits& number, int count);

// Rounds half away from zero to `decimals` places after the point.
DecimalDigits roundToDecimals(const DecimalDigits& number, int decimals);

// Drops trailing zero digits (the value does not change).
DecimalDigits withoutTrailingZeros(DecimalDigits number);

// The digit at the power of ten `power`: '0' outside the significant digits.
char digitAt(const DecimalDigits& number, int power);

// The integer part's digits with no leading zeros; "" when it is zero.
std::string integerDigits(const DecimalDigits& number);

// The first `decimals` digits after the point, padded with zeros.
std::string fractionDigits(const DecimalDigits& number, int decimals);
