// A print server of the test's own: a scheduler with its configuration,
// spool and state in a fresh temporary folder, listening only on a socket
// there (no network port, no browsing), so that tests running side by side
// and a system server never meet.  CUPS_SERVER points at it during the test.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

class CupsdFixture : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Adds a raw queue printing through the test backend, enabled and
  // accepting; with `makeDefault` it becomes the server's default.
  void addQueue(const std::string& name, bool makeDefault);
  // Runs one of the server's administration tools (lpadmin, cupsdisable,
  // cupsreject, lpstat ...) against this server; fails the test if it fails.
  std::string admin(const std::string& tool, std::vector<std::string> args);
  // Makes the queue's printer fail every job with this printer-state-reason.
  void makeTrouble(const std::string& queue, const std::string& reason);
  // Makes the queue's printer hold each job, before printing it, until
  // release(); true once a job is held (within `wait`).
  void stall(const std::string& queue);
  bool jobHeld(const std::string& queue, std::chrono::milliseconds wait);
  void release(const std::string& queue);
  // Stops the scheduler dead (SIGSTOP) and lets it go on (SIGCONT).
  void freezeServer();
  void thawServer();
  // Everything the queue's printer has received.
  std::string printed(const std::string& queue) const;
  // The queue's jobs not yet completed, canceled or aborted, one a line.
  std::string waitingJobs(const std::string& queue);

  std::string dir_;
  std::string socket_;

 private:
  std::string startFailure();
  std::string log() const;

  pid_t scheduler_ = -1;
};
