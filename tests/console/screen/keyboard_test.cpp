#include <gtest/gtest.h>

#include "console/screen/text_console.h"
#include "tests/support/scripted_terminal.h"

namespace {

struct KeyboardTest : ::testing::Test {
  FakeClock clock;
  ScriptedTerminal terminal{&clock};
  TextConsole console{terminal, clock};
};

TEST_F(KeyboardTest, ReadKeyNoWaitReturnsEmptyAtOnceWhenNoKeyWaits) {
  EXPECT_TRUE(console.readKeyNoWait().empty());
  EXPECT_EQ(clock.slept, 0.0);
}

TEST_F(KeyboardTest, KeysComeInTheOrderTyped) {
  terminal.type("ab");
  terminal.typeExtended(ScanCode::Down);
  EXPECT_EQ(console.readKeyNoWait(), KeyCode::ordinary('a'));
  EXPECT_EQ(console.readKeyNoWait(), KeyCode::ordinary('b'));
  EXPECT_EQ(console.readKeyNoWait(), KeyCode::extended(ScanCode::Down));
  EXPECT_TRUE(console.readKeyNoWait().empty());
}

TEST_F(KeyboardTest, PendingScanCodeSurvivesNonBlockingReads) {
  terminal.typeExtended(ScanCode::Up);
  terminal.type("x");
  EXPECT_EQ(console.waitKey(), 0);
  // The non-blocking read does not see the pending scan code ...
  EXPECT_EQ(console.readKeyNoWait(), KeyCode::ordinary('x'));
  EXPECT_TRUE(console.readKeyNoWait().empty());
  // ... and the next blocking read returns it without waiting.
  EXPECT_EQ(console.waitKey(), ScanCode::Up);
}

TEST_F(KeyboardTest, ALoopOfEmptyReadsSleepsInsteadOfSpinning) {
  terminal.typeAt(clock.now + 1.0, KeyCode::ordinary('k'));
  int reads = 0;
  KeyCode key;
  while ((key = console.readKeyNoWait()).empty()) ++reads;
  EXPECT_EQ(key, KeyCode::ordinary('k'));
  EXPECT_LT(reads, 60);  // about one read per 30 ms of waiting, not millions
}

}  // namespace
