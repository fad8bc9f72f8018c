// An OutputChannel for template tests: it keeps every call, and lays the
// bytes out in rows the way the screen does, wrapping before a printable
// byte that would go past column 80.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/output_channel.h"

struct RecordingChannel : OutputChannel {
  explicit RecordingChannel(int startColumn = 1) : column(startColumn) {}

  void writeText(std::string_view text, PrintEnding ending) override;
  void writeUnfitted(std::string_view bytes) override;
  void endItem(PrintEnding ending) override;

  std::vector<std::string> unfittedCalls;  // each writeUnfitted, in order
  int fittedCalls = 0;                     // writeText calls (these apply the fit test)
  std::vector<PrintEnding> endings;
  std::vector<std::string> rows{std::string()};  // the bytes of each row, wraps and line ends split them
  int column;                                    // 1-81; 81 is past the end of the row
};

// Every byte the channel was given through writeUnfitted, in one text.
std::string allUnfitted(const RecordingChannel& channel);
