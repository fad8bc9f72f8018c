// A number together with the type it was computed in.  The type decides how
// it is shown: a single keeps 7 significant digits in free form and writes
// its exponent with "E", a double keeps 16 and writes "D".
#pragma once

#include <cstdint>

enum class NumericType { Integer, Single, Double };

struct NumericValue {
  NumericType type;
  double value;  // exact: an int16 or a float converts to double without loss

  static NumericValue integer(int16_t v) { return {NumericType::Integer, static_cast<double>(v)}; }
  static NumericValue single(float v) { return {NumericType::Single, static_cast<double>(v)}; }
  static NumericValue real(double v) { return {NumericType::Double, v}; }
};
