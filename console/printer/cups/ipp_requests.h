// The IPP requests the printer back end makes, each on a connection of its
// own with every wait bounded.  Each request returns 0 or the run-time error
// number for its failure: 24 a wait ran out or the destination refuses jobs,
// 68 no server or no such destination, else the number the caller names.
#pragma once

#include <cups/cups.h>

#include <string>
#include <string_view>
#include <vector>

#include "console/printer/cups/printer_status.h"

// A connection to the server the client library is set up for (the
// CUPS_SERVER variable or its client configuration, a host or a socket path).
class ServerConnection {
 public:
  // Connects within `stepMsec`; every later read or write on it gives up
  // after the same time.
  explicit ServerConnection(int stepMsec);
  ~ServerConnection();
  ServerConnection(const ServerConnection&) = delete;
  ServerConnection& operator=(const ServerConnection&) = delete;

  bool connected() const { return http_ != nullptr; }
  http_t* http() const { return http_; }
  // True once a wait on this connection has run out.
  bool timedOut() const { return timedOut_; }
  // The error for a request that failed with `status`; `otherwise` for a
  // failure that says nothing more definite.
  int failure(ipp_status_t status, int otherwise) const;

 private:
  static int giveUp(http_t* http, void* self);

  http_t* http_ = nullptr;
  bool timedOut_ = false;
};

// A destination as the server names it.
struct Destination {
  std::string name;
  std::string uri;  // printer-uri for requests about it
};

// CUPS-Get-Default: the server's default destination; 68 when it has none.
int requestDefaultDestination(ServerConnection& server, Destination& destination);

// Get-Printer-Attributes: state, reasons and whether it takes jobs.
int requestPrinterStatus(ServerConnection& server, const Destination& destination, PrinterStatus& status);

// Create-Job and Send-Document of `bytes` as one raw document.  `jobId` is
// set as soon as the job exists, so that the caller can cancel a job whose
// document did not get through (error 25).
int submitRawJob(ServerConnection& server, const Destination& destination, std::string_view bytes, int& jobId);

// What the server says about a job it has.
struct JobStatus {
  int state = 3;  // job-state: 3 pending, 4 held, 5 processing, 6 stopped, 7 canceled, 8 aborted, 9 completed
  std::vector<std::string> reasons;  // job-state-reasons
};

// Get-Job-Attributes: the job's state and its reasons.
int requestJobStatus(ServerConnection& server, const Destination& destination, int jobId, JobStatus& status);

// Cancel-Job, best effort: a job reported as failed must not print later.
void cancelJob(ServerConnection& server, const Destination& destination, int jobId);
