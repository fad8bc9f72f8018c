// The sixteen colours of the text screen, by the numbers the attribute byte
// holds them in.  Backgrounds use the first eight only.
#pragma once

#include <cstdint>

enum class Colour : uint8_t {
  Black = 0,
  Blue = 1,
  Green = 2,
  Cyan = 3,
  Red = 4,
  Magenta = 5,
  Brown = 6,
  White = 7,
  Grey = 8,
  LightBlue = 9,
  LightGreen = 10,
  LightCyan = 11,
  LightRed = 12,
  LightMagenta = 13,
  Yellow = 14,
  BrightWhite = 15,
};
