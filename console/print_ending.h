#pragma once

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
