// One listing on its way to the print server, shared by the program thread,
// which waits for its outcome, and the back end's worker, which does the
// talking.  Every conversation of one job draws on one time budget, so that
// the program learns the outcome by the budget's end whatever the server
// does.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>

#include "console/printer/cups/ipp_requests.h"
#include "console/printer/printer_failure.h"

struct PrintLimits {
  int stepMsec = 1000;      // connect, or one request and its answer
  int jobWatchMsec = 1500;  // how long a handed-over job is watched for its outcome
  int budgetMsec = 5000;    // everything one job asks of the server, from its start
  int cancelMsec = 60000;   // how long a job of unknown fate is chased to cancel it
};

struct PrintJob {
  using Clock = std::chrono::steady_clock;

  PrintJob(PrintLimits limits, Clock::time_point start)
      : limits(limits), budgetEnd(start + std::chrono::milliseconds(limits.budgetMsec)) {}

  const PrintLimits limits;
  const Clock::time_point budgetEnd;
  Destination destination;  // the worker's only

  // Guarded by `mutex`:
  std::mutex mutex;
  std::condition_variable settled;        // `outcome` set
  std::optional<PrinterFailure> outcome;  // set once: by the worker, or by the program giving up
  bool handingOver = false;               // the worker has begun to hand the job over
};

// Worker side.  Finds the default destination and checks that it can print;
// settles the job on failure.
void openPrintJob(PrintJob& job);
// Worker side.  Hands `bytes` over as one job and watches it for a while;
// settles the job.  A job the server may still print although it failed is
// cancelled, and chased for a bounded time when the server does not answer.
void submitPrintJob(PrintJob& job, const std::string& bytes);

// Program side.  The job's failure if it is known already, else None.
PrinterFailure knownFailure(PrintJob& job);
// Program side.  Waits at most `slice`; the outcome once known.  Past the
// budget the program stops waiting and the job's fate is left uncertain if
// the worker had begun to hand it over.
std::optional<PrinterFailure> awaitPrintJob(PrintJob& job, std::chrono::milliseconds slice);
