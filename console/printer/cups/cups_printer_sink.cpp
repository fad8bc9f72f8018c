#include "console/printer/cups/cups_printer_sink.h"

PrinterFailure CupsPrinterSink::open() {
  job_ = std::make_shared<PrintJob>(limits_, PrintJob::Clock::now());
  pending_.clear();
  building_ = true;
  worker_.post([job = job_] { openPrintJob(*job); });
  return {};
}

PrinterFailure CupsPrinterSink::send(std::string_view bytes) {
  if (!building_) open();
  PrinterFailure failure = knownFailure(*job_);
  if (!failure.failed()) pending_.append(bytes);
  return failure;
}

PrinterFailure CupsPrinterSink::finishJob() {
  if (!building_) return {};
  building_ = false;
  PrinterFailure failure = knownFailure(*job_);
  if (failure.failed()) return failure;
  // The listing is handed over once; if that fails it is lost, as an item
  // that fails on a printer is not printed.
  worker_.post([job = job_, bytes = std::move(pending_)] { submitPrintJob(*job, bytes); });
  pending_.clear();
  return {};
}

std::optional<PrinterFailure> CupsPrinterSink::awaitOutcome(std::chrono::milliseconds slice) {
  if (!job_ || building_) return PrinterFailure{};
  return awaitPrintJob(*job_, slice);
}

void CupsPrinterSink::close() {
  if (building_ && !pending_.empty()) finishJob();
  building_ = false;
}
