// What the screen and the printer channel have in common: a column cursor
// that text is written at.  Number templates write through it to either.
#pragma once

#include <string_view>

#include "console/print_ending.h"

struct OutputChannel {
  virtual ~OutputChannel() = default;
  // Writes one item: fit test, the bytes, then the ending.
  virtual void writeText(std::string_view text, PrintEnding ending) = 0;
  // Writes bytes at the cursor with no fit test (automatic wrap still applies).
  virtual void writeUnfitted(std::string_view bytes) = 0;
  // Applies an ending on its own, as after the last byte of an item.
  virtual void endItem(PrintEnding ending) = 0;
};
