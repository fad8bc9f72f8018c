// A printer for tests: keeps every byte it is sent and counts the calls; can
// be told to fail its opens or sends, and to keep a job's outcome waiting for
// a number of slices before it is known.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "console/printer/printer_sink.h"

struct FakePrinterSink : PrinterSink {
  PrinterFailure open() override {
    ++opens;
    return {openTrouble};
  }
  PrinterFailure send(std::string_view bytes) override {
    ++sends;
    if (onSend) onSend();
    if (sendTrouble != PrinterTrouble::None) return {sendTrouble};
    sent += bytes;
    return {};
  }
  PrinterFailure finishJob() override {
    ++jobs;
    return {};
  }
  std::optional<PrinterFailure> awaitOutcome(std::chrono::milliseconds) override {
    ++awaits;
    if (onAwait) onAwait();
    if (slicesToOutcome > 0) {
      --slicesToOutcome;
      return std::nullopt;
    }
    return outcome;
  }
  void close() override { ++closes; }

  std::string sent;
  int opens = 0;
  int sends = 0;
  int jobs = 0;
  int awaits = 0;
  int closes = 0;
  PrinterTrouble openTrouble = PrinterTrouble::None;  // what open() reports
  PrinterTrouble sendTrouble = PrinterTrouble::None;  // what send() reports; the bytes are then dropped
  PrinterFailure outcome;                             // a handed-over job's outcome
  int slicesToOutcome = 0;                            // awaits that find no outcome yet
  std::function<void()> onSend;                       // runs at the start of every send()
  std::function<void()> onAwait;                      // runs at the start of every awaitOutcome()
};
