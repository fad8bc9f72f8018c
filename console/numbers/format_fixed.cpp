#include "console/numbers/format_fixed.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// The single-precision 0.55 widened to double: 0.550000011920929.
const double kRoundingNudge = static_cast<double>(0.55f);

std::string wholeDigits(double magnitude) {
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.0f", magnitude);
  return buffer;
}

}  // namespace

std::string fixedDigits(double x, int decimals) {
  if (!std::isfinite(x)) return x < 0 ? "-Inf" : "Inf";
  const double scale = std::pow(10.0, decimals);
  double integerPart = x >= 0 ? std::trunc(x + kRoundingNudge / scale) : std::trunc(x - kRoundingNudge / scale);
  double fraction = std::floor((x - integerPart) * scale + kRoundingNudge);
  // The nudge can push the integer part one unit away from zero while the
  // fraction stays on the other side of it (-12.9949 gives -13 and +1, which
  // would read -13.01), or leave a whole unit in the fraction: carry it back
  // so that the text always stands for integerPart + fraction / scale.
  if (decimals > 0 && ((x < 0 && fraction > 0) || (x >= 0 && fraction >= scale))) {
    integerPart += 1;
    fraction -= scale;
  }
  std::string digits = x < 0 ? "-" : "";
  digits += wholeDigits(std::fabs(integerPart));
  if (decimals > 0) {
    std::string fractionDigits = wholeDigits(std::fabs(fraction));
    if (fractionDigits.size() < static_cast<size_t>(decimals))
      fractionDigits.insert(0, static_cast<size_t>(decimals) - fractionDigits.size(), '0');
    digits += "." + fractionDigits;
  }
  return digits;
}

std::string formatFixed(double x, int width, int decimals) {
  std::string text = std::string(static_cast<size_t>(width), ' ') + (x < 0 ? "" : " ") + fixedDigits(x, decimals);
  return text.substr(text.size() - static_cast<size_t>(width));
}
