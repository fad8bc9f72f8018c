// The first parallel printer as the print server's default destination.
// A listing is buffered and handed over as one raw job at its form feed.
// Every conversation with the server runs on the worker thread, behind the
// program's back, and one job's conversations share one time budget: a
// server that is gone or hung costs the program at most that budget.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "console/printer/cups/print_job.h"
#include "console/printer/cups/step_worker.h"
#include "console/printer/printer_sink.h"

class CupsPrinterSink : public PrinterSink {
 public:
  using Limits = PrintLimits;

  CupsPrinterSink() : CupsPrinterSink(Limits{}) {}
  explicit CupsPrinterSink(Limits limits) : limits_(limits) {}

  // Starts a job and, on the worker, finds the default destination and
  // checks that it can print now.
  PrinterFailure open() override;
  // Adds the bytes to the job being built.
  PrinterFailure send(std::string_view bytes) override;
  // Submits the job built so far on the worker.
  PrinterFailure finishJob() override;
  std::optional<PrinterFailure> awaitOutcome(std::chrono::milliseconds slice) override;
  // Submits what is left, the outcome unreported.
  void close() override;

 private:
  Limits limits_;
  std::shared_ptr<PrintJob> job_;  // the job being built, or the one handed over last
  std::string pending_;            // the bytes of the job being built
  bool building_ = false;
  StepWorker worker_;
};
