// The first parallel printer as the print server's default destination.
// A listing is buffered and handed over as one raw job at its form feed.
// Every conversation with the server runs on a worker thread and is bounded,
// so a server that is gone or hung costs the caller about a second a step.
#pragma once

#include <string>
#include <string_view>

#include "console/printer/cups/ipp_requests.h"
#include "console/printer/cups/step_worker.h"
#include "console/printer/printer_sink.h"

class CupsPrinterSink : public PrinterSink {
 public:
  struct Limits {
    int stepMsec = 1000;     // connect, or one request and its answer
    int jobWatchMsec = 1500;  // how long a handed-over job is watched for its outcome
  };

  CupsPrinterSink() : CupsPrinterSink(Limits{}) {}
  explicit CupsPrinterSink(Limits limits) : limits_(limits) {}

  // Finds the default destination and checks that it can print now.
  int open() override;
  // Adds the bytes to the job being built; never fails.
  int send(std::string_view bytes) override;
  // Submits the job built so far and reports how it went; nothing to submit is 0.
  int finishJob() override;
  // Submits what is left, the outcome unreported.
  void close() override;

 private:
  // Worker side: each runs on the worker thread only.
  int openOnWorker();
  int submitOnWorker(const std::string& bytes);
  int watchJob(ServerConnection& server, int jobId);

  Limits limits_;
  std::string pending_;       // caller side: the job being built
  Destination destination_;   // worker side: the destination found by open()
  StepWorker worker_;         // last: stops before the state its steps use goes
};
