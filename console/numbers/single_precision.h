// The program's number rules: reals are computed in double and rounded once
// into a float when stored; a real stored into a whole number rounds to the
// nearest integer with halves to the even neighbour.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>

inline float storeSingle(double value) { return static_cast<float>(value); }

// The whole number nearest to `value`, halves to even; nullopt when it lies
// outside the 16-bit range (the caller raises Overflow, error 6).
inline std::optional<int16_t> roundToInt16(double value) {
  if (std::isnan(value)) return std::nullopt;
  double rounded = std::nearbyint(value);  // the default mode rounds halves to even
  if (rounded < -32768.0 || rounded > 32767.0) return std::nullopt;
  return static_cast<int16_t>(rounded);
}
