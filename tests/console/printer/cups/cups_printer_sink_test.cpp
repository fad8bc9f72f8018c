// The printer back end against a real print server of the test's own.
#include "console/printer/cups/cups_printer_sink.h"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <string>
#include <thread>

#include "tests/console/printer/cups/cupsd_fixture.h"
#include "tests/console/printer/cups/sink_job.h"

namespace {

using namespace std::chrono_literals;

// Long enough for the server to run the backend, so every job's outcome
// is seen; the watch ends as soon as the job is done.
const CupsPrinterSink::Limits kPatient{1000, 20000, 30000};

class CupsPrinterSinkTest : public CupsdFixture {
 protected:
  // Polls what the queue's printer received until it is `expected`.
  std::string waitForPaper(const std::string& queue, const std::string& expected) {
    auto end = std::chrono::steady_clock::now() + 20s;
    while (printed(queue) != expected && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(50ms);
    return printed(queue);
  }
};

// A parameter's name for the test list: its letters and digits only.
std::string nameOf(std::string text) {
  std::erase_if(text, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
  return text;
}

std::string everyByte() {
  std::string bytes;
  for (int code = 0; code < 256; ++code) bytes.push_back(static_cast<char>(code));
  return bytes + "\f";
}

class RawBytesTest : public CupsdFixture, public testing::WithParamInterface<std::string> {};

TEST_P(RawBytesTest, ListingArrivesUnchangedAsOneJob) {
  const std::string& job = GetParam();
  addQueue("listing", true);
  CupsPrinterSink sink(kPatient);
  ASSERT_FALSE(sink.open().failed());
  // Sent in pieces, as the channel sends item by item.
  EXPECT_FALSE(sink.send(job.substr(0, 3)).failed());
  EXPECT_FALSE(sink.send(job.substr(3)).failed());
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(printed("listing"), "") << "nothing goes out before the form feed";
  EXPECT_FALSE(sink.finishJob().failed());
  EXPECT_EQ(awaitJob(sink).trouble, PrinterTrouble::None);
  EXPECT_EQ(printed("listing"), job);
  std::string done = admin("lpstat", {"-W", "completed", "-o", "listing"});
  EXPECT_NE(done.find("listing-1 "), std::string::npos) << done;
  EXPECT_EQ(done.find("listing-2 "), std::string::npos) << "one listing is one job: " << done;
}

INSTANTIATE_TEST_SUITE_P(Jobs, RawBytesTest, testing::Values(std::string("abc\r\n\f"), everyByte()),
                         [](const auto& info) { return info.param.size() > 6 ? "EveryByte" : "Line"; });

TEST_F(CupsPrinterSinkTest, EachListingIsItsOwnJobInTurn) {
  addQueue("listing", true);
  CupsPrinterSink sink(kPatient);
  EXPECT_EQ(printJob(sink, "first\r\n\f").trouble, PrinterTrouble::None);
  EXPECT_EQ(printJob(sink, "second\r\n\f").trouble, PrinterTrouble::None);
  EXPECT_EQ(printed("listing"), "first\r\n\fsecond\r\n\f");
  std::string done = admin("lpstat", {"-W", "completed", "-o", "listing"});
  EXPECT_NE(done.find("listing-1 "), std::string::npos) << done;
  EXPECT_NE(done.find("listing-2 "), std::string::npos) << done;
}

TEST_F(CupsPrinterSinkTest, CloseHandsOverWhatIsPendingWithoutWaiting) {
  addQueue("listing", true);
  {
    CupsPrinterSink sink(kPatient);
    ASSERT_FALSE(sink.open().failed());
    sink.send("no form feed\r\n");
    sink.close();
  }
  EXPECT_EQ(waitForPaper("listing", "no form feed\r\n"), "no form feed\r\n");
}

TEST_F(CupsPrinterSinkTest, UsesTheDefaultAmongSeveralQueues) {
  addQueue("other", false);
  addQueue("listing", true);
  CupsPrinterSink sink(kPatient);
  EXPECT_EQ(printJob(sink, "x\f").trouble, PrinterTrouble::None);
  EXPECT_EQ(printed("listing"), "x\f");
  EXPECT_EQ(printed("other"), "");
}

TEST_F(CupsPrinterSinkTest, NoDestinationIsNoDefaultPrinter) {
  CupsPrinterSink noQueue(kPatient);
  EXPECT_EQ(printJob(noQueue, "").trouble, PrinterTrouble::NoDefaultPrinter);
  addQueue("listing", false);
  CupsPrinterSink noDefault(kPatient);
  EXPECT_EQ(printJob(noDefault, "x\f").trouble, PrinterTrouble::NoDefaultPrinter);
  EXPECT_EQ(errorNumberFor(PrinterTrouble::NoDefaultPrinter), 68);
  EXPECT_EQ(printed("listing"), "");
}

class QueueStateTest : public CupsdFixture, public testing::WithParamInterface<const char*> {};

TEST_P(QueueStateTest, IsNotReadyAtOpen) {
  addQueue("listing", true);
  admin(GetParam(), {"listing"});
  CupsPrinterSink sink(kPatient);
  EXPECT_EQ(printJob(sink, "").trouble, PrinterTrouble::StoppedOrRejecting);
  // The next job asks again; by then it may be ready.
  admin("cupsenable", {"listing"});
  admin("cupsaccept", {"listing"});
  EXPECT_EQ(printJob(sink, "").trouble, PrinterTrouble::None);
}

TEST_P(QueueStateTest, LosesTheListingAfterOpen) {
  addQueue("listing", true);
  CupsPrinterSink sink(kPatient);
  ASSERT_FALSE(sink.open().failed());
  sink.send("lost\r\n");
  // The open's requests take milliseconds; the queue stops after them.
  std::this_thread::sleep_for(500ms);
  admin(GetParam(), {"listing"});
  sink.send("\f");
  EXPECT_FALSE(sink.finishJob().failed());
  EXPECT_EQ(awaitJob(sink).trouble, PrinterTrouble::StoppedOrRejecting);
  // Not queued either: it must not come out when the queue is started again.
  EXPECT_EQ(waitingJobs("listing"), "");
  admin("cupsenable", {"listing"});
  admin("cupsaccept", {"listing"});
  EXPECT_EQ(printJob(sink, "next\r\n\f").trouble, PrinterTrouble::None);
  EXPECT_EQ(printed("listing"), "next\r\n\f");
}

INSTANTIATE_TEST_SUITE_P(Queues, QueueStateTest, testing::Values("cupsdisable", "cupsreject"),
                         [](const auto& info) { return nameOf(info.param); });

struct TroubleCase {
  const char* reason;  // what the printer reports when a job reaches it
  PrinterTrouble trouble;
  PrinterTrouble later;  // the server keeps a fault, but forgets an off-line report with the job
};

class PrinterTroubleTest : public CupsdFixture, public testing::WithParamInterface<TroubleCase> {};

TEST_P(PrinterTroubleTest, FailsTheJobAndTheNextOpen) {
  addQueue("listing", true);
  makeTrouble("listing", GetParam().reason);
  CupsPrinterSink sink(kPatient);
  PrinterFailure failure = printJob(sink, "abc\r\n\f");
  EXPECT_EQ(failure.trouble, GetParam().trouble);
  EXPECT_FALSE(failure.uncertain) << "the server answered the cancel";
  EXPECT_EQ(printed("listing"), "");
  EXPECT_EQ(waitingJobs("listing"), "") << "a failed listing is not left queued";
  CupsPrinterSink later(kPatient);
  EXPECT_EQ(printJob(later, "").trouble, GetParam().later);
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, PrinterTroubleTest,
    testing::Values(TroubleCase{"media-empty-error", PrinterTrouble::OutOfPaper, PrinterTrouble::OutOfPaper},
                    TroubleCase{"media-needed-error", PrinterTrouble::OutOfPaper, PrinterTrouble::OutOfPaper},
                    TroubleCase{"offline-report", PrinterTrouble::OffLine, PrinterTrouble::None},
                    TroubleCase{"door-open-error", PrinterTrouble::Fault, PrinterTrouble::Fault}),
    [](const auto& info) { return nameOf(info.param.reason); });

// The server takes the listing, starts printing it, and stops answering: the
// job's fate is unknown, so the program is told so, and the job is cancelled
// once the server answers again rather than printed behind the user's back.
TEST_F(CupsPrinterSinkTest, AJobOfUnknownFateIsCancelledWhenTheServerAnswersAgain) {
  addQueue("listing", true);
  stall("listing");
  CupsPrinterSink sink({.stepMsec = 1000, .jobWatchMsec = 20000, .budgetMsec = 30000, .cancelMsec = 30000});
  ASSERT_FALSE(sink.open().failed());
  sink.send("must not print\r\n\f");
  ASSERT_FALSE(sink.finishJob().failed());
  ASSERT_TRUE(jobHeld("listing", 20s));
  freezeServer();
  PrinterFailure failure = awaitJob(sink);
  EXPECT_EQ(failure.trouble, PrinterTrouble::NotAnswering);
  EXPECT_TRUE(failure.uncertain);
  std::this_thread::sleep_for(1500ms);  // the worker keeps asking meanwhile
  thawServer();
  auto end = std::chrono::steady_clock::now() + 20s;
  while (waitingJobs("listing") != "" && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(100ms);
  EXPECT_EQ(waitingJobs("listing"), "") << "the job was cancelled";
  // A backend still holding the job would print it now.
  release("listing");
  std::this_thread::sleep_for(1s);
  EXPECT_EQ(printed("listing"), "");
}

}  // namespace
