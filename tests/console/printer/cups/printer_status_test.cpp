/*
 * Runs a table of printer states through printerStatusTrouble and errorNumberFor, checking both
 * the cause and the number for each row. Several rows carry two problems at once and so fix which
 * one wins. A row's text serves as the failure message and, stripped down, as the test's name.
 */
#include "console/printer/cups/printer_status.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

struct StatusCase {
  const char* what;
  PrinterStatus status;
  int error;
  PrinterTrouble trouble;
};

class PrinterStatusTest : public testing::TestWithParam<StatusCase> {};

TEST_P(PrinterStatusTest, MapsToTheCauseAndItsErrorNumber) {
  const PrinterTrouble trouble = printerStatusTrouble(GetParam().status);
  EXPECT_EQ(trouble, GetParam().trouble) << GetParam().what;
  EXPECT_EQ(errorNumberFor(trouble), GetParam().error) << GetParam().what;
}

// The mixed rows set the order: lack of paper wins over a stop or another fault, off line wins
// over a fault, and a fault wins over a stop. A reason's ending does not settle the matter:
// media-needed-warning is a failure, toner-low-warning is none.
INSTANTIATE_TEST_SUITE_P(
    States, PrinterStatusTest,
    testing::Values(
        StatusCase{"idle", {3, true, {}}, 0, PrinterTrouble::None},
        StatusCase{"processing", {4, true, {}}, 0, PrinterTrouble::None},
        StatusCase{
            "a warning is no failure", {3, true, {"media-low-report", "toner-low-warning"}}, 0, PrinterTrouble::None},
        StatusCase{"stopped", {5, true, {"paused"}}, 24, PrinterTrouble::StoppedOrRejecting},
        StatusCase{"refusing jobs", {3, false, {}}, 24, PrinterTrouble::StoppedOrRejecting},
        StatusCase{"off line", {3, true, {"offline-report"}}, 24, PrinterTrouble::OffLine},
        StatusCase{"timed out", {4, true, {"timed-out"}}, 24, PrinterTrouble::OffLine},
        StatusCase{"out of paper", {3, true, {"media-empty-error"}}, 27, PrinterTrouble::OutOfPaper},
        StatusCase{"paper wanted", {4, true, {"media-needed-warning"}}, 27, PrinterTrouble::OutOfPaper},
        StatusCase{"paper beats a stop", {5, false, {"paused", "media-empty-error"}}, 27, PrinterTrouble::OutOfPaper},
        StatusCase{
            "paper beats another fault", {3, true, {"door-open-error", "media-empty"}}, 27, PrinterTrouble::OutOfPaper},
        StatusCase{"a fault", {3, true, {"door-open-error"}}, 25, PrinterTrouble::Fault},
        StatusCase{"a fault on a stopped printer",
                   {5, true, {"paused", "marker-supply-empty-error"}},
                   25,
                   PrinterTrouble::Fault},
        StatusCase{
            "off line beats a fault", {3, true, {"cover-open-error", "offline-report"}}, 24, PrinterTrouble::OffLine}),
    [](const auto& info) {
      // GoogleTest wants unique names without spaces, so "off line" becomes "offline"; two rows
      // differing only in spaces would clash.
      std::string name = info.param.what;
      std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
      return name;
    });

}  // namespace
