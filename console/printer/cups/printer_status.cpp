#include "console/printer/cups/printer_status.h"

#include <string_view>

namespace {
constexpr int kStopped = 5;

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }
bool endsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}
}  // namespace

PrinterTrouble printerStatusTrouble(const PrinterStatus& status) {
  // Reasons come in order of how much they tell the user: paper first (it is
  // also an "-error" reason), then the line, then any other fault.
  for (const auto& reason : status.reasons) {
    if (startsWith(reason, "media-empty") || startsWith(reason, "media-needed")) return PrinterTrouble::OutOfPaper;
  }
  for (const auto& reason : status.reasons) {
    if (startsWith(reason, "offline") || startsWith(reason, "timed-out")) return PrinterTrouble::OffLine;
  }
  for (const auto& reason : status.reasons) {
    if (endsWith(reason, "-error")) return PrinterTrouble::Fault;
  }
  if (status.state == kStopped || !status.accepting) return PrinterTrouble::StoppedOrRejecting;
  return PrinterTrouble::None;
}
