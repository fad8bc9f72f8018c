// A printer sink's job run as the printer channel runs it: started, sent,
// handed over, and its outcome awaited in slices.
#pragma once

#include <chrono>
#include <string_view>

#include "console/printer/printer_sink.h"

inline PrinterFailure awaitJob(PrinterSink& sink) {
  while (true) {
    if (auto outcome = sink.awaitOutcome(std::chrono::milliseconds(50))) return *outcome;
  }
}

// The bytes go in two pieces, as the channel sends item by item; with no
// bytes only the printer's readiness is asked.
inline PrinterFailure printJob(PrinterSink& sink, std::string_view bytes) {
  if (PrinterFailure failure = sink.open(); failure.failed()) return failure;
  const size_t half = bytes.size() / 2;
  if (!bytes.empty()) {
    if (PrinterFailure failure = sink.send(bytes.substr(0, half)); failure.failed()) return failure;
    if (PrinterFailure failure = sink.send(bytes.substr(half)); failure.failed()) return failure;
  }
  if (PrinterFailure failure = sink.finishJob(); failure.failed()) return failure;
  return awaitJob(sink);
}
