// The printer output: the same items and endings as on the screen, applied
// to the printer's own column counter.  Unlike the screen the printer ends a
// line at once when a character fills column 80, and it never scrolls.
//
// Everything up to a form feed is one job.  The printer is tried once per
// job: after the job's first failure its remaining items are lost without
// asking the printer again (each still raises the job's error), and the next
// item after the form feed starts a new job.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "console/numbers/numeric_value.h"
#include "console/output_channel.h"
#include "console/printer/printer_sink.h"

class PrinterChannel : public OutputChannel {
 public:
  explicit PrinterChannel(PrinterSink& sink) : sink_(sink) {}

  void writeText(std::string_view text, PrintEnding ending) override;
  void writeUnfitted(std::string_view bytes) override;
  void endItem(PrintEnding ending) override;
  void writeNumber(NumericValue value, PrintEnding ending);

  // Hands over what is pending and closes the printer; at program end.
  void close();

  int column() const { return column_; }

  // Waits at most `slice` for the outcome of the job ended last; true once
  // it is known (at once when there is none to wait for).  A failure found
  // now is raised like any other.  The program waits with a slice of 0 and
  // sleeps in its own wait between looks: the printer's worker wakes it when
  // the outcome is known (console/wake_up.h).
  bool awaitOutcome(std::chrono::milliseconds slice);

  // The first failure of the job under way or ended last (None: all well so
  // far), so that a listing can tell the user its paper copy is lost.
  PrinterFailure lastFailure() const { return failure_; }

 private:
  // Builds an item's bytes on a copy of the column counter, so that an item
  // that fails to go out leaves the channel exactly as it was.
  struct Item {
    std::string bytes;
    int column;
  };
  void appendBytes(Item& item, std::string_view bytes) const;
  void appendEnding(Item& item, PrintEnding ending) const;
  static void appendLineEnd(Item& item);
  void send(const Item& item);
  void fail(PrinterFailure failure);

  PrinterSink& sink_;
  bool jobOpen_ = false;    // an item went out since the last form feed
  bool awaiting_ = false;   // a job was handed over and its outcome is not known
  PrinterFailure failure_;  // the current or last job's first failure
  int column_ = 1;
};
