/*
 * Lays output out in 80-column printer lines and passes it to a sink, job by job. An item starts
 * at the saved column, gathers its bytes and line ends, and goes out whole through send(), which
 * saves the new column only if nothing failed. A form feed ends the job, after which
 * awaitOutcome() is to be polled until it returns true.
 */
#include "console/printer/printer_channel.h"

#include <optional>

#include "console/numbers/number_text.h"
#include "console/run_time_error.h"

namespace {
constexpr int kPrinterWidth = 80;
constexpr int kLongItem = 256;
constexpr char kFormFeed = 12;
}  // namespace

void PrinterChannel::writeText(std::string_view text, PrintEnding ending) {
  Item item{{}, column_};
  auto length = static_cast<int>(text.size());
  // From column 71 ten bytes still fit (81 - 71), while eleven go to a fresh line. At column 1 a
  // line end would gain nothing, so long text just wraps in appendBytes.
  if ((length > kPrinterWidth + 1 - item.column || length >= kLongItem) && item.column != 1) appendLineEnd(item);
  appendBytes(item, text);
  appendEnding(item, ending);
  send(item);
}

void PrinterChannel::writeUnfitted(std::string_view bytes) {
  Item item{{}, column_};
  appendBytes(item, bytes);
  send(item);
}

void PrinterChannel::endItem(PrintEnding ending) {
  Item item{{}, column_};
  appendEnding(item, ending);
  send(item);
}

void PrinterChannel::writeNumber(NumericValue value, PrintEnding ending) {
  writeText(numberToText(value) + " ", ending);
}

void PrinterChannel::appendBytes(Item& item, std::string_view bytes) const {
  for (char byte : bytes) {
    item.bytes.push_back(byte);
    auto code = static_cast<uint8_t>(byte);
    if (code == 13) {
      item.column = 1;
    } else if (code >= 32) {
      ++item.column;
      // The 80th character takes its line end with it, so the next one starts at column 1.
      if (item.column > kPrinterWidth) appendLineEnd(item);
    }
  }
}

void PrinterChannel::appendEnding(Item& item, PrintEnding ending) const {
  switch (ending) {
    case PrintEnding::Stay: break;
    case PrintEnding::NewLine: appendLineEnd(item); break;
    case PrintEnding::NextZone: {
      // 0 means the line has no further zone.
      int start = nextZoneStart(item.column);
      if (start == 0) {
        appendLineEnd(item);
      } else {
        item.bytes.append(static_cast<size_t>(start - item.column), ' ');
        item.column = start;
      }
      break;
    }
  }
}

void PrinterChannel::appendLineEnd(Item& item) {
  item.bytes += "\r\n";
  item.column = 1;
}

void PrinterChannel::send(const Item& item) {
  if (item.bytes.empty()) return;
  const bool endsJob = item.bytes.find(kFormFeed) != std::string::npos;
  if (!jobOpen_) {
    // Set before open() is tried: after a failure, later items raise the stored error again
    // instead of reopening, until a form feed ends the job.
    jobOpen_ = true;
    awaiting_ = false;
    failure_ = {};
    fail(sink_.open());
  }
  if (!failure_.failed()) fail(sink_.send(item.bytes));
  if (failure_.failed()) {
    // The job's item is lost like every item after the failure.
    raiseRunTimeError(errorNumberFor(failure_.trouble));
  } else {
    column_ = item.column;
  }
  if (!endsJob) return;
  jobOpen_ = false;
  if (failure_.failed()) return;
  fail(sink_.finishJob());
  awaiting_ = !failure_.failed();
  if (failure_.failed()) raiseRunTimeError(errorNumberFor(failure_.trouble));
}

bool PrinterChannel::awaitOutcome(std::chrono::milliseconds slice) {
  if (!awaiting_) return true;
  std::optional<PrinterFailure> outcome = sink_.awaitOutcome(slice);
  if (!outcome) return false;
  // Cleared before the error is raised, so that an outcome is reported once.
  awaiting_ = false;
  fail(*outcome);
  if (failure_.failed()) raiseRunTimeError(errorNumberFor(failure_.trouble));
  return true;
}

// Keeps the job's first failure; later ones only repeat it.
void PrinterChannel::fail(PrinterFailure failure) {
  if (!failure_.failed()) failure_ = failure;
}

void PrinterChannel::close() {
  sink_.close();
  jobOpen_ = false;
}
