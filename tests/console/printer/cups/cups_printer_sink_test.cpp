// The printer back end against a real print server of the test's own.
#include "console/printer/cups/cups_printer_sink.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "tests/console/printer/cups/cupsd_fixture.h"

namespace {

// Long enough for the server to run the backend, so every job's outcome
// is seen; the watch ends as soon as the job is done.
const CupsPrinterSink::Limits kPatient{1000, 20000};

class CupsPrinterSinkTest : public CupsdFixture {};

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
  ASSERT_EQ(sink.open(), 0);
  // Sent in pieces, as the channel sends item by item.
  EXPECT_EQ(sink.send(job.substr(0, 3)), 0);
  EXPECT_EQ(sink.send(job.substr(3)), 0);
  EXPECT_EQ(printed("listing"), "") << "nothing goes out before the form feed";
  EXPECT_EQ(sink.finishJob(), 0);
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
  ASSERT_EQ(sink.open(), 0);
  sink.send("first\r\n\f");
  EXPECT_EQ(sink.finishJob(), 0);
  sink.send("second\r\n\f");
  EXPECT_EQ(sink.finishJob(), 0);
  EXPECT_EQ(printed("listing"), "first\r\n\fsecond\r\n\f");
  std::string done = admin("lpstat", {"-W", "completed", "-o", "listing"});
  EXPECT_NE(done.find("listing-1 "), std::string::npos) << done;
  EXPECT_NE(done.find("listing-2 "), std::string::npos) << done;
}

TEST_F(CupsPrinterSinkTest, CloseHandsOverWhatIsPending) {
  addQueue("listing", true);
  CupsPrinterSink sink(kPatient);
  ASSERT_EQ(sink.open(), 0);
  sink.send("no form feed\r\n");
  sink.close();
  EXPECT_EQ(printed("listing"), "no form feed\r\n");
}

TEST_F(CupsPrinterSinkTest, UsesTheDefaultAmongSeveralQueues) {
  addQueue("other", false);
  addQueue("listing", true);
  CupsPrinterSink sink(kPatient);
  ASSERT_EQ(sink.open(), 0);
  sink.send("x\f");
  EXPECT_EQ(sink.finishJob(), 0);
  EXPECT_EQ(printed("listing"), "x\f");
  EXPECT_EQ(printed("other"), "");
}

TEST_F(CupsPrinterSinkTest, NoDestinationIsNoPrinter) {
  CupsPrinterSink noQueue(kPatient);
  EXPECT_EQ(noQueue.open(), 68);
  addQueue("listing", false);
  CupsPrinterSink noDefault(kPatient);
  EXPECT_EQ(noDefault.open(), 68);
}

struct QueueCase {
  const char* tool;  // what the administrator did to the default queue
  int error;
};

class QueueStateTest : public CupsdFixture, public testing::WithParamInterface<QueueCase> {};

TEST_P(QueueStateTest, IsNotReadyAtOpen) {
  addQueue("listing", true);
  admin(GetParam().tool, {"listing"});
  CupsPrinterSink sink(kPatient);
  EXPECT_EQ(sink.open(), GetParam().error);
  // The channel opens again on its next output; by then it may be ready.
  admin("cupsenable", {"listing"});
  admin("cupsaccept", {"listing"});
  EXPECT_EQ(sink.open(), 0);
}

TEST_P(QueueStateTest, LosesTheListingAfterOpen) {
  addQueue("listing", true);
  CupsPrinterSink sink(kPatient);
  ASSERT_EQ(sink.open(), 0);
  admin(GetParam().tool, {"listing"});
  sink.send("lost\r\n\f");
  EXPECT_EQ(sink.finishJob(), GetParam().error);
  // Not queued either: it must not come out when the queue is started again.
  EXPECT_EQ(waitingJobs("listing"), "");
  admin("cupsenable", {"listing"});
  admin("cupsaccept", {"listing"});
  sink.send("next\r\n\f");
  EXPECT_EQ(sink.finishJob(), 0);
  EXPECT_EQ(printed("listing"), "next\r\n\f");
}

INSTANTIATE_TEST_SUITE_P(Queues, QueueStateTest,
                         testing::Values(QueueCase{"cupsdisable", 24}, QueueCase{"cupsreject", 24}),
                         [](const auto& info) { return nameOf(info.param.tool); });

struct TroubleCase {
  const char* reason;  // what the printer reports when a job reaches it
  int error;
  int laterOpen;  // the server keeps a fault, but forgets an off-line report with the job
};

class PrinterTroubleTest : public CupsdFixture, public testing::WithParamInterface<TroubleCase> {};

TEST_P(PrinterTroubleTest, FailsTheJobAndTheNextOpen) {
  addQueue("listing", true);
  makeTrouble("listing", GetParam().reason);
  CupsPrinterSink sink(kPatient);
  ASSERT_EQ(sink.open(), 0);
  sink.send("abc\r\n\f");
  EXPECT_EQ(sink.finishJob(), GetParam().error);
  EXPECT_EQ(printed("listing"), "");
  EXPECT_EQ(waitingJobs("listing"), "") << "a failed listing is not left queued";
  CupsPrinterSink later(kPatient);
  EXPECT_EQ(later.open(), GetParam().laterOpen);
}

INSTANTIATE_TEST_SUITE_P(Reasons, PrinterTroubleTest,
                         testing::Values(TroubleCase{"media-empty-error", 27, 27}, TroubleCase{"media-needed-error", 27, 27},
                                         TroubleCase{"offline-report", 24, 0}, TroubleCase{"door-open-error", 25, 25}),
                         [](const auto& info) { return nameOf(info.param.reason); });

}  // namespace
