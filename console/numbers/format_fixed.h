// A number written with a fixed count of decimals, as the input field shows
// an accepted number and as the catalogue stores contents and costs.
#pragma once

#include <string>

// x with `decimals` decimals, right-aligned in the last `width` characters.
// The last kept decimal rounds up from 0.45 of a unit (the constant 0.55 is
// the single-precision 0.55).
std::string formatFixed(double x, int width, int decimals);

// formatFixed's text before it is cut to the width, without the blank that
// stands for the sign of a positive number: what has to fit in the field.
std::string fixedDigits(double x, int decimals);
