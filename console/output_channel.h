// What the screen and the printer channel have in common: a column cursor
// that text is written at.  Number templates write through it to either.
#pragma once

#include <string_view>

// How a written item ends: the cursor stays, moves to the next 14-column
// zone, or a line end follows.
enum class PrintEnding { Stay, NextZone, NewLine };

constexpr int kZoneWidth = 14;
constexpr int kLastZoneStart = 57;  // a zone further right would not fit a whole zone

// The zone start that NextZone moves to from `column` (1-81), always at least
// one column further on; 0 when that start lies beyond the last zone, which
// means a line end instead.
constexpr int nextZoneStart(int column) {
  int start = ((column - 1) / kZoneWidth + 1) * kZoneWidth + 1;
  return start > kLastZoneStart ? 0 : start;
}

struct OutputChannel {
  virtual ~OutputChannel() = default;
  // Writes one item: fit test, the bytes, then the ending.
  virtual void writeText(std::string_view text, PrintEnding ending) = 0;
  // Writes bytes at the cursor with no fit test (automatic wrap still applies).
  virtual void writeUnfitted(std::string_view bytes) = 0;
  // Applies an ending on its own, as after the last byte of an item.
  virtual void endItem(PrintEnding ending) = 0;
};
