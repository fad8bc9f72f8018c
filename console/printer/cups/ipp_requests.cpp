/*
 * Carries out the printer back end's exchanges with the print server and turns each answer into a
 * PrinterTrouble. A ServerConnection holds the HTTP connection and the current deadline; a request
 * function builds its IPP message, calls startStep() to renew the deadline, sends, copies what it
 * needs out of the response and lets finishRequest() judge and free it. A destination has to be
 * found first, since the other requests take their printer-uri from it. The timeout flag is shared
 * by all requests on a connection and, once set, stays set.
 */
#include "console/printer/cups/ipp_requests.h"

#include <sys/socket.h>

#include <algorithm>

namespace {
constexpr ipp_status_t kLastSuccess = IPP_STATUS_OK_EVENTS_COMPLETE;

// The name of every job the program hands over; how its orphans are found.
constexpr const char* kJobName = "zolmira";

// IPP numbers its success codes below its error codes, so one comparison covers them all. A null
// response counts as failure.
bool succeeded(ipp_t* response) { return response != nullptr && ippGetStatusCode(response) <= kLastSuccess; }

// The status of a finished request: the response's own, or the library's
// account of why there was none.
ipp_status_t statusOf(ipp_t* response) { return response != nullptr ? ippGetStatusCode(response) : cupsLastError(); }

// The caller fills in the rest and hands the message to the library. The user name set here is
// also what "my-jobs" is matched against in requestOrphanJobs.
ipp_t* newRequest(ipp_op_t operation, const Destination& destination) {
  ipp_t* request = ippNewRequest(operation);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, destination.uri.c_str());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
  return request;
}

// `count` must equal the length of `names`; the callers pass it by hand, so a keyword added to a
// `wanted` array needs its count raised too.
void addRequested(ipp_t* request, int count, const char* const* names) {
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", count, nullptr, names);
}

std::string resourceOf(const std::string& uri) {
  char scheme[32], user[256], host[256], resource[1024];
  int port = 0;
  if (httpSeparateURI(HTTP_URI_CODING_ALL, uri.c_str(), scheme, sizeof scheme, user, sizeof user, host, sizeof host,
                      &port, resource, sizeof resource) < HTTP_URI_STATUS_OK)
    return "/";
  return resource;
}

// Takes ownership of `response`, which may be null. The status is read before the response is
// freed, and with no response it comes from the library's last error, so no other library request
// may come in between.
PrinterTrouble finishRequest(ServerConnection& server, ipp_t* response, PrinterTrouble otherwise) {
  PrinterTrouble trouble = succeeded(response) ? PrinterTrouble::None : server.failure(statusOf(response), otherwise);
  ippDelete(response);
  return trouble;
}

// How often a wait looks at its deadline.
constexpr double kWaitSliceSeconds = 0.1;

// The program has no way to ask for a password without taking over the
// screen; a server that wants one is a failure like any other.
const char* noPassword(const char*, http_t*, const char*, const char*, void*) { return nullptr; }
}  // namespace

ServerConnection::ServerConnection(int stepMsec, Clock::time_point budgetEnd)
    : stepMsec_(stepMsec), budgetEnd_(budgetEnd) {
  // The library keeps this callback per thread, so it is set on the thread that is about to make
  // the requests.
  cupsSetPasswordCB2(noPassword, nullptr);
  // Forget what an earlier call on this thread found, so that the server
  // named now (the environment may have changed) is the one used.
  cupsSetServer(nullptr);
  Clock::time_point now = Clock::now();
  stepEnd_ = stepEnd(now);
  auto connectMsec = std::chrono::duration_cast<std::chrono::milliseconds>(stepEnd_ - now).count();
  // With the budget already spent no connection is tried; the flag makes connectTrouble() say
  // NotAnswering rather than NoServer.
  if (connectMsec <= 0) {
    timedOut_ = true;
    return;
  }
  http_ = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, static_cast<int>(connectMsec),
                       nullptr);
  if (http_ == nullptr) {
    // A refused connection and one that ran out of time both come back as null; the clock tells
    // them apart.
    timedOut_ = Clock::now() >= stepEnd_;
    return;
  }
  // The library calls keepWaiting after each slice without data, so a wait overruns its deadline
  // by about a tenth of a second at most. It keeps `this`, so the object must stay where it is.
  httpSetTimeout(http_, kWaitSliceSeconds, keepWaiting, this);
}

ServerConnection::~ServerConnection() {
  if (http_ != nullptr) httpClose(http_);
}

// With a step of 1000 ms and 400 ms of budget left, the step gets 400 ms.
ServerConnection::Clock::time_point ServerConnection::stepEnd(Clock::time_point now) const {
  return std::min(now + std::chrono::milliseconds(stepMsec_), budgetEnd_);
}

PrinterTrouble ServerConnection::connectTrouble() const {
  return timedOut_ ? PrinterTrouble::NotAnswering : PrinterTrouble::NoServer;
}

// Called in the argument list of each library call, so that the time starts right before the wait.
// Past the budget's end the new deadline is already over and the first slice ends the wait.
http_t* ServerConnection::startStep() {
  stepEnd_ = stepEnd(Clock::now());
  return http_;
}

// For the library 1 means wait on and 0 means give up.
int ServerConnection::keepWaiting(http_t*, void* self) {
  auto* connection = static_cast<ServerConnection*>(self);
  if (Clock::now() < connection->stepEnd_) return 1;
  connection->timedOut_ = true;
  return 0;
}

// The timeout is looked at first, because the status left behind by a wait that was cut short does
// not say that time ran out.
PrinterTrouble ServerConnection::failure(ipp_status_t status, PrinterTrouble otherwise) const {
  if (timedOut_) return PrinterTrouble::NotAnswering;
  switch (status) {
    case IPP_STATUS_ERROR_NOT_FOUND: return PrinterTrouble::NoDefaultPrinter;
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE: return PrinterTrouble::NoServer;
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS: return PrinterTrouble::StoppedOrRejecting;
    case IPP_STATUS_ERROR_TIMEOUT: return PrinterTrouble::NotAnswering;
    default: return otherwise;
  }
}

PrinterTrouble requestDefaultDestination(ServerConnection& server, Destination& destination) {
  static const char* const wanted[] = {"printer-name", "printer-uri-supported"};
  ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_DEFAULT);
  addRequested(request, 2, wanted);
  ipp_t* response = cupsDoRequest(server.startStep(), request, "/");
  if (succeeded(response)) {
    ipp_attribute_t* name = ippFindAttribute(response, "printer-name", IPP_TAG_NAME);
    ipp_attribute_t* uri = ippFindAttribute(response, "printer-uri-supported", IPP_TAG_URI);
    if (name == nullptr) {
      ippDelete(response);
      return PrinterTrouble::NoDefaultPrinter;
    }
    // The string belongs to the response, so it is copied before finishRequest() frees it.
    destination.name = ippGetString(name, 0, nullptr);
    if (uri != nullptr) {
      destination.uri = ippGetString(uri, 0, nullptr);
    } else {
      char built[1024];
      httpAssembleURIf(HTTP_URI_CODING_ALL, built, sizeof built, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                       destination.name.c_str());
      destination.uri = built;
    }
  }
  return finishRequest(server, response, PrinterTrouble::Other);
}

PrinterTrouble requestPrinterStatus(ServerConnection& server, const Destination& destination, PrinterStatus& status) {
  static const char* const wanted[] = {"printer-state", "printer-state-reasons", "printer-is-accepting-jobs"};
  ipp_t* request = newRequest(IPP_OP_GET_PRINTER_ATTRIBUTES, destination);
  addRequested(request, 3, wanted);
  ipp_t* response = cupsDoRequest(server.startStep(), request, resourceOf(destination.uri).c_str());
  if (succeeded(response)) {
    // Starting from the defaults, an attribute the server leaves out reads as idle, accepting and
    // without reasons. After a failed request `status` is left as it was.
    status = PrinterStatus{};
    if (ipp_attribute_t* state = ippFindAttribute(response, "printer-state", IPP_TAG_ENUM))
      status.state = ippGetInteger(state, 0);
    if (ipp_attribute_t* accepting = ippFindAttribute(response, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN))
      status.accepting = ippGetBoolean(accepting, 0) != 0;
    if (ipp_attribute_t* reasons = ippFindAttribute(response, "printer-state-reasons", IPP_TAG_KEYWORD)) {
      for (int i = 0; i < ippGetCount(reasons); ++i) {
        std::string reason = ippGetString(reasons, i, nullptr);
        if (reason != "none") status.reasons.push_back(reason);
      }
    }
  }
  return finishRequest(server, response, PrinterTrouble::Other);
}

// Up to four waits, each with a step of its own: create, send, write and final answer. At 1000 ms
// a step that could take 4 seconds, still cut off by the budget.
PrinterTrouble submitRawJob(ServerConnection& server, const Destination& destination, std::string_view bytes,
                            const std::function<void(int)>& jobMade, bool& createUnanswered) {
  std::string resource = resourceOf(destination.uri);
  ipp_t* create = newRequest(IPP_OP_CREATE_JOB, destination);
  ippAddString(create, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, kJobName);
  ipp_t* created = cupsDoRequest(server.startStep(), create, resource.c_str());
  // A refusal is an answer too and leaves this false: then there is no job to look for.
  createUnanswered = created == nullptr;
  if (!succeeded(created)) return finishRequest(server, created, PrinterTrouble::Other);
  ipp_attribute_t* id = ippFindAttribute(created, "job-id", IPP_TAG_INTEGER);
  int jobId = id != nullptr ? ippGetInteger(id, 0) : 0;
  ippDelete(created);
  // Without a usable id jobMade is not called, so the caller has nothing to cancel by.
  if (jobId <= 0) return PrinterTrouble::Other;
  jobMade(jobId);

  ipp_t* send = newRequest(IPP_OP_SEND_DOCUMENT, destination);
  ippAddInteger(send, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", jobId);
  ippAddString(send, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr, CUPS_FORMAT_RAW);
  // Closes the job to further documents; otherwise the server would hold it open, waiting for
  // more.
  ippAddBoolean(send, IPP_TAG_OPERATION, "last-document", 1);
  // The length announced is the whole body: the request and the document.
  http_status_t sent = cupsSendRequest(server.startStep(), send, resource.c_str(), ippLength(send) + bytes.size());
  // Unlike cupsDoRequest, cupsSendRequest leaves the request to its caller to free.
  ippDelete(send);
  // "Continue" is the server's word that it will take the document's bytes.
  if (sent == HTTP_STATUS_CONTINUE && !bytes.empty())
    sent = cupsWriteRequestData(server.startStep(), bytes.data(), bytes.size());
  // There is no IPP response to judge yet, so the timeout flag alone decides. The job exists by
  // now without its whole document.
  if (sent != HTTP_STATUS_CONTINUE) return server.timedOut() ? PrinterTrouble::NotAnswering : PrinterTrouble::Fault;
  return finishRequest(server, cupsGetResponse(server.startStep(), resource.c_str()), PrinterTrouble::Fault);
}

PrinterTrouble requestJobStatus(ServerConnection& server, const Destination& destination, int jobId,
                                JobStatus& status) {
  static const char* const wanted[] = {"job-state", "job-state-reasons"};
  ipp_t* request = newRequest(IPP_OP_GET_JOB_ATTRIBUTES, destination);
  ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", jobId);
  addRequested(request, 2, wanted);
  ipp_t* response = cupsDoRequest(server.startStep(), request, "/jobs/");
  if (succeeded(response)) {
    status = JobStatus{};
    if (ipp_attribute_t* state = ippFindAttribute(response, "job-state", IPP_TAG_ENUM))
      status.state = ippGetInteger(state, 0);
    if (ipp_attribute_t* reasons = ippFindAttribute(response, "job-state-reasons", IPP_TAG_KEYWORD)) {
      for (int i = 0; i < ippGetCount(reasons); ++i) status.reasons.push_back(ippGetString(reasons, i, nullptr));
    }
  }
  return finishRequest(server, response, PrinterTrouble::Other);
}

// No answer at all gives false, which keeps the caller's retry loop asking.
bool cancelJob(ServerConnection& server, const Destination& destination, int jobId) {
  ipp_t* request = newRequest(IPP_OP_CANCEL_JOB, destination);
  ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", jobId);
  ipp_t* response = cupsDoRequest(server.startStep(), request, "/jobs/");
  // "Not possible": the job has already completed, been cancelled or aborted.
  bool over =
      response != nullptr && (succeeded(response) || ippGetStatusCode(response) == IPP_STATUS_ERROR_NOT_POSSIBLE);
  ippDelete(response);
  return over;
}

PrinterTrouble requestOrphanJobs(ServerConnection& server, const Destination& destination, std::vector<int>& ids) {
  static const char* const wanted[] = {"job-id", "job-name", "number-of-documents"};
  ipp_t* request = newRequest(IPP_OP_GET_JOBS, destination);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "not-completed");
  ippAddBoolean(request, IPP_TAG_OPERATION, "my-jobs", 1);
  addRequested(request, 3, wanted);
  ipp_t* response = cupsDoRequest(server.startStep(), request, "/");
  // A failed request also leaves the list empty, so an empty list means "no orphans" only together
  // with None.
  ids.clear();
  if (succeeded(response)) {
    // The jobs come one after another, each group of attributes ended by a separator.
    int id = 0, documents = -1;
    bool named = false;
    const auto endOfJob = [&] {
      // A job that does not report its document count keeps -1 and is left alone. Of job 41 with 0
      // documents and job 42 with 1, both with the right name, only 41 is taken.
      if (id > 0 && named && documents == 0) ids.push_back(id);
      id = 0;
      documents = -1;
      named = false;
    };
    for (ipp_attribute_t* a = ippFirstAttribute(response); a != nullptr; a = ippNextAttribute(response)) {
      const char* name = ippGetName(a);
      if (name == nullptr) {
        endOfJob();
        continue;
      }
      const std::string_view attribute = name;
      if (attribute == "job-id") id = ippGetInteger(a, 0);
      if (attribute == "number-of-documents") documents = ippGetInteger(a, 0);
      if (attribute == "job-name") named = std::string_view(ippGetString(a, 0, nullptr)) == kJobName;
    }
    // No separator follows the last job, so it is closed here; if there were no jobs, id is still
    // 0 and nothing is added.
    endOfJob();
  }
  return finishRequest(server, response, PrinterTrouble::Other);
}
