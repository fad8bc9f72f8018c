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
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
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

// A print server that takes connections (the kernel's backlog does) and
// never reads or answers them.
class SilentServer {
 public:
  explicit SilentServer(const std::string& path) : path_(path) {
    listener_ = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    listening_ = listener_ >= 0 && path.size() < sizeof address.sun_path &&
                 bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                 listen(listener_, 16) == 0;
  }
  ~SilentServer() {
    if (listener_ >= 0) close(listener_);
    unlink(path_.c_str());
  }
  bool listening() const { return listening_; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  int listener_ = -1;
  bool listening_ = false;
};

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
  void startProgram() { startProgramWith(socket_); }
  void startProgramWith(const std::string& server) {
    std::string script = dir_ + "/with-print-server";
    std::ofstream(script) << "#!/bin/sh\nCUPS_SERVER='" << server << "'\nexport CUPS_SERVER\nexec '"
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
          return session_.rowText(15, 50, 15) == "     Video     " &&
                 session_.rowText(16, 50, 15) == "   Stampante   " &&
                 session_.rowText(21, 30, 19) == "Stampa solo a video";
        },
        kScreenWait))
        << session_.screenDump();
    if (toPrinter) {
      session_.pressKey(VTERM_KEY_DOWN);
      ASSERT_TRUE(session_.waitForText(21, 28, "Stampa a video e su carta", kScreenWait)) << session_.screenDump();
    }
    session_.pressKey(VTERM_KEY_ENTER);
    listingChosen_ = std::chrono::steady_clock::now();
  }

  // Seconds from the Enter that chose the listing to the first moment
  // `condition` held on the screen; -1 if it did not within `timeout`.
  double secondsUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    std::optional<std::chrono::steady_clock::time_point> seen;
    session_.waitFor(
        [&] {
          if (!seen && condition()) seen = std::chrono::steady_clock::now();
          return seen.has_value();
        },
        timeout);
    if (!seen) return -1;
    return std::chrono::duration<double>(*seen - listingChosen_).count();
  }

  // Reports a measured time with the test's results and on its output.
  void report(const std::string& name, double seconds) {
    RecordProperty(name, std::to_string(seconds));
    std::cout << "measured " << name << ": " << seconds << " s\n";
  }

  // The message under the closing rule, in light red on black.
  bool messageShown(const std::string& message) const {
    return session_.rowText(closingRuleRow() + 1, 1, static_cast<int>(message.size())) == message;
  }
  void expectMessage(const std::string& message) {
    const int row = closingRuleRow() + 1;
    EXPECT_EQ(session_.rowText(row), message + std::string(80 - message.size(), ' '));
    EXPECT_EQ(session_.cellColours(row, 1), (CellColours{12, 0}));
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
    while (printed("listing") != expected && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(50ms);
    return printed("listing");
  }

  std::string completedJobs() { return admin("lpstat", {"-W", "completed", "-o", "listing"}); }

  void listToPrinterOn(const SilentServer& silent);

  TemporaryFolder directory_{"zolmira-e2e"};
  VtermSession session_;
  std::string catalogue_;
  std::chrono::steady_clock::time_point listingChosen_;
};

TEST_F(ListingOnPaper, PrinterGetsTheListingAndALaterScreenListingSendsNothing) {
  ASSERT_NO_FATAL_FAILURE(startProgram());
  ASSERT_NO_FATAL_FAILURE(reachMainScreen());
  ASSERT_NO_FATAL_FAILURE(chooseListing(true));
  // Printing does not wait for a key: the main screen comes straight back.
  report("printed_seconds", secondsUntil([&] { return freshMainScreen(); }, kScreenWait));
  ASSERT_TRUE(freshMainScreen()) << session_.screenDump();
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
  const std::string message = "Stampante ferma o non accetta lavori - premere un tasto";
  report("stopped_queue_seconds", secondsUntil([&] { return messageShown(message); }, kScreenWait));
  ASSERT_TRUE(messageShown(message)) << session_.screenDump();
  expectListingOnScreen();
  expectMessage(message);
  ASSERT_TRUE(session_.waitForQuiet(300ms));
  EXPECT_FALSE(mainScreenShown()) << "the message waits for a key";
  session_.typeText(" ");
  ASSERT_TRUE(session_.waitFor([&] { return freshMainScreen(); }, kScreenWait)) << session_.screenDump();
  ASSERT_NO_FATAL_FAILURE(endProgram());

  EXPECT_EQ(printed("listing"), "");
  EXPECT_EQ(waitingJobs("listing"), "") << "nothing left queued to come out later";
  EXPECT_EQ(completedJobs(), "");
}

// However the server fails to answer, the listing ends with its message
// within about five seconds of its start; a hang would take far longer.
constexpr double kHangSeconds = 15.0;
const std::string kNotAnswering = "Il server di stampa non risponde - premere un tasto";
const std::string kWaitingNotice = "Attendere: stampante ...";

// The program started on the silent server, the listing chosen to paper.
void ListingOnPaper::listToPrinterOn(const SilentServer& silent) {
  ASSERT_TRUE(silent.listening());
  ASSERT_NO_FATAL_FAILURE(startProgramWith(silent.path()));
  ASSERT_NO_FATAL_FAILURE(reachMainScreen());
  ASSERT_NO_FATAL_FAILURE(chooseListing(true));
}

TEST_F(ListingOnPaper, ASilentServerCostsSecondsAndKeysTypedMeanwhileAreDropped) {
  SilentServer silent(dir_ + "/silent.sock");
  ASSERT_NO_FATAL_FAILURE(listToPrinterOn(silent));
  // The screen copy comes first, whole, while the printer is still tried.
  double drawn = secondsUntil([&] { return session_.rowText(closingRuleRow(), 1, 79) == kRule; }, kScreenWait);
  bool noticed = false, typed = false;
  double ended = secondsUntil(
      [&] {
        if (session_.rowText(24, 1, static_cast<int>(kWaitingNotice.size())) == kWaitingNotice) noticed = true;
        if (noticed && !typed) {
          session_.typeText("x");  // typed while waiting: must not dismiss the message
          typed = true;
        }
        return messageShown(kNotAnswering);
      },
      kScreenWait);
  report("silent_server_screen_seconds", drawn);
  report("silent_server_listing_seconds", ended);
  ASSERT_GE(ended, 0.0) << session_.screenDump();
  EXPECT_LT(ended, kHangSeconds);
  EXPECT_GE(drawn, 0.0);
  EXPECT_LE(drawn, ended);
  EXPECT_TRUE(noticed) << "row 24 said nothing while the program waited";
  expectListingOnScreen();
  expectMessage(kNotAnswering);
  EXPECT_EQ(session_.rowText(24, 1, static_cast<int>(kWaitingNotice.size())) == kWaitingNotice,
            closingRuleRow() + 1 == 24)
      << "the notice is gone unless the message took its place";
  ASSERT_TRUE(session_.waitForQuiet(500ms));
  EXPECT_TRUE(messageShown(kNotAnswering)) << "the key typed while waiting was thrown away";
  session_.typeText(" ");
  ASSERT_TRUE(session_.waitFor([&] { return freshMainScreen(); }, kScreenWait)) << session_.screenDump();
  ASSERT_NO_FATAL_FAILURE(endProgram());
}

TEST_F(ListingOnPaper, AStoppedServerCostsSecondsAndGetsNothing) {
  ASSERT_NO_FATAL_FAILURE(startProgram());
  ASSERT_NO_FATAL_FAILURE(reachMainScreen());
  freezeServer();
  ASSERT_NO_FATAL_FAILURE(chooseListing(true));
  double ended = secondsUntil([&] { return messageShown(kNotAnswering); }, kScreenWait);
  report("stopped_server_listing_seconds", ended);
  ASSERT_GE(ended, 0.0) << session_.screenDump();
  EXPECT_LT(ended, kHangSeconds);
  expectListingOnScreen();
  session_.typeText(" ");
  ASSERT_TRUE(session_.waitFor([&] { return freshMainScreen(); }, kScreenWait)) << session_.screenDump();
  thawServer();
  ASSERT_NO_FATAL_FAILURE(endProgram());
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(printed("listing"), "");
  EXPECT_EQ(waitingJobs("listing"), "") << "nothing left queued to come out later";
}

TEST_F(ListingOnPaper, CtrlCWhileWaitingForThePrinterEndsTheProgramAtOnce) {
  SilentServer silent(dir_ + "/silent.sock");
  ASSERT_NO_FATAL_FAILURE(listToPrinterOn(silent));
  // Ctrl+C as soon as row 24 says the program waits; the exit is timed
  // from there (a wait for quiet output would add to it).
  bool pressed = false, messageFirst = false, exited = false;
  int status = -1;
  double took = -1;
  ASSERT_TRUE(session_.waitFor(
      [&] {
        if (pressed) return true;
        messageFirst = messageShown(kNotAnswering);
        if (session_.rowText(24, 1, static_cast<int>(kWaitingNotice.size())) != kWaitingNotice && !messageFirst)
          return false;
        pressed = true;
        auto start = std::chrono::steady_clock::now();
        session_.typeCharacter('c', VTERM_MOD_CTRL);
        exited = session_.waitForExit(&status, 20s);
        took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return true;
      },
      kScreenWait))
      << session_.screenDump();
  ASSERT_TRUE(exited) << session_.screenDump();
  report("ctrl_c_exit_seconds", took);
  EXPECT_FALSE(messageFirst) << "the Ctrl+C came after the wait; the test proves less";
  EXPECT_LT(took, 2.0) << "the break key waits for nothing";
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(session_.restoreProblems(), "");
  EXPECT_EQ(fileBytes(directory_.path() + "/ZOLMIRA.REL"), catalogue_) << "nothing lost";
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
  for (const char* tool :
       {"cupsd", "lpadmin", "lpstat", "cupsdisable", "cupsenable", "cupsreject", "cupsaccept", "cups-config"}) {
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
