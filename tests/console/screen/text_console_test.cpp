/*
 * Drives a text console against a scripted terminal and a clock the tests can set, then compares
 * the cell grid, cursor, colours, error codes, bells and elapsed time with fixed expectations.
 * Text goes in through the console's write calls and is read back from its grid, or from the
 * terminal's own picture when the question is what has been shown. Rows 1 to 24 scroll and row 25
 * stays put. After column 80 is filled the cursor waits past the end of the row, and several tests
 * turn on what the next byte does from there. The wait tests build their own console on a terminal
 * that counts calls, so a wait that polls would be noticed.
 */
#include <gtest/gtest.h>
#include <functional>

#include <string>
#include <vector>

#include "console/run_time_error.h"
#include "console/screen/text_console.h"
#include "tests/support/error_recorder.h"
#include "tests/support/scripted_terminal.h"

namespace {

class TextConsoleTest : public ::testing::Test {
 protected:
  ErrorRecorder errors;

  // Rows are numbered from 1 here, as in moveCursor, while indexing the grid directly starts at 0.
  std::string row(int r) { return rowText(console.grid(), r); }
  // Writes in the current colour. Exactly 80 characters from column 1 fit the row, and Stay adds
  // no line end, so the cursor is left waiting past the end and even rows 24 and 25 can be filled
  // without a scroll.
  void fillRow(int r, char c) {
    console.moveCursor(r, 1);
    console.writeText(std::string(80, c), PrintEnding::Stay);
  }

  // The order of these three members matters: the terminal takes the clock's address and the
  // console is built from both, and members are initialised in declaration order.
  FakeClock clock;
  ScriptedTerminal terminal{&clock};
  TextConsole console{terminal, clock};
};

TEST_F(TextConsoleTest, ClearScreenBlanksRowsOneToTwentyFourInTheCurrentColourAndKeepsRowTwentyFive) {
  fillRow(25, 'z');
  // The colour changes after row 25 is filled, so the blanks can be told from older cells:
  // background 7 x 16 + foreground 0 = 0x70.
  console.setColour(0, 7);
  console.clearScreen();
  for (int r = 1; r <= 24; ++r) {
    EXPECT_EQ(row(r), std::string(80, ' '));
    EXPECT_EQ(attributeAt(console.grid(), r, 1), 0x70);
    EXPECT_EQ(attributeAt(console.grid(), r, 80), 0x70);
  }
  EXPECT_EQ(row(25), std::string(80, 'z'));
  EXPECT_EQ(console.cursorRow(), 1);
  EXPECT_EQ(console.cursorColumn(), 1);
}

TEST_F(TextConsoleTest, ColoursReadBackAsAttributeBytes) {
  struct Case {
    // The byte is background x 16 + foreground, so 1 on 2 gives 33. Background 15 keeps only its
    // low three bits, giving 0x77 with foreground 7. A foreground of 16 or more sets the top bit
    // instead: 17 on 1 is 128 + 16 + 1 = 145.
    int foreground, background, attribute;
  } cases[] = {{15, 0, 15}, {1, 2, 33}, {0, 7, 112}, {14, 0, 14}, {7, 15, 0x77}, {17, 1, 128 + 16 + 1}};
  for (const Case& c : cases) {
    console.setColour(c.foreground, c.background);
    console.moveCursor(3, 3);
    console.writeText("x", PrintEnding::Stay);
    int attribute = console.cellAttribute(3, 3);
    EXPECT_EQ(attribute, c.attribute) << c.foreground << " on " << c.background;
  }
  console.setColour(1, 2);
  console.moveCursor(3, 3);
  console.writeText("x", PrintEnding::Stay);
  int attribute = console.cellAttribute(3, 3);
  // Splitting the byte undoes the packing: 33 % 16 = 1 is the foreground and 33 / 16 = 2 the
  // background.
  console.setColour(attribute % 16, attribute / 16);
  EXPECT_EQ(console.currentAttribute(), 33);
  // Moving to another colour first, 4 x 16 + 14 = 0x4E, makes the return to 33 below the work of
  // setAttribute alone.
  console.setColour(Colour::Yellow, Colour::Red);
  EXPECT_EQ(console.currentAttribute(), 0x4E);
  console.setAttribute(attribute);
  EXPECT_EQ(console.currentAttribute(), 33);
  EXPECT_TRUE(errors.codes().empty());
}

TEST_F(TextConsoleTest, ColourOutOfRangeRaisesErrorFiveAndKeepsTheColour) {
  console.setColour(14, 0);
  // The two limits differ: foreground 17 and background 15 are accepted in the test above, while
  // 32 and 16 are refused. A refused call changes neither half of the colour, so 14 on 0 survives
  // all three.
  console.setColour(32, 0);
  console.setColour(1, 16);
  console.setColour(-1, 0);
  EXPECT_EQ(errors.codes(), (std::vector<int>{5, 5, 5}));
  EXPECT_EQ(console.currentAttribute(), 14);
}

TEST_F(TextConsoleTest, EightyCharactersFromColumnOneWaitPastTheEndWithoutScrolling) {
  console.moveCursor(5, 1);
  console.writeText(std::string(80, 'a'), PrintEnding::Stay);
  // The waiting cursor is reported as the start of row 6, though no line end has happened yet. The
  // empty item's NewLine then completes that same move instead of adding another, so "b" lands on
  // row 6 and not on row 7.
  EXPECT_EQ(console.cursorRow(), 6);
  EXPECT_EQ(console.cursorColumn(), 1);
  console.writeText("", PrintEnding::NewLine);
  EXPECT_EQ(console.cursorRow(), 6);
  console.writeText("b", PrintEnding::Stay);
  EXPECT_EQ(row(6).substr(0, 1), "b");
  EXPECT_EQ(row(7), std::string(80, ' '));
}

TEST_F(TextConsoleTest, PastTheEndOnTheLastScrollingRowReportsRowTwentyFour) {
  // Columns 71 to 80 take the ten characters exactly. There is no scrolling row below to report,
  // so the waiting cursor reads as row 24, column 1; a scroll would have carried the text up to
  // row 23.
  console.moveCursor(24, 71);
  console.writeText(std::string(10, 'a'), PrintEnding::Stay);
  EXPECT_EQ(console.cursorRow(), 24);
  EXPECT_EQ(console.cursorColumn(), 1);
  EXPECT_EQ(row(23), std::string(80, ' '));  // nothing scrolled yet
}

TEST_F(TextConsoleTest, FitTestMovesAnItemThatDoesNotFitToTheNextRow) {
  // Ten characters from column 75 would end at column 84, so the whole item moves down and nothing
  // is left on row 2. Six characters from the same column end exactly at 80 and stay.
  console.moveCursor(2, 75);
  console.writeText("0123456789", PrintEnding::Stay);
  EXPECT_EQ(row(3).substr(0, 10), "0123456789");
  EXPECT_EQ(row(2), std::string(80, ' '));

  console.moveCursor(5, 75);
  console.writeText("abcdef", PrintEnding::Stay);
  EXPECT_EQ(row(5).substr(74), "abcdef");
  EXPECT_EQ(console.cursorRow(), 6);  // past the end
}

TEST_F(TextConsoleTest, LongItemsWrapAutomaticallyAndStartAtColumnOneWhenLongerThanARow) {
  console.moveCursor(1, 1);
  // An item already at column 1 gains nothing by moving, so it wraps: 80 characters on row 1 and 5
  // on row 2, which leaves the cursor at column 6.
  console.writeText(std::string(85, 'w'), PrintEnding::Stay);
  EXPECT_EQ(row(1), std::string(80, 'w'));
  EXPECT_EQ(row(2).substr(0, 6), "wwwww ");
  EXPECT_EQ(console.cursorColumn(), 6);
  // Starting elsewhere, an item of 256 characters or more moves first.
  console.moveCursor(10, 40);
  console.writeText(std::string(256, 'q'), PrintEnding::Stay);
  EXPECT_EQ(row(10), std::string(80, ' '));
  EXPECT_EQ(row(11), std::string(80, 'q'));
}

TEST_F(TextConsoleTest, LineEndOnRowTwentyFourOrTwentyFiveScrollsRowsOneToTwentyFour) {
  // Row r gets the r-th letter, so A is on row 1, X on row 24 and Y on row 25, and any shift shows
  // in the letters. Each moveCursor drops the pending end of the row before, so the filling itself
  // scrolls nothing.
  for (int r = 1; r <= 25; ++r) fillRow(r, static_cast<char>('A' + r - 1));
  console.setColour(4, 1);
  console.moveCursor(24, 10);
  console.writeText("", PrintEnding::NewLine);
  EXPECT_EQ(row(1), std::string(80, 'B'));
  EXPECT_EQ(row(23), std::string(80, 'X'));
  EXPECT_EQ(row(24), std::string(80, ' '));
  // The row that scrolls in takes the current colour, 1 x 16 + 4 = 0x14, not the colour of the
  // rows around it.
  EXPECT_EQ(attributeAt(console.grid(), 24, 1), 0x14);
  EXPECT_EQ(row(25), std::string(80, 'Y'));
  EXPECT_EQ(console.cursorRow(), 24);

  // A line end on row 25 scrolls the area above it a second time, so row 1 goes from B to C, and
  // the cursor leaves row 25 for row 24.
  console.moveCursor(25, 5);
  console.writeText("", PrintEnding::NewLine);
  EXPECT_EQ(row(1), std::string(80, 'C'));
  EXPECT_EQ(row(25), std::string(80, 'Y'));
  EXPECT_EQ(console.cursorRow(), 24);
  EXPECT_EQ(console.cursorColumn(), 1);
}

TEST_F(TextConsoleTest, ZoneRuleStopsAtZoneStartsAndEndsTheLineBeyondFiftySeven) {
  // Zones start every 14 columns: 1, 15, 29, 43 and 57. The move goes to the next start beyond the
  // cursor, even from a start itself; "abc" from 29 ends at 32 and goes on to 43. From column 60
  // no start is left, so the line ends, while 56 still reaches 57.
  console.moveCursor(3, 1);
  console.writeText("", PrintEnding::NextZone);
  EXPECT_EQ(console.cursorColumn(), 15);
  console.writeText("", PrintEnding::NextZone);
  EXPECT_EQ(console.cursorColumn(), 29);
  console.writeText("abc", PrintEnding::NextZone);
  EXPECT_EQ(console.cursorColumn(), 43);
  console.moveCursor(3, 60);
  console.writeText("", PrintEnding::NextZone);
  EXPECT_EQ(console.cursorRow(), 4);
  EXPECT_EQ(console.cursorColumn(), 1);
  console.moveCursor(3, 56);
  console.writeText("", PrintEnding::NextZone);
  EXPECT_EQ(console.cursorColumn(), 57);
}

TEST_F(TextConsoleTest, ControlBytesAreActedOnAndOtherLowCodesShownAsGlyphs) {
  console.moveCursor(5, 1);
  console.writeText(std::string("\x01\x08\x1b") + "\x10", PrintEnding::Stay);
  EXPECT_EQ(row(5).substr(0, 4), std::string("\x01\x08\x1b\x10"));

  console.moveCursor(6, 3);
  // Tab stops are 8 columns apart, at 9, 17 and so on: "a" goes to column 3 and "b" to column 9.
  console.writeText("a\tb", PrintEnding::Stay);
  EXPECT_EQ(row(6).substr(0, 10), "  a     b ");

  console.moveCursor(7, 1);
  console.writeText(std::string("x\x1dy"), PrintEnding::Stay);  // left then overwrite
  EXPECT_EQ(row(7).substr(0, 2), "y ");

  console.moveCursor(8, 80);
  console.writeText(std::string("\x1c"), PrintEnding::Stay);  // right from 80 goes on to the next row
  EXPECT_EQ(console.cursorRow(), 9);
  EXPECT_EQ(console.cursorColumn(), 1);
  console.writeText(std::string("\x1d"), PrintEnding::Stay);  // and back
  EXPECT_EQ(console.cursorRow(), 8);
  EXPECT_EQ(console.cursorColumn(), 80);

  console.moveCursor(1, 5);
  console.writeText(std::string("\x1e"), PrintEnding::Stay);  // up from row 1 stays
  EXPECT_EQ(console.cursorRow(), 1);
  console.moveCursor(24, 5);
  console.writeText(std::string("\x1f"), PrintEnding::Stay);  // down from row 24 stays, never scrolls
  EXPECT_EQ(console.cursorRow(), 24);
  console.moveCursor(25, 5);
  console.writeText(std::string("\x1e"), PrintEnding::Stay);  // on row 25 only moves within the row
  EXPECT_EQ(console.cursorRow(), 25);

  console.moveCursor(10, 10);
  console.writeText(std::string("\x0b"), PrintEnding::Stay);
  EXPECT_EQ(console.cursorRow(), 1);
  EXPECT_EQ(console.cursorColumn(), 1);

  console.moveCursor(10, 10);
  // Either byte alone ends the line and returns to column 1, so "c" starts row 11 and "d" row 12.
  console.writeText(std::string("ab\rc\nd"), PrintEnding::Stay);
  EXPECT_EQ(row(11).substr(0, 1), "c");
  EXPECT_EQ(row(12).substr(0, 1), "d");

  int bellsBefore = terminal.bells();
  console.writeText(std::string("\x07"), PrintEnding::Stay);
  EXPECT_EQ(terminal.bells(), bellsBefore + 1);

  console.setColour(2, 0);
  // This byte clears the screen as clearScreen does, in the current colour: 2 on 0 gives attribute
  // 2.
  console.writeText(std::string("\x0c"), PrintEnding::Stay);
  EXPECT_EQ(row(11), std::string(80, ' '));
  EXPECT_EQ(attributeAt(console.grid(), 11, 1), 2);
}

// Stored data (a name read from the catalogue) is never acted on: every
// byte below 32 goes into its cell as its glyph and moves the cursor one
// column on, like any other character.
TEST_F(TextConsoleTest, StoredDataShowsEveryControlByteAsItsGlyph) {
  // This row stands guard: a clear-screen byte acted on by mistake would blank it.
  fillRow(3, 'k');
  for (int byte = 0; byte < 32; ++byte) {
    console.moveCursor(5, 10);
    console.writeGlyphs(std::string("A") + static_cast<char>(byte) + "B", PrintEnding::Stay);
    // The indexes start at 0, so [4][10] is row 5, column 11, between the "A" at column 10 and the
    // "B" at column 12. Three cells are used, which puts the cursor at 13.
    EXPECT_EQ(console.grid()[4][10].character, byte) << byte;
    EXPECT_EQ(cellsText(console.grid(), 5, 10, 1) + cellsText(console.grid(), 5, 12, 1), "AB") << byte;
    EXPECT_EQ(console.cursorRow(), 5) << byte;
    EXPECT_EQ(console.cursorColumn(), 13) << byte;
  }
  EXPECT_EQ(row(3), std::string(80, 'k'));  // neither cleared nor overwritten
  EXPECT_EQ(terminal.bells(), 0);

  // The fit test and the endings are those of any item.
  console.moveCursor(7, 75);
  // Ten glyphs from column 75 would run to 84, so they move to row 8 whole, and the line end then
  // leads to row 9.
  console.writeGlyphs(std::string(10, '\x0c'), PrintEnding::NewLine);
  EXPECT_EQ(row(8).substr(0, 10), std::string(10, '\x0c'));
  EXPECT_EQ(console.cursorRow(), 9);
  EXPECT_EQ(console.cursorColumn(), 1);
}

TEST_F(TextConsoleTest, CursorMoveBytesStopAtTheEdgesOfTheScrollingAreaAndKeepToRowTwentyFive) {
  struct Case {
    int row, column;  // where the byte is written from; column 81 is past the end
    char byte;
    int endRow, endColumn;
  } cases[] = {
      // A table of cases, a case to a row.
      // clang-format off
      {24, 80, '\x1c', 24, 80},  // right from the last cell of row 24 would scroll: stays
      {25, 80, '\x1c', 25, 80},  // on row 25 only moves within the row
      {25, 5, '\x1c', 25, 6},
      {25, 1, '\x1d', 25, 1},
      {25, 5, '\x1d', 25, 4},
      {25, 5, '\x1f', 25, 5},
      {1, 1, '\x1d', 1, 1},     // left from the very first cell: stays
      {24, 5, '\x1e', 23, 5},
      {1, 81, '\x1d', 1, 80},   // past the end, left steps back onto column 80
      // clang-format on
  };
  for (const Case& c : cases) {
    // Filled again for each case, because clearScreen leaves row 25 alone and an earlier case may
    // have put its mark there.
    fillRow(25, 'z');
    if (c.column == 81) {
      // moveCursor refuses column 81 with an error, so the place past the end is reached by
      // filling column 80.
      console.moveCursor(c.row, 80);
      console.writeUnfitted("m");
    } else {
      console.moveCursor(c.row, c.column);
    }
    console.writeUnfitted(std::string(1, c.byte));
    // Where the cursor is now, seen by writing one character there.
    console.writeUnfitted("#");
    // The mark settles what the cursor report cannot: waiting past the end of a row and standing
    // at the start of the next one read the same.
    EXPECT_EQ(cellsText(console.grid(), c.endRow, c.endColumn, 1), "#")
        << int(c.byte) << " from " << c.row << "," << c.column;
    if (c.row != 25) {
      EXPECT_EQ(row(25), std::string(80, 'z'));
    }
    // Wipes the mark, so the next case cannot pass on a "#" left over from this one.
    console.clearScreen();
  }
  EXPECT_TRUE(errors.codes().empty());
}

TEST_F(TextConsoleTest, PastTheEndOfRowTwentyFiveTheNextCharacterScrollsAndGoesToRowTwentyFour) {
  for (int r = 1; r <= 25; ++r) fillRow(r, static_cast<char>('A' + r - 1));
  EXPECT_EQ(console.cursorRow(), 24);  // past the end of row 25
  EXPECT_EQ(console.cursorColumn(), 1);
  // The scroll put off at the end of row 25 happens only now: X moves from row 24 to 23, "x" opens
  // the blank row 24, and row 25 keeps its text.
  console.writeText("x", PrintEnding::Stay);
  EXPECT_EQ(row(23), std::string(80, 'X'));
  EXPECT_EQ(row(24), "x" + std::string(79, ' '));
  EXPECT_EQ(row(25), std::string(80, 'Y'));
}

TEST_F(TextConsoleTest, TabFromPastTheEndStartsTheNextRow) {
  fillRow(3, 'a');
  // The waiting cursor counts as column 1 of row 4, so the next stop is column 9 there.
  console.writeUnfitted("\t");
  EXPECT_EQ(console.cursorRow(), 4);
  EXPECT_EQ(console.cursorColumn(), 9);
  EXPECT_EQ(row(3), std::string(80, 'a'));
  // From column 73 the tab stops past the end of the row, not on the next one.
  console.moveCursor(6, 73);
  console.writeUnfitted("\t");
  EXPECT_EQ(row(7), std::string(80, ' '));
  EXPECT_EQ(console.cursorRow(), 7);
  EXPECT_EQ(console.cursorColumn(), 1);
  console.writeUnfitted("b");
  EXPECT_EQ(cellsText(console.grid(), 7, 1, 1), "b");
}

TEST_F(TextConsoleTest, CursorAndCellArgumentsOutOfRangeRaiseErrorFive) {
  console.moveCursor(25, 1);
  EXPECT_TRUE(errors.codes().empty());
  console.moveCursor(26, 1);
  console.moveCursor(3, 81);
  // An absent coordinate means "keep the present one", yet the other is still checked, so row 0
  // raises the error. Refused moves leave the cursor where it was, on row 25.
  console.moveCursor(0, std::nullopt);
  EXPECT_EQ(errors.codes(), (std::vector<int>{5, 5, 5}));
  EXPECT_EQ(console.cursorRow(), 25);
  console.moveCursor(std::nullopt, 7);
  EXPECT_EQ(console.cursorRow(), 25);
  EXPECT_EQ(console.cursorColumn(), 7);
  errors.clear();
  // A cell outside the screen raises the error and still yields a value, 0.
  EXPECT_EQ(console.cellAttribute(0, 1), 0);
  EXPECT_EQ(console.cellAttribute(1, 81), 0);
  EXPECT_EQ(errors.codes(), (std::vector<int>{5, 5}));
}

TEST_F(TextConsoleTest, DelayEndsAcrossMidnight) {
  // The delay should end at 86400.15, after the time of day has started again from 0. A wait
  // comparing the time of day with that sum would not end. The slack of 0.011 is just over one
  // hundredth of a second.
  clock.now = 86399.95;
  console.delay(0.2f);
  EXPECT_GE(clock.now, 86400.15 - 0.011);
  EXPECT_LT(clock.now, 86400.3);
  clock.now = 100.0;
  console.delay(0.2f);
  EXPECT_NEAR(clock.now, 100.2, 0.011);
}

TEST_F(TextConsoleTest, ClockReportsSecondsSinceMidnightInHundredths) {
  clock.now = 86399.99;
  EXPECT_FLOAT_EQ(console.clockSeconds(), 86399.99f);
  // The fake clock runs on past 86400, and the console takes the full day off: 86400.01 reads as
  // 0.01.
  clock.now = 86400.01;
  EXPECT_NEAR(console.clockSeconds(), 0.01f, 1e-4);
}

TEST_F(TextConsoleTest, WrittenTextIsShownBeforeTheProgramWaits) {
  console.moveCursor(1, 1);
  console.writeText("visible", PrintEnding::Stay);
  // The key is queued beforehand so that waitKey has something to return with. The check reads the
  // terminal's picture, not the console's grid, which would hold the text even if it had not been
  // sent out.
  terminal.type("k");
  console.waitKey();
  EXPECT_EQ(cellsText(terminal.shown(), 1, 1, 7), "visible");
}

TEST_F(TextConsoleTest, BeepWaitsForTheTuneFirst) {
  std::vector<std::string> order;
  console.setTuneCheck([&] {
    order.push_back("tune ended");
    return true;
  });
  console.beep();
  EXPECT_EQ(order, (std::vector<std::string>{"tune ended"}));
  EXPECT_EQ(terminal.bells(), 1);
}

// A terminal that counts the console's waits and how long each may last.
struct CountingTerminal : ScriptedTerminal {
  using ScriptedTerminal::ScriptedTerminal;
  // Counts the call, then passes it on, so keys and fake time still behave as in the scripted
  // terminal.
  void collectKeys(std::deque<KeyCode>& keys, std::chrono::milliseconds timeout) override {
    ++looks;
    if (timeout == kNoDeadline) ++untilSomethingHappens;
    ScriptedTerminal::collectKeys(keys, timeout);
  }
  int looks = 0;
  int untilSomethingHappens = 0;
};

TEST(TextConsoleWaits, TheTuneWaitSleepsUntilWokenAndKeepsTypedKeys) {
  FakeClock clock;
  CountingTerminal terminal(&clock);
  TextConsole console(terminal, clock);
  // The tune ends when its thread wakes the program: here, after the key
  // typed half a second in and one more wake-up.
  int checks = 0;
  // The answers are no, no, yes. The first sleep ends with the key at 0.5 s and the second with
  // the one at 0.7 s; the third check lets the bell sound. Both keys must still be there
  // afterwards, in typing order.
  console.setTuneCheck([&] { return ++checks == 3; });
  terminal.typeAt(clock.now + 0.5, KeyCode::ordinary('k'));
  terminal.typeAt(clock.now + 0.7, KeyCode::ordinary('j'));
  console.beep();
  EXPECT_EQ(terminal.bells(), 1);
  EXPECT_EQ(terminal.untilSomethingHappens, 2) << "one sleep each time the tune was still playing";
  EXPECT_EQ(terminal.looks, 2) << "no look on a timer";
  EXPECT_EQ(console.readKeyNoWait(), KeyCode::ordinary('k'));
  EXPECT_EQ(console.readKeyNoWait(), KeyCode::ordinary('j'));
}

// Each wait sleeps once, to its deadline or the next key: none wakes on a
// timer, and the time each takes is the one asked for.
TEST(TextConsoleWaits, DelayAndPauseSleepOnceUntilTheirEnd) {
  struct Case {
    const char* what;
    std::function<void(TextConsole&)> wait;
    double keyAt;  // seconds after the start; < 0: no key
    double lasts;
    int looks;
  };
  // A delay sleeps on after a key: one look ends at 0.3 s and a second runs to 1.0 s. A pause ends
  // at the key instead, and takes two looks with or without one.
  const Case cases[] = {
      {"delay", [](TextConsole& c) { c.delay(1.0f); }, -1, 1.0, 1},
      {"delay past a key", [](TextConsole& c) { c.delay(1.0f); }, 0.3, 1.0, 2},
      {"pause", [](TextConsole& c) { c.pauseForReading(1.0f); }, -1, 1.0, 2},
      {"pause ended by a key", [](TextConsole& c) { c.pauseForReading(1.0f); }, 0.3, 0.3, 2},
      {"key wait", [](TextConsole& c) { c.readKey(); }, 7.0, 7.0, 2},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    // A new clock, terminal and console for each case start the count at zero and keep a key that
    // a delay left unread out of the next case.
    FakeClock clock;
    CountingTerminal terminal(&clock);
    TextConsole console(terminal, clock);
    const double start = clock.now;
    if (test.keyAt >= 0) terminal.typeAt(start + test.keyAt, KeyCode::ordinary('k'));
    test.wait(console);
    EXPECT_NEAR(clock.now - start, test.lasts, 0.011);
    EXPECT_EQ(terminal.looks, test.looks);
  }
}

}  // namespace
