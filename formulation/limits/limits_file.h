// A set of limits kept in a file beside the catalogue: CSV with the header
// "tipo;numero o forma;valore" (";" or ",", decimal comma or point), one
// limit a line, the tipo an option name of limit_reading.h and the other two
// cells what that option takes before and after its "=":
//
//   tipo;numero o forma;valore
//   dose;5;:2
//   escludi;11;
//   massimo;KC;0
//   scarto;;10
//   dose-minima;;0,5
//   max-concimi;;3
#pragma once

#include <string>
#include <string_view>

#include "formulation/limits/mix_limits.h"

// Files larger than this are refused unread.
constexpr size_t mostLimitsFileBytes = 1 << 20;

// The limits as a file of this layout that reads back as the very same
// limits, in the same order (a dose range as two lines).
std::string limitsFileText(const MixLimits& limits);

// Adds every limit of `text` to `into`; "" when all are taken, else why not
// with the line it is on ("riga 3: ..."), `into` then unchanged.
std::string readLimitsFile(std::string_view text, MixLimits& into);
