// Where the printer channel's bytes go: the first parallel printer of the
// machine.  A job is one listing, from open() to its form feed.  The sink may
// reach the printer behind the caller's back, so that none of these calls
// holds the screen up; a failure is reported as soon as it is known, and a
// job whose failure is known takes nothing more.  Real: CupsPrinterSink
// (cups/, handed out by openDefaultPrinter() in cups/printer_device.h).
// Test fake: FakePrinterSink (tests/support/fake_printer_sink.h).
// Convention: a failure comes back as a returned PrinterFailure value; the
// printer channel turns it into the run-time error the screens see.
#pragma once

#include <chrono>
#include <optional>
#include <string_view>

#include "console/printer/printer_failure.h"

struct PrinterSink {
  virtual ~PrinterSink() = default;
  // Starts a job; returns the failure if it is known at once.
  virtual PrinterFailure open() = 0;
  // Adds bytes to the job; returns the job's failure once known (the bytes are then lost).
  virtual PrinterFailure send(std::string_view bytes) = 0;
  // Hands the job over; returns the failure if it is known at once.
  virtual PrinterFailure finishJob() = 0;
  // Waits at most `slice` for the outcome of the job handed over last;
  // nothing while it is not known yet.  Always known once the job's own time
  // budget is spent, whatever the printer does.
  virtual std::optional<PrinterFailure> awaitOutcome(std::chrono::milliseconds slice) = 0;
  // At program end: hands over what is pending and waits for nothing.
  virtual void close() = 0;
};
