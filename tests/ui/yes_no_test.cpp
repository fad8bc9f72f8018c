/*
 * Drives askYesNo with scripted keys and checks the letter it returns, the word it leaves in the
 * grid, and the cursor and colour afterwards. Keys are typed into the terminal before the question
 * is asked, because a script that runs out throws ScriptExhausted instead of waiting.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/screen/text_console.h"
#include "tests/support/scripted_terminal.h"
#include "ui/yes_no.h"

namespace {

struct YesNoTest : ::testing::Test {
  char ask(int row, int column) {
    console.moveCursor(row, column);
    return askYesNo(console);
  }
  // The order matters: the terminal takes the clock, and the console takes both, so each must be
  // constructed before its user.
  FakeClock clock;
  ScriptedTerminal terminal{&clock};
  TextConsole console{terminal, clock};
};

TEST_F(YesNoTest, OnlySNAndEscAnswer) {
  struct Case {
    std::vector<KeyCode> keys;
    char answer;
    std::string word;
  };
  auto key = [](char c) { return KeyCode::ordinary(static_cast<uint8_t>(c)); };
  const Case cases[] = {
      {{key('S')}, 'S', "Si"},
      {{key('s')}, 'S', "Si"},
      {{key('N')}, 'N', "No"},
      {{key('n')}, 'N', "No"},
      {{key('\x1b')}, '\x1b', "No"},
      {{key('\r'), key('1'), key('x'), key('Y'), key(' '), key('s')}, 'S', "Si"},
      // Del's scan code is the code of "S", and 78 that of "N": an extended key never answers.
      {{KeyCode::extended(ScanCode::Del), KeyCode::extended(78), KeyCode::extended(ScanCode::Up),
        KeyCode::extended(ScanCode::F1), key('n')},
       'N',
       "No"},
      {{key('\x82'), key('\xd3'), key('s')}, 'S', "Si"},  // accented letters are not folded
  };
  // Each case asks on a row of its own, so a word left by an earlier case cannot pass for the
  // answer of a later one.
  int row = 2;
  for (const Case& c : cases) {
    for (const KeyCode& k : c.keys) terminal.type(k);
    EXPECT_EQ(ask(row, 10), c.answer) << row;
    EXPECT_EQ(cellsText(console.grid(), row, 10, 2), c.word) << row;
    EXPECT_EQ(terminal.keysLeft(), 0u);
    ++row;
  }
}

TEST_F(YesNoTest, WritesTheWordInBrightWhiteAndRestoresTheColourOnTheNextRow) {
  console.setColour(1, 2);
  console.moveCursor(10, 1);
  console.writeText("Confermi ? ", PrintEnding::Stay);
  // Differs from the prompt's colour on purpose: restoring the current colour would give 0x64,
  // while the prompt's cell gives 0x21 (1 on 2).
  console.setColour(4, 6);
  terminal.type("s");
  EXPECT_EQ(askYesNo(console), 'S');
  EXPECT_EQ(attributeAt(console.grid(), 10, 12), 0x0F);
  EXPECT_EQ(attributeAt(console.grid(), 10, 13), 0x0F);
  EXPECT_EQ(console.cursorRow(), 11);
  EXPECT_EQ(console.cursorColumn(), 1);
  EXPECT_EQ(console.currentAttribute(), 0x21);  // from the cell left of the start
}

TEST_F(YesNoTest, OnTheLastRowTheWordIsWrittenWithoutScrolling) {
  console.moveCursor(1, 1);
  console.writeText("top", PrintEnding::Stay);
  terminal.type("n");
  // A scroll would move "top" off row 1. With no row below, the cursor stays just after the word,
  // at 40 + 2 = 42.
  EXPECT_EQ(ask(25, 40), 'N');
  EXPECT_EQ(cellsText(console.grid(), 25, 40, 2), "No");
  EXPECT_EQ(cellsText(console.grid(), 1, 1, 3), "top");
  EXPECT_EQ(console.cursorRow(), 25);
  EXPECT_EQ(console.cursorColumn(), 42);
}

TEST_F(YesNoTest, NothingIsShownWhileWaiting) {
  terminal.type("x");
  // The refused "x" is consumed first; the throw then leaves the grid as it stands during the
  // wait.
  EXPECT_THROW(ask(5, 5), ScriptExhausted);
  EXPECT_EQ(cellsText(console.grid(), 5, 5, 2), "  ");
}

}  // namespace
