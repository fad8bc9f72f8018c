// The field editor over random keys, on a screen full of any characters in
// any colours.
//
// Input: the field's row, column, width, kind and decimals, 25 colour bytes
// and a character seed for the screen, then the keys (a byte each, through
// the mix of session_keys.h); an Esc after them ends the field if nothing
// did before.  Properties:
//  - nothing outside the field's cells (its two markers included) changes,
//    in character or colour;
//  - the field ends showing its result in bright white on black: the text
//    between two blanks, or blanks and "=" when emptied or escaped;
//  - the results are well formed: an escaped field is the Esc character, an
//    emptied one "" with the value 0, an accepted text field the width in
//    characters of 32 and up without "," ":" or a double quote, an accepted
//    number formatFixed of its value, which fits the width;
//  - the cursor is on column 1 of the next row, the colour that of the cell
//    left of the field.
#include <cmath>
#include <cstdint>
#include <string>

#include "console/numbers/format_fixed.h"
#include "console/run_time_error.h"
#include "console/screen/text_console.h"
#include "fuzz/support/fuzz_support.h"
#include "tests/support/scripted_terminal.h"
#include "tests/support/session_keys.h"
#include "ui/field_editor.h"

namespace {

void ignoreError(int) {}

struct Field {
  int row, column, width;
  FieldKind kind;
  int decimals;
};

Field fieldFrom(const uint8_t* bytes) {
  Field field;
  field.width = 1 + bytes[2] % 24;
  field.row = 1 + bytes[0] % 23;  // row 24 and 25 would scroll on the final line end
  field.column = 2 + bytes[1] % (78 - field.width);
  field.kind = bytes[3] % 2 == 0 ? FieldKind::Text : FieldKind::Number;
  field.decimals = field.kind == FieldKind::Number ? bytes[3] / 2 % 3 : 0;
  return field;
}

// Every row in a colour of its own, every cell a character of the seed's.
void fillScreen(TextConsole& console, const uint8_t* colours, uint8_t seed) {
  for (int row = 1; row <= kScreenRows; ++row) {
    console.setColour(colours[row - 1] % 16, colours[row - 1] / 16 % 8);
    std::string text;
    for (int column = 1; column <= kScreenColumns; ++column)
      text.push_back(static_cast<char>((seed + row * 31 + column * 7) % 256));
    console.moveCursor(row, 1);
    console.writeGlyphs(text, PrintEnding::Stay);
  }
}

bool insideField(const Field& field, int row, int column) {
  return row == field.row && column >= field.column && column <= field.column + field.width + 1;
}

void checkScreen(const ScreenGrid& before, const ScreenGrid& after, const Field& field, const std::string& shown) {
  for (int row = 1; row <= kScreenRows; ++row)
    for (int column = 1; column <= kScreenColumns; ++column)
      if (!insideField(field, row, column))
        requireOnScreen(after[row - 1][column - 1] == before[row - 1][column - 1], "nothing outside the field changes",
                        after);
  const std::string expected = " " + shown + " ";
  for (int i = 0; i < field.width + 2; ++i) {
    const ScreenCell& cell = after[field.row - 1][field.column - 1 + i];
    requireOnScreen(cell.character == static_cast<uint8_t>(expected[i]) && cell.attribute == 0x0F,
                    "the field shows its result in bright white on black", after);
  }
}

bool isTypedText(const std::string& text) {
  for (char c : text)
    if (static_cast<uint8_t>(c) < 32 || c == ',' || c == ':' || c == '"') return false;
  return true;
}

// What the field shows at its end, from its results.
std::string checkResults(const FieldEditor& editor, const Field& field) {
  if (editor.text == "\x1b") return std::string(static_cast<size_t>(field.width - 1), ' ') + "=";
  if (editor.text.empty()) {
    require(editor.value == 0, "an emptied field reads 0");
    return std::string(static_cast<size_t>(field.width - 1), ' ') + "=";
  }
  require(editor.text.size() == static_cast<size_t>(field.width), "an accepted field fills its width");
  if (field.kind == FieldKind::Text) {
    require(isTypedText(editor.text), "a text holds only characters that may be typed");
  } else {
    require(std::isfinite(editor.value), "a number is finite");
    require(editor.text == formatFixed(editor.value, field.width, field.decimals), "a number is written fixed");
    require(fixedDigits(editor.value, field.decimals).size() <= static_cast<size_t>(field.width),
            "a number fits its field");
  }
  return editor.text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr size_t kSetUp = 4 + kScreenRows + 1;
  if (size < kSetUp) return 0;
  setRunTimeErrorHandler(ignoreError);
  const Field field = fieldFrom(data);
  FakeClock clock;
  ScriptedTerminal terminal(&clock);
  TextConsole console(terminal, clock);
  fillScreen(console, data + 4, data[4 + kScreenRows]);
  const ScreenGrid before = console.grid();
  const int leftAttribute = console.cellAttribute(field.row, field.column - 1);

  for (size_t i = kSetUp; i < size; ++i) terminal.type(sessionKey(data[i]));
  terminal.type(KeyCode::ordinary(KeyChar::Esc));
  FieldEditor editor;
  console.moveCursor(field.row, field.column);
  editor.edit(console, field.width, field.kind, field.decimals);

  checkScreen(before, console.grid(), field, checkResults(editor, field));
  require(console.cursorRow() == field.row + 1 && console.cursorColumn() == 1, "the cursor goes to the next row");
  require(console.currentAttribute() == leftAttribute, "the colour is that of the cell left of the field");
  return 0;
}
