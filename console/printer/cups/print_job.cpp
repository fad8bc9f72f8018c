#include "console/printer/cups/print_job.h"

#include <algorithm>
#include <optional>
#include <thread>
#include <vector>

#include "console/wake_up.h"

namespace {
using std::chrono::milliseconds;
using Clock = PrintJob::Clock;

constexpr milliseconds kWatchInterval{100};
constexpr milliseconds kCancelRetryInterval{250};
// The worker's own steps end by the budget's end; this much later the
// program stops waiting for a worker stuck where no timeout reaches.
constexpr milliseconds kBudgetGrace{300};

enum JobState { Pending = 3, Held, Processing, Stopped, Canceled, Aborted, Completed };

// The first outcome stands; a later one (the worker finishing after the
// program stopped waiting) changes nothing the user was told.
void settle(PrintJob& job, PrinterFailure outcome) {
  std::lock_guard lock(job.mutex);
  if (job.outcome) return;
  job.outcome = outcome;
  job.settled.notify_all();
  wakeProgramThread();  // the program may be sleeping in its one wait for this
}

bool settledAsFailed(PrintJob& job) {
  std::lock_guard lock(job.mutex);
  return job.outcome && job.outcome->failed();
}

PrinterTrouble watchJob(ServerConnection& server, PrintJob& job, int jobId) {
  // The last request of the watch must still fit in the budget.
  auto end =
      std::min(Clock::now() + milliseconds(job.limits.jobWatchMsec), job.budgetEnd - milliseconds(job.limits.stepMsec));
  while (true) {
    JobStatus status;
    if (auto trouble = requestJobStatus(server, job.destination, jobId, status); trouble != PrinterTrouble::None)
      return trouble;
    if (status.state == Completed) return PrinterTrouble::None;
    // Whatever holds the job up, the printer's state says best what it is.
    PrinterStatus printer;
    if (auto trouble = requestPrinterStatus(server, job.destination, printer); trouble != PrinterTrouble::None)
      return trouble;
    if (auto trouble = printerStatusTrouble(printer); trouble != PrinterTrouble::None) return trouble;
    if (status.state == Stopped || status.state == Canceled || status.state == Aborted) return PrinterTrouble::Other;
    // A job put back because the device could not take it: the server has
    // already forgotten some passing reasons (an off-line report) by then.
    if (std::ranges::count(status.reasons, "resources-are-not-ready") > 0) return PrinterTrouble::OffLine;
    // Still on its way with nothing wrong: the server has it from here.
    if (Clock::now() >= end) return PrinterTrouble::None;
    std::this_thread::sleep_for(kWatchInterval);
  }
}

// The server stopped answering while it had the job: ask it to cancel the
// job until it answers, for a bounded time.
void chaseCancel(const PrintJob& job, int jobId) {
  auto end = Clock::now() + milliseconds(job.limits.cancelMsec);
  while (Clock::now() < end) {
    ServerConnection server(job.limits.stepMsec, end);
    if (server.connected() && cancelJob(server, job.destination, jobId)) return;
    std::this_thread::sleep_for(kCancelRetryInterval);
  }
}

// The Create-Job was sent and its answer lost: the server may hold an empty
// job that nobody knows the id of, and that would stay pending for ever.
// It is looked for among this user's jobs and cancelled, for the same
// bounded time as a job of unknown fate; a request the server had not yet
// taken when it answered again is still looked for a little while after.
void chaseOrphan(const PrintJob& job) {
  constexpr milliseconds kLookAfterAnswer{3000};
  const auto end = Clock::now() + milliseconds(job.limits.cancelMsec);
  std::optional<Clock::time_point> firstAnswer;
  while (Clock::now() < end) {
    ServerConnection server(job.limits.stepMsec, end);
    std::vector<int> orphans;
    if (server.connected() && requestOrphanJobs(server, job.destination, orphans) == PrinterTrouble::None) {
      bool allCancelled = true;
      for (int id : orphans) allCancelled = cancelJob(server, job.destination, id) && allCancelled;
      if (!orphans.empty() && allCancelled) return;
      if (!firstAnswer) firstAnswer = Clock::now();
      if (orphans.empty() && Clock::now() - *firstAnswer >= kLookAfterAnswer) return;
    }
    std::this_thread::sleep_for(kCancelRetryInterval);
  }
}

}  // namespace

void openPrintJob(PrintJob& job) {
  ServerConnection server(job.limits.stepMsec, job.budgetEnd);
  if (!server.connected()) return settle(job, {server.connectTrouble()});
  Destination found;
  if (auto trouble = requestDefaultDestination(server, found); trouble != PrinterTrouble::None)
    return settle(job, {trouble});
  PrinterStatus status;
  if (auto trouble = requestPrinterStatus(server, found, status); trouble != PrinterTrouble::None)
    return settle(job, {trouble});
  job.destination = found;
  if (auto trouble = printerStatusTrouble(status); trouble != PrinterTrouble::None) settle(job, {trouble});
}

void submitPrintJob(PrintJob& job, const std::string& bytes) {
  if (settledAsFailed(job)) return;           // nothing more is sent after a failure
  if (bytes.empty()) return settle(job, {});  // the destination was found ready: that is all
  {
    std::lock_guard lock(job.mutex);
    job.handingOver = true;
  }
  ServerConnection server(job.limits.stepMsec, job.budgetEnd);
  if (!server.connected()) return settle(job, {server.connectTrouble()});
  if (job.destination.name.empty()) {
    if (auto trouble = requestDefaultDestination(server, job.destination); trouble != PrinterTrouble::None)
      return settle(job, {trouble});
  }
  // A stopped queue still takes jobs and would print this one whenever it
  // is started again; a printer that is not ready loses the listing instead.
  PrinterStatus status;
  if (auto trouble = requestPrinterStatus(server, job.destination, status); trouble != PrinterTrouble::None)
    return settle(job, {trouble});
  if (auto trouble = printerStatusTrouble(status); trouble != PrinterTrouble::None) return settle(job, {trouble});

  int jobId = 0;
  bool createUnanswered = false;
  PrinterTrouble trouble = submitRawJob(
      server, job.destination, bytes, [&](int id) { jobId = id; }, createUnanswered);
  if (trouble == PrinterTrouble::None) trouble = watchJob(server, job, jobId);
  if (jobId == 0 && createUnanswered) {
    // No document went with it: whatever the server made prints nothing.
    settle(job, {trouble});
    return chaseOrphan(job);
  }
  if (trouble == PrinterTrouble::None || jobId == 0) return settle(job, {trouble});
  // A job reported as failed must not come out later after all.
  bool cancelled = !server.timedOut() && cancelJob(server, job.destination, jobId);
  settle(job, {trouble, !cancelled});
  if (!cancelled) chaseCancel(job, jobId);
}

PrinterFailure knownFailure(PrintJob& job) {
  std::lock_guard lock(job.mutex);
  return job.outcome && job.outcome->failed() ? *job.outcome : PrinterFailure{};
}

std::optional<PrinterFailure> awaitPrintJob(PrintJob& job, milliseconds slice) {
  std::unique_lock lock(job.mutex);
  if (job.settled.wait_for(lock, slice, [&] { return job.outcome.has_value(); })) return job.outcome;
  if (Clock::now() < job.budgetEnd + kBudgetGrace) return std::nullopt;
  job.outcome = PrinterFailure{PrinterTrouble::NotAnswering, job.handingOver};
  return job.outcome;
}
