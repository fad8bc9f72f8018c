#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/run_time_error.h"
#include "console/screen/text_console.h"
#include "tests/support/error_recorder.h"
#include "tests/support/scripted_terminal.h"
#include "ui/field_editor.h"

namespace {

constexpr char kEsc = '\x1b';

struct FieldEditorTest : ::testing::Test {
  // Writes a prompt in 7 on 0 from column 1 of `row`, then edits after it.
  void edit(const std::string& keys, int width, FieldKind kind, int decimals, int row = 5) {
    console.setColour(7, 0);
    console.moveCursor(row, 1);
    console.writeText(prompt, PrintEnding::Stay);
    terminal.type(keys);
    editor.edit(console, width, kind, decimals);
  }
  // Starts an edit whose keys run out: the grid is then the field while typing.
  void editUntilWaiting(const std::string& keys, int width, FieldKind kind = FieldKind::Text) {
    EXPECT_THROW(edit(keys, width, kind, 0), ScriptExhausted);
  }
  const ScreenGrid& grid() { return console.grid(); }

  std::string prompt = "Nome: ";  // 6 columns: the field opens at column 7
  FakeClock clock;
  ScriptedTerminal terminal{&clock};
  TextConsole console{terminal, clock};
  FieldEditor editor;
};

TEST_F(FieldEditorTest, AcceptedTextsAndValues) {
  struct Case {
    std::string keys;
    int width;
    FieldKind kind;
    int decimals;
    std::string text;
    double value;
  };
  const std::string esc(1, kEsc);
  const Case cases[] = {
      {"7\r", 2, FieldKind::Number, 0, " 7", 7},
      {"Urea\r", 20, FieldKind::Text, 0, "Urea" + std::string(16, ' '), 0},
      {"12abc\r", 20, FieldKind::Text, 0, "12abc" + std::string(15, ' '), 12},  // a Text field's reading
      {"1*\r", 10, FieldKind::Number, 2, "   1000.00", 1000},
      {"*\r", 3, FieldKind::Number, 0, "  0", 0},
      {"*\r", 20, FieldKind::Text, 0, "000" + std::string(17, ' '), 0},
      {"*\r", 2, FieldKind::Number, 0, " 0", 0},  // "*" itself: it reads as 0
      {"ab*\r", 5, FieldKind::Text, 0, "ab000", 0},
      {"abc*\r", 5, FieldKind::Text, 0, "abc* ", 0},  // fewer than three cells free: "*" itself
      {"1:2\"34\r", 10, FieldKind::Number, 0, "      1234", 1234},
      {"60,5\r", 10, FieldKind::Number, 2, "     60.50", 60.5},  // the comma of a number is its decimal point
      {"7,45\r", 4, FieldKind::Number, 0, "   8", 7.45},
      {"1,2:3\"4\r", 10, FieldKind::Text, 0, "1234      ", 1234},  // a text keeps refusing it

      {"1\t2\r", 3, FieldKind::Number, 0, " 12", 12},
      {"123\r", 2, FieldKind::Number, 0, "12", 12},  // the third digit does not fit
      {"12\b3\r", 2, FieldKind::Number, 0, "13", 13},
      {"\b\b5\r", 2, FieldKind::Number, 0, " 5", 5},
      {"12.345\r", 10, FieldKind::Number, 2, "     12.35", 12.345},
      {"-3\r", 2, FieldKind::Number, 0, "-3", -3},
      {"Ca\x82\x8a\r", 20, FieldKind::Text, 0, "Ca\x82\x8a" + std::string(16, ' '), 0},
      {"12345678\r\b\r", 10, FieldKind::Number, 2, "1234567.00", 1234567},  // the long form is refused, not cut
      {"\r", 20, FieldKind::Text, 0, "", 0},
  };
  for (const Case& c : cases) {
    editor.value = 99;
    edit(c.keys, c.width, c.kind, c.decimals);
    EXPECT_EQ(editor.text, c.text) << c.keys;
    EXPECT_EQ(editor.ending, c.text.empty() ? FieldEnding::Emptied : FieldEnding::Accepted) << c.keys;
    EXPECT_FALSE(editor.leftWithEsc()) << c.keys;
    EXPECT_DOUBLE_EQ(editor.value, c.value) << c.keys;
    EXPECT_EQ(terminal.keysLeft(), 0u) << c.keys;
  }
}

// An Enter that cannot be taken leaves the field open and rings the bell, so
// that the user knows why nothing happened; a refused typed key stays silent.
TEST_F(FieldEditorTest, AnEnterThatCannotBeTakenIsRefusedWithTheBell) {
  struct Case {
    const char* what;
    std::string keys;
    int width;
    FieldKind kind;
    int decimals;
    std::string text;
    int bells;
    std::vector<int> errors;
  };
  const Case cases[] = {
      {"a cost too long for its field", "12345678\r\b\r", 10, FieldKind::Number, 2, "1234567.00", 1, {}},
      {"two refused Enters, two bells", "12345678\r\r\b\r", 10, FieldKind::Number, 2, "1234567.00", 2, {}},
      // A table of cases, a case to a row.
      // clang-format off
      {"a number beyond the double range", "9e999\r\b\b\b\b\r", 10, FieldKind::Number, 0, "         9", 1,
       {RunTimeError::Overflow}},
      // clang-format on
      {"the same text is a name", "9e999\r", 10, FieldKind::Text, 0, "9e999     ", 0, {RunTimeError::Overflow}},
      {"a key beyond the width: no sound", "123\r", 2, FieldKind::Number, 0, "12", 0, {}},
      {"refused characters: no sound", "1,:\"\r", 3, FieldKind::Number, 0, "  1", 0, {}},
  };
  for (const Case& c : cases) {
    ErrorRecorder errors;
    const int bellsBefore = terminal.bells();
    edit(c.keys, c.width, c.kind, c.decimals);
    EXPECT_EQ(editor.text, c.text) << c.what;
    EXPECT_EQ(terminal.bells() - bellsBefore, c.bells) << c.what;
    EXPECT_EQ(errors.codes(), c.errors) << c.what;
    EXPECT_EQ(terminal.keysLeft(), 0u) << c.what;
  }
}

TEST_F(FieldEditorTest, ExtendedKeysNeverEnterAField) {
  terminal.type("1");
  for (uint8_t scan : {ScanCode::Left, ScanCode::Right, ScanCode::Up, ScanCode::Del, ScanCode::F1, ScanCode::Home})
    terminal.typeExtended(scan);
  edit("2\r", 10, FieldKind::Text, 0);
  EXPECT_EQ(editor.text, "12" + std::string(8, ' '));
}

TEST_F(FieldEditorTest, EscDropsWhatWasTypedAndKeepsTheValue) {
  edit("42\r", 3, FieldKind::Number, 0);
  ASSERT_EQ(editor.value, 42);
  edit(std::string("17") + kEsc, 3, FieldKind::Number, 0);
  EXPECT_EQ(editor.text, std::string(1, kEsc));
  EXPECT_TRUE(editor.leftWithEsc());
  EXPECT_EQ(editor.value, 42);
  EXPECT_EQ(cellsText(grid(), 5, 7, 5), "   = ");  // blanks, "=" in the last cell, a blank
  EXPECT_EQ(attributeAt(grid(), 5, 7), 0x0F);
  EXPECT_EQ(attributeAt(grid(), 5, 10), 0x0F);
}

TEST_F(FieldEditorTest, AnEmptyEnterShowsTheNothingEnteredMark) {
  edit("\r", 20, FieldKind::Text, 0);
  EXPECT_EQ(editor.text, "");
  EXPECT_EQ(editor.ending, FieldEnding::Emptied);
  EXPECT_EQ(editor.value, 0);
  EXPECT_EQ(cellsText(grid(), 5, 7, 22), std::string(20, ' ') + "= ");
  for (int column = 7; column <= 28; ++column) EXPECT_EQ(attributeAt(grid(), 5, column), 0x0F) << column;
  EXPECT_EQ(attributeAt(grid(), 5, 29), 0x07);
}

TEST_F(FieldEditorTest, TheAcceptedTextStandsBetweenTwoBlanksAndTheCursorGoesDown) {
  console.setColour(4, 6);
  console.moveCursor(8, 1);
  console.writeText("Costo: ", PrintEnding::Stay);  // 0x64 left of the field
  terminal.type("850\r");
  editor.edit(console, 10, FieldKind::Number, 2);
  EXPECT_EQ(cellsText(grid(), 8, 8, 12), "     850.00 ");
  EXPECT_EQ(attributeAt(grid(), 8, 8), 0x0F);
  EXPECT_EQ(attributeAt(grid(), 8, 19), 0x0F);
  EXPECT_EQ(console.cursorRow(), 9);
  EXPECT_EQ(console.cursorColumn(), 1);
  EXPECT_EQ(console.currentAttribute(), 0x64);
}

TEST_F(FieldEditorTest, TheOpenFieldShowsMarkersAndTheCursorMark) {
  editUntilWaiting("", 5);
  EXPECT_EQ(cellsText(grid(), 5, 7, 7), "\x10\x16    \x11");
  for (int column = 7; column <= 13; ++column) EXPECT_EQ(attributeAt(grid(), 5, column), 0x21) << column;
  EXPECT_EQ(console.cursorColumn(), 8);
}

TEST_F(FieldEditorTest, TypingMovesTheMarkAndAFullFieldCoversTheClosingMarker) {
  struct Case {
    std::string keys;
    std::string shown;  // the 7 cells from the opening marker
    int cursorColumn;
  };
  // Each shown text is split where a hex escape ends; a case to a row.
  // clang-format off
  const Case cases[] = {
      {"ab", "\x10" "ab\x16  \x11", 10},
      {"abcde", "\x10" "abcde\x16", 13},
      {"abcdef", "\x10" "abcde\x16", 13},  // refused: the field is full
      {"abcde\b", "\x10" "abcd\x16\x11", 12},
      {"ab\b\b", "\x10\x16", 8},  // the first cell; what follows the mark is open
      {"a,:\"", "\x10" "a\x16   \x11", 9},
  };
  // clang-format on
  for (const Case& c : cases) {
    editUntilWaiting(c.keys, 5);
    EXPECT_EQ(cellsText(grid(), 5, 7, static_cast<int>(c.shown.size())), c.shown) << c.keys;
    EXPECT_EQ(console.cursorColumn(), c.cursorColumn) << c.keys;
  }
}

// A field may end in column 80: the cursor mark on the closing marker there
// must not push anything onto the next row.
TEST_F(FieldEditorTest, AFieldEndingInTheLastColumnStaysOnItsRow) {
  prompt = std::string(73, '.');  // the field opens at column 74, its closing marker in column 80
  editUntilWaiting("abcde", 5);
  // The literal is split where its hex escape ends.
  // clang-format off
  EXPECT_EQ(cellsText(grid(), 5, 74, 7), "\x10" "abcde\x16");
  // clang-format on
  EXPECT_EQ(rowText(grid(), 6), std::string(80, ' '));
  EXPECT_EQ(console.cursorRow(), 5);
  EXPECT_EQ(console.cursorColumn(), 80);

  edit("abcde\b\bxy\r", 5, FieldKind::Text, 0);
  EXPECT_EQ(editor.text, "abcxy");
  EXPECT_EQ(cellsText(grid(), 5, 74, 7), " abcxy ");
  EXPECT_EQ(rowText(grid(), 6), std::string(80, ' '));
  EXPECT_EQ(console.cursorRow(), 6);
  EXPECT_EQ(console.cursorColumn(), 1);
}

TEST_F(FieldEditorTest, TheFieldIsFreshEveryTime) {
  edit("Urea\r", 20, FieldKind::Text, 0);
  edit("\r", 20, FieldKind::Text, 0);
  EXPECT_EQ(editor.text, "");
}

}  // namespace
