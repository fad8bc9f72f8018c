/*
 * Scales by a power of ten and compares with the nearest whole number.
 */
#include "formulation/farm/farm_numbers.h"

#include <cmath>

bool hasAtMostDecimals(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  const double scaled = value * scale;
  return std::fabs(scaled - std::round(scaled)) <= 1e-9 * std::fmax(1.0, std::fabs(scaled));
}
