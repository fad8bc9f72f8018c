// A print server that is not there, or that takes the connection and never
// answers: the back end reports it instead of holding the program up.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "console/printer/cups/cups_printer_sink.h"
#include "tests/console/printer/cups/sink_job.h"
#include "tests/support/temporary_folder.h"

namespace {

class NoServerTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = makeSocketFolder("zolmira-noserver");
    ASSERT_FALSE(dir_.empty());
    setenv("CUPS_SERVER", (dir_ + "/cups.sock").c_str(), 1);
  }
  void TearDown() override {
    if (listener_ >= 0) close(listener_);
    unsetenv("CUPS_SERVER");
    std::filesystem::remove_all(dir_);
  }
  // A server that takes connections (the kernel's backlog does) and never reads.
  void listenAndHang() {
    listener_ = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener_, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::string path = dir_ + "/cups.sock";
    ASSERT_LT(path.size(), sizeof address.sun_path);
    path.copy(address.sun_path, path.size());
    ASSERT_EQ(bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener_, 16), 0);
  }
  // How long an operation took, kept with the results for a reader.
  template <typename Operation>
  double timed(const char* name, Operation operation) {
    auto start = std::chrono::steady_clock::now();
    operation();
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    RecordProperty(name, std::to_string(took.count()));
    return took.count();
  }

  std::string dir_;
  int listener_ = -1;
};

// Far above the job's budget of about 5 s: only a hang gets near it.
constexpr double kHang = 15.0;

TEST_F(NoServerTest, MissingServerIsNoServer) {
  CupsPrinterSink sink;
  PrinterFailure failure;
  EXPECT_LT(timed("job_seconds", [&] { failure = printJob(sink, "abc\r\n\f"); }), kHang);
  EXPECT_EQ(failure.trouble, PrinterTrouble::NoServer);
  EXPECT_EQ(errorNumberFor(failure.trouble), 68);
}

TEST_F(NoServerTest, SilentServerIsNotAnsweringAndHoldsNothingUp) {
  listenAndHang();
  auto sink = std::make_unique<CupsPrinterSink>();
  // Starting a job and filling it never waits for the server.
  EXPECT_LT(timed("start_seconds",
                  [&] {
                    sink->open();
                    for (int line = 0; line < 100; ++line) sink->send("a line\r\n");
                    sink->send("\f");
                    sink->finishJob();
                  }),
            2.0);
  PrinterFailure failure;
  EXPECT_LT(timed("outcome_seconds", [&] { failure = awaitJob(*sink); }), kHang);
  EXPECT_EQ(failure.trouble, PrinterTrouble::NotAnswering);
  EXPECT_EQ(errorNumberFor(failure.trouble), 24);
  EXPECT_FALSE(failure.uncertain) << "nothing was handed over";
  // The sink's end waits for none of its worker's steps.
  EXPECT_LT(timed("end_seconds", [&] { sink.reset(); }), 1.0);
}

TEST_F(NoServerTest, EveryStepDrawsOnTheJobsOneBudget) {
  listenAndHang();
  // Each step alone could wait ten seconds; the job as a whole may take one.
  CupsPrinterSink sink({.stepMsec = 10000, .jobWatchMsec = 1500, .budgetMsec = 1000, .cancelMsec = 1000});
  PrinterFailure failure;
  const double took = timed("job_seconds", [&] { failure = printJob(sink, "abc\r\n\f"); });
  EXPECT_EQ(failure.trouble, PrinterTrouble::NotAnswering);
  EXPECT_LT(took, 5.0) << "a step outlived the budget";
}

}  // namespace
