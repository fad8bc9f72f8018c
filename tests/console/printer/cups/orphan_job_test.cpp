// A listing whose Create-Job answer is lost: the server has made an empty
// job the program cannot know the id of.  It must be found among the
// user's jobs and cancelled, and no other job with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "console/printer/cups/cups_printer_sink.h"
#include "tests/console/printer/cups/answer_dropping_proxy.h"
#include "tests/console/printer/cups/cupsd_fixture.h"
#include "tests/console/printer/cups/sink_job.h"

namespace {

using namespace std::chrono_literals;

// The job-name attribute as a Create-Job carries it: tag 0x42
// (nameWithoutLanguage), the name's length, the name.
const std::string kCreateJobMark = std::string("\x42\x00\x08", 3) + "job-name";

class OrphanJobTest : public CupsdFixture {
 protected:
  // Polls the queue's waiting jobs until there are `count` lines of them.
  std::string waitForWaitingJobs(const std::string& queue, size_t count) {
    const auto end = std::chrono::steady_clock::now() + 30s;
    std::string jobs = waitingJobs(queue);
    while (lines(jobs) != count && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(100ms);
      jobs = waitingJobs(queue);
    }
    return jobs;
  }
  static size_t lines(const std::string& text) {
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
  }
};

TEST_F(OrphanJobTest, TheEmptyJobOfALostCreateJobAnswerIsCancelledAndNoOther) {
  addQueue("listing", true);
  stall("listing");
  // An earlier listing of the same user, held by the printer: it must survive the search.
  CupsPrinterSink earlier({.stepMsec = 1000, .jobWatchMsec = 500, .budgetMsec = 10000, .cancelMsec = 30000});
  ASSERT_FALSE(printJob(earlier, "earlier listing\r\n\f").failed());
  ASSERT_TRUE(jobHeld("listing", 20s));

  AnswerDroppingProxy proxy(socket_, dir_ + "/proxy.sock", kCreateJobMark);
  setenv("CUPS_SERVER", proxy.path().c_str(), 1);
  CupsPrinterSink sink({.stepMsec = 1000, .jobWatchMsec = 500, .budgetMsec = 10000, .cancelMsec = 30000});
  const PrinterFailure failure = printJob(sink, "lost listing\r\n\f");
  EXPECT_EQ(failure.trouble, PrinterTrouble::NotAnswering);
  EXPECT_FALSE(failure.uncertain) << "no document went with the job: it cannot print";
  ASSERT_TRUE(proxy.dropped()) << "the Create-Job's answer was not lost";

  // The server made the empty job; the worker finds it and cancels it.
  EXPECT_EQ(lines(waitForWaitingJobs("listing", 1)), 1u) << waitingJobs("listing");
  release("listing");
  const auto end = std::chrono::steady_clock::now() + 20s;
  while (printed("listing") != "earlier listing\r\n\f" && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(50ms);
  EXPECT_EQ(printed("listing"), "earlier listing\r\n\f");
}

}  // namespace
