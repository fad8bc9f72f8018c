#include "console/printer/cups/cups_printer_sink.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "console/run_time_error.h"

namespace {
using std::chrono::milliseconds;
constexpr milliseconds kWatchInterval{100};

enum JobState { Pending = 3, Held, Processing, Stopped, Canceled, Aborted, Completed };
}  // namespace

int CupsPrinterSink::open() {
  // Connect, ask for the default, ask for its state: three bounded steps.
  return worker_.run([this] { return openOnWorker(); }, milliseconds(3 * limits_.stepMsec),
                     RunTimeError::DeviceTimeout);
}

int CupsPrinterSink::send(std::string_view bytes) {
  pending_.append(bytes);
  return 0;
}

int CupsPrinterSink::finishJob() {
  if (pending_.empty()) return 0;
  // The listing is handed over once; if that fails it is lost, as an item
  // that fails on a printer is not printed.
  std::string job = std::move(pending_);
  pending_.clear();
  milliseconds deadline(5 * limits_.stepMsec + limits_.jobWatchMsec);
  return worker_.run([this, job = std::move(job)] { return submitOnWorker(job); }, deadline,
                     RunTimeError::DeviceTimeout);
}

void CupsPrinterSink::close() { finishJob(); }

int CupsPrinterSink::openOnWorker() {
  ServerConnection server(limits_.stepMsec);
  if (!server.connected()) return RunTimeError::DeviceUnavailable;
  Destination found;
  if (int error = requestDefaultDestination(server, found); error != 0) return error;
  PrinterStatus status;
  if (int error = requestPrinterStatus(server, found, status); error != 0) return error;
  destination_ = found;
  return printerStatusError(status);
}

int CupsPrinterSink::submitOnWorker(const std::string& bytes) {
  ServerConnection server(limits_.stepMsec);
  if (!server.connected()) return RunTimeError::DeviceUnavailable;
  if (destination_.name.empty()) {
    if (int error = requestDefaultDestination(server, destination_); error != 0) return error;
  }
  // A stopped queue still takes jobs and would print this one whenever it
  // is started again; a printer that is not ready loses the listing instead.
  PrinterStatus status;
  if (int error = requestPrinterStatus(server, destination_, status); error != 0) return error;
  if (int error = printerStatusError(status); error != 0) return error;

  int jobId = 0;
  int error = submitRawJob(server, destination_, bytes, jobId);
  if (error == 0) error = watchJob(server, jobId);
  // A job reported as failed must not come out later after all.
  if (error != 0 && jobId > 0 && !server.timedOut()) cancelJob(server, destination_, jobId);
  return error;
}

int CupsPrinterSink::watchJob(ServerConnection& server, int jobId) {
  auto end = std::chrono::steady_clock::now() + milliseconds(limits_.jobWatchMsec);
  while (true) {
    JobStatus job;
    if (int error = requestJobStatus(server, destination_, jobId, job); error != 0) return error;
    if (job.state == Completed) return 0;
    // Whatever holds the job up, the printer's state says best what it is.
    PrinterStatus printer;
    if (int error = requestPrinterStatus(server, destination_, printer); error != 0) return error;
    if (int error = printerStatusError(printer); error != 0) return error;
    if (job.state == Stopped || job.state == Canceled || job.state == Aborted) return RunTimeError::DeviceIoError;
    // A job put back because the device could not take it: the server has
    // already forgotten some passing reasons (an off-line report) by then.
    if (std::ranges::count(job.reasons, "resources-are-not-ready") > 0) return RunTimeError::DeviceTimeout;
    // Still on its way with nothing wrong: the server has it from here.
    if (std::chrono::steady_clock::now() >= end) return 0;
    std::this_thread::sleep_for(kWatchInterval);
  }
}
