// The catalogue listing on paper, end to end: the real program on an
// emulated terminal lists a catalogue file to a print server of the test's
// own, whose printer keeps every byte it is sent.  The job is checked byte
// by byte against lines built here from the listing's column layout; a
// stopped queue must print nothing and tell the user; a screen-only
// listing must send nothing to the printer.
//
// Usage: printer_e2e_test PROGRAM [gtest options].  Exit 77 (skipped) when
// not root, when the print server's programs are missing or the program is
// not built.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/console/printer/cups/cupsd_fixture.h"
#include "tests/console/printer/cups/program_run.h"
#include "tests/e2e/vterm/vterm_session.h"
#include "tests/support/temporary_folder.h"

namespace {

std::string program;  // from the command line

constexpr auto kMainScreenWait = 30s;
constexpr auto kScreenWait = 20s;
constexpr auto kPrintWait = 20s;

const std::string kHeading = "n.p.  Nome Concime           NP   NM   NL   PM   PL   KC   KS   Costo x Ql.";
const std::string kRule(79, '=');
const std::string kLineEnd = "\r\n";

// A catalogue record as another writer may have left it: the texts as
// stored, each already of its width.
struct StoredRecord {
  int number;
  char status;
  std::string name;                     // 20 characters
  std::array<std::string, 7> contents;  // 2 characters each, nutrient order
  std::string cost;                     // 10 characters
};

const std::vector<StoredRecord> kCatalogue = {
    {1, 'P', "Urea                ", {"46", " 0", "  ", " 0", " 0", " 0", " 0"}, "    850.00"},
    {2, 'V', "Vecchio concime     ", {"10", "10", "10", "10", "10", "10", "10"}, "     99.00"},
    {3, 'P', "Nitrato ammonico    ", {"13", "13", "  ", "  ", "  ", "  ", "  "}, "     12.50"},
    // 4 is left as zero bytes: never written.
    {5, 'P', "Solfato potassico   ", {"  ", "  ", "  ", "  ", "  ", "-3", "50"}, "      0.00"},
    {6, 'p', "Non presente        ", {" 1", " 1", " 1", " 1", " 1", " 1", " 1"}, "      1.00"},
    {7, 'P', "                    ", {" 0", " 0", " 0", " 0", " 0", " 0", " 0"}, "          "},
    {10, 'P', "Nitrato di calcio 15", {"15", " 1", " 2", " 3", " 4", " 5", " 6"}, "   1234.56"},
    {100, 'P', "Ultimo              ", {"99", "99", "99", "99", "99", "99", "99"}, "9999999.99"},
};

std::string catalogueBytes() {
  std::string file;
  for (const StoredRecord& record : kCatalogue) {
    file.resize(static_cast<size_t>(record.number - 1) * 47, '\0');
    std::string bytes = record.status + record.name;
    for (const std::string& content : record.contents) bytes += content;
    bytes += record.cost;
    bytes += "\n\r";
    EXPECT_EQ(bytes.size(), 47u) << "record " << record.number;
    file += bytes;
  }
  return file;
}

std::vector<const StoredRecord*> presentRecords() {
  std::vector<const StoredRecord*> present;
  for (const StoredRecord& record : kCatalogue)
    if (record.status == 'P') present.push_back(&record);
  return present;
}

bool readsAsZero(const std::string& text) { return std::strtod(text.c_str(), nullptr) == 0.0; }

// The listing line by its columns: number in 1-3, name from 7, the contents
// from 30, 35, ... 60, the cost from 65; a zero value shows as " -".
std::string expectedLine(const StoredRecord& record) {
  std::string line(74, ' ');
  auto put = [&line](int column, const std::string& text) { line.replace(column - 1, text.size(), text); };
  char number[4];
  std::snprintf(number, sizeof number, "%3d", record.number);
  put(1, number);
  put(7, record.name);
  for (int k = 0; k < 7; ++k) {
    const std::string& content = record.contents[static_cast<size_t>(k)];
    put(30 + 5 * k, readsAsZero(content) ? " -" : content);
  }
  if (readsAsZero(record.cost)) {
    put(65, " -");
    line.resize(66);
  } else {
    put(65, record.cost);
  }
  return line;
}

std::string expectedPaper() {
  std::string paper = kLineEnd + kLineEnd + kLineEnd + kHeading + kLineEnd + kRule + kLineEnd;
  for (const StoredRecord* record : presentRecords()) paper += expectedLine(*record) + kLineEnd;
  return paper + kRule + kLineEnd + "\f" + kLineEnd;
}

std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class ListingOnPaper : public CupsdFixture {
 protected:
  void SetUp() override {
    CupsdFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    addQueue("listing", true);
    catalogue_ = catalogueBytes();
    std::ofstream(directory_.path() + "/ZOLMIRA.REL", std::ios::binary) << catalogue_;
  }

  // The terminal harness passes on no environment of its own, so the
  // program is started through a script that names this test's server to
  // the print client library.
  void startProgram() {
    std::string script = dir_ + "/with-print-server";
    std::ofstream(script) << "#!/bin/sh\nCUPS_SERVER='" << socket_ << "'\nexport CUPS_SERVER\nexec '"
                          << std::filesystem::absolute(program).string() << "'\n";
    chmod(script.c_str(), 0700);
    ASSERT_TRUE(session_.start({.binary = script, .workingDirectory = directory_.path()})) << session_.error();
  }

  bool mainScreenShown() const { return session_.rowText(4, 34, 13) == "Z O L M I R A"; }

  // The main screen drawn afresh: the highlight back on the first entry.
  bool freshMainScreen() const {
    const std::string first = "Inserimento o Modifica delle caratteristiche dei zolmira";
    return mainScreenShown() && session_.rowText(19, 12, static_cast<int>(first.size())) == first;
  }

  // Ends the title with a key and waits for the main screen after its tune.
  void reachMainScreen() {
    bool keyPressed = false;
    ASSERT_TRUE(session_.waitFor(
        [&] {
          if (freshMainScreen()) return true;
          if (!keyPressed && session_.bytesReceived() > 0) {
            session_.typeText(" ");
            keyPressed = true;
          }
          return false;
        },
        kMainScreenWait))
        << "no main screen" << session_.screenDump();
  }

  // Main menu entry 2, then entry 1 or 2 of the small menu.
  void chooseListing(bool toPrinter) {
    session_.pressKey(VTERM_KEY_DOWN);
    ASSERT_TRUE(session_.waitForText(19, 20, "Stampa dei dati su Video o su Stampante", kScreenWait))
        << session_.screenDump();
    session_.pressKey(VTERM_KEY_ENTER);
    ASSERT_TRUE(session_.waitFor(
        [&] {
          return session_.rowText(15, 50, 15) == "     Video     " && session_.rowText(16, 50, 15) == "   Stampante   " &&
                 session_.rowText(21, 30, 19) == "Stampa solo a video";
        },
        kScreenWait))
        << session_.screenDump();
    if (toPrinter) {
      session_.pressKey(VTERM_KEY_DOWN);
      ASSERT_TRUE(session_.waitForText(21, 28, "Stampa a video e su carta", kScreenWait)) << session_.screenDump();
    }
    session_.pressKey(VTERM_KEY_ENTER);
  }

  // Rows 3 on: heading, rule, one line per present record, rule.
  void expectListingOnScreen() {
    EXPECT_EQ(session_.rowText(1), std::string(80, ' '));
    EXPECT_EQ(session_.rowText(2), std::string(80, ' '));
    EXPECT_EQ(session_.rowText(3), kHeading + std::string(80 - kHeading.size(), ' '));
    EXPECT_EQ(session_.rowText(4), kRule + " ");
    int row = 5;
    for (const StoredRecord* record : presentRecords()) {
      std::string line = expectedLine(*record);
      EXPECT_EQ(session_.rowText(row), line + std::string(80 - line.size(), ' ')) << "row " << row;
      ++row;
    }
    EXPECT_EQ(session_.rowText(row), kRule + " ");
  }

  int closingRuleRow() const { return 5 + static_cast<int>(presentRecords().size()); }

  // The listing's lines and closing rule are shown, and the program waits.
  void waitForScreenListing() {
    ASSERT_TRUE(session_.waitFor([&] { return session_.rowText(closingRuleRow(), 1, 79) == kRule; }, kScreenWait))
        << session_.screenDump();
  }

  void endProgram() {
    session_.pressKey(VTERM_KEY_ESCAPE);
    int status = -1;
    ASSERT_TRUE(session_.waitForExit(&status, 20s)) << session_.screenDump();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(fileBytes(directory_.path() + "/ZOLMIRA.REL"), catalogue_) << "the listing only reads the catalogue";
  }

  // Polls what the printer received until it is `expected`; returns it.
  std::string waitForPaper(const std::string& expected) {
    auto end = std::chrono::steady_clock::now() + kPrintWait;
    while (printed("listing") != expected && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(50ms);
    return printed("listing");
  }

  std::string completedJobs() { return admin("lpstat", {"-W", "completed", "-o", "listing"}); }

  TemporaryFolder directory_{"zolmira-e2e"};
  VtermSession session_;
  std::string catalogue_;
};

TEST_F(ListingOnPaper, PrinterGetsTheListingAndALaterScreenListingSendsNothing) {
  ASSERT_NO_FATAL_FAILURE(startProgram());
  ASSERT_NO_FATAL_FAILURE(reachMainScreen());
  ASSERT_NO_FATAL_FAILURE(chooseListing(true));
  // Printing does not wait for a key: the main screen comes straight back.
  ASSERT_TRUE(session_.waitFor([&] { return freshMainScreen(); }, kScreenWait)) << session_.screenDump();
  const std::string paper = expectedPaper();
  EXPECT_EQ(waitForPaper(paper), paper);
  std::string done = completedJobs();
  EXPECT_NE(done.find("listing-1 "), std::string::npos) << done;

  ASSERT_NO_FATAL_FAILURE(chooseListing(false));
  ASSERT_NO_FATAL_FAILURE(waitForScreenListing());
  expectListingOnScreen();
  ASSERT_TRUE(session_.waitForQuiet(300ms));
  EXPECT_FALSE(mainScreenShown()) << "the screen listing waits for a key";
  session_.typeText(" ");
  ASSERT_TRUE(session_.waitFor([&] { return freshMainScreen(); }, kScreenWait)) << session_.screenDump();
  // Whatever the channel still held would be handed over at the end.
  ASSERT_NO_FATAL_FAILURE(endProgram());

  EXPECT_EQ(printed("listing"), paper);
  done = completedJobs();
  EXPECT_EQ(done.find("listing-2 "), std::string::npos) << done;
  EXPECT_EQ(waitingJobs("listing"), "");
}

TEST_F(ListingOnPaper, StoppedQueuePrintsNothingAndSaysSo) {
  admin("cupsdisable", {"listing"});
  ASSERT_NO_FATAL_FAILURE(startProgram());
  ASSERT_NO_FATAL_FAILURE(reachMainScreen());
  ASSERT_NO_FATAL_FAILURE(chooseListing(true));
  const int messageRow = closingRuleRow() + 1;
  ASSERT_TRUE(session_.waitForText(messageRow, 1, "Timeout di periferica", kScreenWait)) << session_.screenDump();
  expectListingOnScreen();
  EXPECT_EQ(session_.rowText(messageRow, 22), std::string(80 - 21, ' '));
  ASSERT_TRUE(session_.waitForQuiet(300ms));
  EXPECT_FALSE(mainScreenShown()) << "the message waits for a key";
  session_.typeText(" ");
  ASSERT_TRUE(session_.waitFor([&] { return freshMainScreen(); }, kScreenWait)) << session_.screenDump();
  ASSERT_NO_FATAL_FAILURE(endProgram());

  EXPECT_EQ(printed("listing"), "");
  EXPECT_EQ(waitingJobs("listing"), "") << "nothing left queued to come out later";
  EXPECT_EQ(completedJobs(), "");
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (argc < 2) {
    std::cerr << "usage: printer_e2e_test PROGRAM [gtest options]\n";
    return 2;
  }
  program = argv[1];
  constexpr int kSkipped = 77;
  if (geteuid() != 0) {
    std::cout << "skipped: only a root print server runs the test printer\n";
    return kSkipped;
  }
  for (const char* tool : {"cupsd", "lpadmin", "lpstat", "cupsdisable", "cupsenable", "cupsreject", "cupsaccept",
                           "cups-config"}) {
    if (findProgram(tool).empty()) {
      std::cout << "skipped: " << tool << " is not installed\n";
      return kSkipped;
    }
  }
  if (access(program.c_str(), X_OK) != 0) {
    std::cout << "skipped: program not built\n";
    return kSkipped;
  }
  return RUN_ALL_TESTS();
}
