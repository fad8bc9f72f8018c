/*
 * Checks how PrinterChannel turns text items into printer bytes, jobs and error numbers, against a
 * fake sink that records what it is given and fails on demand. The tests write items, then compare
 * the bytes sent and the sink's call counts with the errors recorded and the channel's column. A
 * form feed ends a job, a failed one too, so it is what leads from one job to the next.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "console/printer/printer_channel.h"
#include "console/run_time_error.h"
#include "tests/support/error_recorder.h"
#include "tests/support/fake_printer_sink.h"

namespace {

struct PrinterChannelTest : ::testing::Test {
  ErrorRecorder errors;
  FakePrinterSink sink;
  // Works on the sink above, so it must stay declared after it: members are built in order.
  PrinterChannel printer{sink};
};

TEST_F(PrinterChannelTest, EightyCharactersEndTheLineAtOnce) {
  printer.writeText(std::string(80, 'x'), PrintEnding::NewLine);
  // The 80th character fills the line and brings its own line end; NewLine then adds a second.
  // With 79 the line is still open, so only one goes out.
  EXPECT_EQ(sink.sent, std::string(80, 'x') + "\r\n\r\n");
  sink.sent.clear();
  printer.writeText(std::string(79, 'y'), PrintEnding::NewLine);
  EXPECT_EQ(sink.sent, std::string(79, 'y') + "\r\n");
}

TEST_F(PrinterChannelTest, FitTestAndZonesUseThePrintersOwnColumn) {
  printer.writeText(std::string(75, 'a'), PrintEnding::Stay);
  printer.writeText("0123456789", PrintEnding::Stay);
  // 75 characters leave column 76; ten more would pass column 80, so the item starts a new line
  // and ends at column 11.
  EXPECT_EQ(sink.sent, std::string(75, 'a') + "\r\n0123456789");
  EXPECT_EQ(printer.column(), 11);
  sink.sent.clear();
  printer.writeText("", PrintEnding::NextZone);
  // From column 11 the next zone starts at column 15, hence four spaces.
  EXPECT_EQ(sink.sent, "    ");
  EXPECT_EQ(printer.column(), 15);
}

TEST_F(PrinterChannelTest, ControlBytesGoOutUnchangedAndOnlyCarriageReturnResetsTheColumn) {
  printer.writeText("ab\x0c", PrintEnding::NewLine);
  EXPECT_EQ(sink.sent, "ab\x0c\r\n");
  EXPECT_EQ(sink.jobs, 1);  // a form feed closes the page
  printer.writeText("abc\rd", PrintEnding::Stay);
  // The carriage return goes back to column 1, and the d after it moves on to 2.
  EXPECT_EQ(printer.column(), 2);
}

TEST_F(PrinterChannelTest, OpensOnFirstUseAndTriesAgainOnlyInTheNextJob) {
  sink.openTrouble = PrinterTrouble::NoServer;
  printer.writeText("lost", PrintEnding::NewLine);
  printer.writeText("lost too", PrintEnding::NewLine);
  EXPECT_EQ(errors.codes(), (std::vector<int>{68, 68}));
  EXPECT_EQ(sink.opens, 1) << "tried once per job";
  EXPECT_EQ(sink.sends, 0);
  EXPECT_EQ(printer.column(), 1);
  sink.openTrouble = PrinterTrouble::None;
  printer.writeText("\f", PrintEnding::NewLine);  // the failed job's end
  EXPECT_EQ(sink.jobs, 0);
  // The form feed ends the failed job without a new open, and the old failure stays readable until
  // the next job opens.
  EXPECT_EQ(printer.lastFailure().trouble, PrinterTrouble::NoServer);
  printer.writeText("kept", PrintEnding::NewLine);
  EXPECT_EQ(sink.opens, 2);
  EXPECT_EQ(printer.lastFailure().trouble, PrinterTrouble::None);
  EXPECT_EQ(sink.sent, "kept\r\n");
  printer.writeText("more", PrintEnding::NewLine);
  EXPECT_EQ(sink.opens, 2);
  printer.close();
  EXPECT_EQ(sink.closes, 1);
}

TEST_F(PrinterChannelTest, AFailedItemIsLostAndNothingMoreGoesToThePrinterInThatJob) {
  printer.writeText("abc", PrintEnding::Stay);
  sink.sendTrouble = PrinterTrouble::OutOfPaper;
  printer.writeText("defgh", PrintEnding::Stay);
  EXPECT_EQ(errors.codes(), (std::vector<int>{27}));
  // The three characters of "abc" led to column 4; the failed item does not move it.
  EXPECT_EQ(printer.column(), 4);
  sink.sendTrouble = PrinterTrouble::None;
  printer.writeText("ijk", PrintEnding::Stay);
  printer.writeText("\f", PrintEnding::Stay);
  // Counts "abc" and the failed "defgh"; the later items never reach the sink, yet each records
  // error 27 again.
  EXPECT_EQ(sink.sends, 2);
  EXPECT_EQ(sink.sent, "abc");
  EXPECT_EQ(sink.jobs, 0);
  EXPECT_EQ(errors.codes(), (std::vector<int>{27, 27, 27}));
  EXPECT_TRUE(printer.awaitOutcome(std::chrono::milliseconds(1))) << "a failed job has nothing to wait for";
  EXPECT_EQ(sink.awaits, 0);
}

TEST_F(PrinterChannelTest, TheOutcomeIsAwaitedInSlicesUntilKnown) {
  EXPECT_TRUE(printer.awaitOutcome(std::chrono::milliseconds(1))) << "no job, nothing to wait for";
  printer.writeText("page\f", PrintEnding::NewLine);
  EXPECT_EQ(sink.jobs, 1);
  // Two slices pass without an outcome and the third delivers it; the fourth call returns true
  // without asking the sink, so awaits stays at 3.
  sink.slicesToOutcome = 2;
  sink.outcome = {PrinterTrouble::NotAnswering, true};
  EXPECT_FALSE(printer.awaitOutcome(std::chrono::milliseconds(1)));
  EXPECT_FALSE(printer.awaitOutcome(std::chrono::milliseconds(1)));
  EXPECT_TRUE(printer.awaitOutcome(std::chrono::milliseconds(1)));
  EXPECT_EQ(errors.codes(), (std::vector<int>{24}));
  EXPECT_EQ(printer.lastFailure().trouble, PrinterTrouble::NotAnswering);
  EXPECT_TRUE(printer.lastFailure().uncertain);
  EXPECT_TRUE(printer.awaitOutcome(std::chrono::milliseconds(1)));
  EXPECT_EQ(sink.awaits, 3) << "an outcome is taken once";
}

}  // namespace
