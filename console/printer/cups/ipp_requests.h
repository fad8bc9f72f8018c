// The IPP requests the printer back end makes, on a connection whose every
// wait is bounded.  Each request returns None or what went wrong: the server
// not answering in time, no server, no such destination, a queue refusing
// jobs, else the trouble the caller names.
#pragma once

#include <cups/cups.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/printer/cups/printer_status.h"

// A connection to the server the client library is set up for (the
// CUPS_SERVER variable or its client configuration, a host or a socket path).
class ServerConnection {
 public:
  using Clock = std::chrono::steady_clock;
  // Connects within `stepMsec`, but never past `budgetEnd`; so does every
  // request on it (each request starts a step of its own).
  ServerConnection(int stepMsec, Clock::time_point budgetEnd);
  ~ServerConnection();
  ServerConnection(const ServerConnection&) = delete;
  ServerConnection& operator=(const ServerConnection&) = delete;

  bool connected() const { return http_ != nullptr; }
  // Why there is no connection: no server, or none reached in time.
  PrinterTrouble connectTrouble() const;
  // For the next request: its own step, within what is left of the budget.
  http_t* startStep();
  // True once a wait on this connection has run out.
  bool timedOut() const { return timedOut_; }
  // The trouble for a request that failed with `status`; `otherwise` for a
  // failure that says nothing more definite.
  PrinterTrouble failure(ipp_status_t status, PrinterTrouble otherwise) const;

 private:
  static int keepWaiting(http_t* http, void* self);
  Clock::time_point stepEnd(Clock::time_point now) const;

  int stepMsec_;
  Clock::time_point budgetEnd_;
  Clock::time_point stepEnd_;
  http_t* http_ = nullptr;
  bool timedOut_ = false;
};

// A destination as the server names it.
struct Destination {
  std::string name;
  std::string uri;  // printer-uri for requests about it
};

// CUPS-Get-Default: the server's default destination; NoDefaultPrinter
// when it has none.
PrinterTrouble requestDefaultDestination(ServerConnection& server, Destination& destination);

// Get-Printer-Attributes: state, reasons and whether it takes jobs.
PrinterTrouble requestPrinterStatus(ServerConnection& server, const Destination& destination, PrinterStatus& status);

// Create-Job and Send-Document of `bytes` as one raw document.  `jobMade`
// is told the job's id as soon as the job exists, so that the caller can
// cancel a job whose document did not get through (a Fault).  When the
// Create-Job was sent but no answer came, `createUnanswered` is set: the
// server may have made the job, whose id the program then does not know.
PrinterTrouble submitRawJob(ServerConnection& server, const Destination& destination, std::string_view bytes,
                            const std::function<void(int)>& jobMade, bool& createUnanswered);

// Get-Jobs: the ids of this user's jobs at `destination`, named as
// submitRawJob names them, not yet over and holding no document: what a
// Create-Job whose answer was lost leaves behind.
PrinterTrouble requestOrphanJobs(ServerConnection& server, const Destination& destination, std::vector<int>& ids);

// What the server says about a job it has.
struct JobStatus {
  int state = 3;  // job-state: 3 pending, 4 held, 5 processing, 6 stopped, 7 canceled, 8 aborted, 9 completed
  std::vector<std::string> reasons;  // job-state-reasons
};

// Get-Job-Attributes: the job's state and its reasons.
PrinterTrouble requestJobStatus(ServerConnection& server, const Destination& destination, int jobId, JobStatus& status);

// Cancel-Job: a job reported as failed must not print later.  True once
// the server has answered that the job is cancelled or already over.
bool cancelJob(ServerConnection& server, const Destination& destination, int jobId);
