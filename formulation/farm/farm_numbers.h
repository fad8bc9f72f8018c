// The bounds and the roundings the farm's files and figures share.
#pragma once

constexpr double kLargestFieldHectares = 99999.99;
constexpr double kLargestBagKg = 10000.0;       // a big bag holds at most a few hundred kg
constexpr double kLargestStockKg = 10000000.0;  // ten thousand tonnes in the store

// Whether `value` written with `decimals` decimals is `value` itself (up to
// the last bits of a double read from text).
bool hasAtMostDecimals(double value, int decimals);
