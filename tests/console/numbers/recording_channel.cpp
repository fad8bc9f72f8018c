/*
 * Keeps each call and lays the bytes out in rows of 80, with writeText passing through
 * writeUnfitted and endItem, so that its text appears in their records too.
 */
#include "tests/console/numbers/recording_channel.h"

namespace {
constexpr int kWidth = 80;
}

void RecordingChannel::writeText(std::string_view text, PrintEnding ending) {
  ++fittedCalls;
  writeUnfitted(text);
  endItem(ending);
}

void RecordingChannel::writeUnfitted(std::string_view bytes) {
  unfittedCalls.emplace_back(bytes);
  for (char byte : bytes) {
    // Tested before the byte is stored: a row of exactly 80 opens no new row until another byte
    // comes.
    if (column > kWidth) {
      rows.emplace_back();
      column = 1;
    }
    rows.back().push_back(byte);
    ++column;
  }
}

void RecordingChannel::endItem(PrintEnding ending) {
  endings.push_back(ending);
  if (ending == PrintEnding::NewLine) {
    rows.emplace_back();
    column = 1;
  }
}

std::string allUnfitted(const RecordingChannel& channel) {
  std::string all;
  for (const std::string& call : channel.unfittedCalls) all += call;
  return all;
}
