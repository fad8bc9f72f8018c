// A long session of the real program stays as small as it started: its
// resident memory and its open descriptors after thousands of menu moves,
// saves, listings and least-cost runs are those it had after the first of
// each (within one page of memory).  A long run: only with
// ZOLMIRA_LONG_TESTS=1 (make test-long); ZOLMIRA_LONG_SESSION_DIVISOR=N runs
// a shorter one, each count divided by N.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/vterm/program_on_terminal.h"

namespace {

constexpr auto kStepWait = 10s;

struct Size {
  long residentKb = 0;
  long descriptors = 0;
};

Size sizeOf(pid_t pid) {
  Size size;
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) size.residentKb = std::stol(line.substr(6));
  }
  std::error_code error;
  for ([[maybe_unused]] const auto& fd :
       std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error))
    ++size.descriptors;
  return size;
}

long divisor() {
  const char* setting = std::getenv("ZOLMIRA_LONG_SESSION_DIVISOR");
  return setting != nullptr && std::atol(setting) > 0 ? std::atol(setting) : 1;
}

bool anyRowHolds(const VtermSession& session, const std::string& text) {
  for (int row = 1; row <= 25; ++row)
    if (session.rowText(row).find(text) != std::string::npos) return true;
  return false;
}

class LongSession : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("ZOLMIRA_LONG_TESTS") == nullptr || std::string(std::getenv("ZOLMIRA_LONG_TESTS")) != "1")
      GTEST_SKIP() << "a long run: ZOLMIRA_LONG_TESTS=1";
    ASSERT_TRUE(program.start({}, SoundDevice::None));
    ASSERT_TRUE(program.reachMainScreen(40s));
  }

  bool atMainScreen() {
    return session.waitUntil([&] { return program.mainScreenShown(); }, kStepWait);
  }

  // Runs `step` `count` times; the size after the first and after the last.
  // A step ends where it began, on the main screen.
  void repeat(const char* what, long count, const std::function<bool(long)>& step) {
    ASSERT_TRUE(step(0)) << what << " 1" << session.screenDump();
    const Size first = sizeOf(session.pid());
    for (long i = 1; i < count; ++i) ASSERT_TRUE(step(i)) << what << " " << i + 1 << session.screenDump();
    const Size last = sizeOf(session.pid());
    std::printf("%s: after 1: %ld kB resident, %ld descriptors; after %ld: %ld kB, %ld descriptors\n", what,
                first.residentKb, first.descriptors, count, last.residentKb, last.descriptors);
    EXPECT_LE(last.residentKb, first.residentKb + pageKb) << what;
    EXPECT_EQ(last.descriptors, first.descriptors) << what;
  }

  ProgramOnTerminal program;
  VtermSession& session = program.session;
  const long pageKb = sysconf(_SC_PAGESIZE) / 1024;
};

TEST_F(LongSession, StaysAsSmallAsAfterTheFirstOfEach) {
  // Menu moves: each Down moves the highlight to the next entry, round.
  auto highlighted = [&] {
    return program.highlightedEntry([&](int row, int column) {
      return session.cellColours(row, column) == CellColours{0, 7};
    });
  };
  repeat("menu moves", 10'000 / divisor(), [&](long i) {
    session.pressKey(VTERM_KEY_DOWN);
    const int wanted = static_cast<int>((i + 1) % 5) + 1;
    return session.waitUntil([&] { return highlighted() == wanted; }, kStepWait);
  });
  session.typeText("7");  // back to the first entry
  ASSERT_TRUE(session.waitUntil([&] { return highlighted() == 1; }, kStepWait));

  // Saves: fertiliser 1 written again with another cost each time, the
  // pause after "Modificato" ended with a key.
  session.typeText("i\r");
  ASSERT_TRUE(session.waitUntil([&] { return anyRowHolds(session, "n. Concime :"); }, kStepWait));
  repeat("saves", 1'000 / divisor(), [&](long i) {
    session.typeText("1\rUrea\r46\r\r\r\r\r\r\r" + std::to_string(100 + i % 500) + "\rS");
    if (!session.waitUntil([&] { return anyRowHolds(session, "Modificato"); }, kStepWait)) return false;
    session.typeText(" ");
    return session.waitUntil(
        [&] { return !anyRowHolds(session, "Modificato") && anyRowHolds(session, "n. Concime :"); }, kStepWait);
  });
  session.typeText("\r");  // no number: back to the main screen
  ASSERT_TRUE(atMainScreen());
  std::ifstream file(program.directory.path() + "/ZOLMIRA.REL", std::ios::binary);
  const std::string stored((std::istreambuf_iterator<char>(file)), {});
  EXPECT_NE(stored.find(std::to_string(100 + (1'000 / divisor() - 1) % 500) + ".00"), std::string::npos)
      << "the last save is on disk";

  repeat("listings", 100 / divisor(), [&](long) {
    session.typeText("S\r\r");
    if (!session.waitUntil([&] { return session.rowText(3, 1, 4) == "n.p." && anyRowHolds(session, "Urea"); },
                           kStepWait))
      return false;
    session.typeText("x");
    return atMainScreen();
  });

  repeat("least-cost runs", 1'000 / divisor(), [&](long) {
    session.typeText("o\r46\r\r\r\r\r\r\rS");
    if (!session.waitUntil([&] { return session.rowText(1, 35, 10) == "RISULTATI:"; }, kStepWait)) return false;
    session.typeText("x");
    return atMainScreen();
  });
}

}  // namespace
