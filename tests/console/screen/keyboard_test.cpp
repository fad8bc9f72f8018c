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

TEST_F(KeyboardTest, WaitAnyKeyTakesAnExtendedKeyWhole) {
  terminal.typeExtended(ScanCode::F1);
  terminal.type("a");
  terminal.typeExtended(ScanCode::Down);
  console.waitAnyKey();
  console.waitAnyKey();
  EXPECT_EQ(console.waitKey(), 0);  // nothing of F1 or "a" was left over
  EXPECT_EQ(console.waitKey(), ScanCode::Down);
  EXPECT_EQ(terminal.keysLeft(), 0u);
}

TEST_F(KeyboardTest, APauseForReadingEndsByTimeOrByAKeyTypedDuringIt) {
  struct Case {
    const char* what;
    double keyAt;  // seconds after the start; < 0: typed before the pause
    bool extended;
    double pause;        // how long the pause lasted
    bool keyStillThere;  // left for what follows
  } cases[] = {
      {"no key: the whole pause", 5.0, false, 1.0, true},
      {"a key during it ends it and is taken", 0.4, false, 0.4, false},
      {"an extended key is taken whole", 0.4, true, 0.4, false},
      {"a key typed before: the whole pause, the key left", -1, false, 1.0, true},
  };
  for (const Case& c : cases) {
    FakeClock clock;
    ScriptedTerminal terminal{&clock};
    TextConsole console{terminal, clock};
    const KeyCode key = c.extended ? KeyCode::extended(ScanCode::F1) : KeyCode::ordinary('k');
    if (c.keyAt < 0)
      terminal.type(key);
    else
      terminal.typeAt(clock.now + c.keyAt, key);
    const double start = clock.now;
    console.pauseForReading(1.0f);
    EXPECT_NEAR(clock.now - start, c.pause, 0.03) << c.what;
    terminal.type("z");
    if (c.keyStillThere) {
      EXPECT_EQ(console.readKey(), key) << c.what;
    }
    EXPECT_EQ(console.waitKey(), 'z') << c.what;  // nothing of a taken key is left over
  }
  // One key typed before and one during: the first stays, the second ends it.
  terminal.type("a");
  terminal.typeAt(clock.now + 0.3, KeyCode::ordinary('b'));
  terminal.type("z");
  const double start = clock.now;
  console.pauseForReading(1.0f);
  EXPECT_NEAR(clock.now - start, 0.3, 0.03);
  EXPECT_EQ(console.waitKey(), 'a');
  EXPECT_EQ(console.waitKey(), 'z');
}

TEST_F(KeyboardTest, DiscardTypedKeysThrowsAwayEverythingTypedSoFar) {
  terminal.type("ab");
  terminal.typeExtended(ScanCode::Up);
  EXPECT_EQ(console.readKeyNoWait(), KeyCode::ordinary('a'));  // "b" and Up now wait in the queue
  terminal.typeExtended(ScanCode::Down);
  EXPECT_EQ(console.waitKey(), 'b');
  EXPECT_EQ(console.waitKey(), 0);  // Up's scan code is pending
  console.discardTypedKeys();
  terminal.typeAt(clock.now + 1.0, KeyCode::ordinary('c'));
  EXPECT_EQ(console.waitKey(), 'c');
  EXPECT_EQ(terminal.keysLeft(), 0u);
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
