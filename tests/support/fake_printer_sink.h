// A printer for tests: keeps every byte it is sent and counts the calls; can
// be told to fail its opens or sends with a run-time error number.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "console/printer/printer_sink.h"

struct FakePrinterSink : PrinterSink {
  int open() override {
    ++opens;
    return openFailure;
  }
  int send(std::string_view bytes) override {
    if (onSend) onSend();
    if (sendFailure != 0) return sendFailure;
    sent += bytes;
    return 0;
  }
  int finishJob() override {
    ++jobs;
    return 0;
  }
  void close() override { ++closes; }

  std::string sent;
  int opens = 0;
  int jobs = 0;
  int closes = 0;
  int openFailure = 0;  // what open() returns
  int sendFailure = 0;  // what send() returns; the bytes are then dropped
  std::function<void()> onSend;  // runs at the start of every send()
};
