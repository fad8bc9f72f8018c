// piano --stampa through a print server of the test's own: the real program
// sends the report the text format writes, in code page 437, each line
// ended by CR LF, after three empty lines and before the closing form feed;
// a stopped queue prints nothing, and the program says so with status 3.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "tests/console/printer/cups/cupsd_fixture.h"
#include "tests/console/printer/cups/program_run.h"
#include "tests/support/temporary_folder.h"

namespace {

using namespace std::chrono_literals;

const std::string kExamples = ZOLMIRA_EXAMPLES;

class PlanOnPaper : public CupsdFixture {
 protected:
  void SetUp() override {
    CupsdFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    const char* binary = std::getenv("ZOLMIRA_BINARY");
    ASSERT_NE(binary, nullptr);
    program_ = binary;
    addQueue("piano", true);
    catalogue_ = folder_.path() + "/ZOLMIRA.REL";
    ASSERT_EQ(runProgram({program_, "--catalogo", catalogue_, "importa", kExamples + "/catalogo-esempio.csv"}), 0);
  }

  int plan(const std::vector<std::string>& more, std::string* output) {
    std::vector<std::string> args{program_,
                                  "--catalogo",
                                  catalogue_,
                                  "piano",
                                  kExamples + "/campi-esempio.csv",
                                  "--sacchi",
                                  kExamples + "/sacchi-esempio.csv"};
    args.insert(args.end(), more.begin(), more.end());
    return runProgram(args, output);
  }

  std::string waitForPaper(const std::string& expected) {
    const auto end = std::chrono::steady_clock::now() + 20s;
    while (printed("piano") != expected && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(50ms);
    return printed("piano");
  }

  TemporaryFolder folder_{"zolmira-plan-paper"};
  std::string program_, catalogue_;
};

// The text report as the printer gets it: UTF-8 "ε" is code page 437's EE.
std::string onPaper(const std::string& report) {
  std::string paper = "\r\n\r\n\r\n";
  size_t start = 0;
  for (size_t end; (end = report.find('\n', start)) != std::string::npos; start = end + 1) {
    std::string line = report.substr(start, end - start);
    for (size_t at; (at = line.find("ε")) != std::string::npos;) line.replace(at, std::string("ε").size(), "\xEE");
    paper += line + "\r\n";
  }
  return paper + "\f\r\n";
}

TEST_F(PlanOnPaper, PrinterGetsTheReportByteForByte) {
  std::string report;
  ASSERT_EQ(plan({}, &report), 0) << report;
  ASSERT_NE(report.find("3,901.75"), std::string::npos) << report;
  std::string said;
  EXPECT_EQ(plan({"--stampa"}, &said), 0) << said;
  EXPECT_EQ(said, "");
  const std::string paper = onPaper(report);
  EXPECT_EQ(waitForPaper(paper), paper);
}

TEST_F(PlanOnPaper, StoppedQueuePrintsNothingAndSaysSo) {
  admin("cupsdisable", {"piano"});
  std::string said;
  EXPECT_EQ(plan({"--stampa"}, &said), 3);
  EXPECT_NE(said.find("zolmira: stampa non riuscita: "), std::string::npos) << said;
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(printed("piano"), "");
}

}  // namespace
