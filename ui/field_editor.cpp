#include "ui/field_editor.h"

#include "console/numbers/field_rules.h"
#include "console/numbers/format_fixed.h"
#include "console/numbers/number_reading.h"
#include "console/screen/key_code.h"
#include "console/screen/text_console.h"

namespace {

constexpr char kOpeningMarker = 16;  // ►
constexpr char kClosingMarker = 17;  // ◄
constexpr char kCursorMark = 22;     // ▬

// The field as it stands while the user types: where it is, what was typed.
struct OpenField {
  int row;
  int column;  // the cell of the opening marker
  int width;
  std::string typed;

  int cursorColumn() const { return column + 1 + static_cast<int>(typed.size()); }
};

// The mark goes on the cursor cell and the cursor stays on it.  Stepping back
// by position rather than with a cursor-left byte keeps a field that ends in
// column 80 on its row: written as one item with the mark, that byte would not
// fit there and would start a new row first.
void drawCursorMark(TextConsole& console, const OpenField& field) {
  console.writeText(std::string(1, kCursorMark), PrintEnding::Stay);
  console.moveCursor(field.row, field.cursorColumn());
}

// What the cell under the cursor mark showed before the mark covered it.
void unmarkCell(TextConsole& console, const OpenField& field, int markColumn) {
  console.moveCursor(field.row, markColumn);
  console.writeText(markColumn == field.column + 1 + field.width ? std::string(1, kClosingMarker) : " ",
                    PrintEnding::Stay);
}

void showFinal(TextConsole& console, const OpenField& field, const std::string& shown) {
  console.setColour(Colour::BrightWhite, Colour::Black);
  console.moveCursor(field.row, field.column);
  console.writeText(" " + shown + " ", PrintEnding::Stay);
  console.writeText("", PrintEnding::NewLine);
}

}  // namespace

void FieldEditor::edit(TextConsole& console, int width, FieldKind kind, int decimals) {
  OpenField field{console.cursorRow(), console.cursorColumn(), width, {}};
  const int keptAttribute = console.cellAttribute(field.row, field.column - 1);

  console.setColour(Colour::Blue, Colour::Green);
  console.writeText(kOpeningMarker + std::string(static_cast<size_t>(width), ' ') + kClosingMarker, PrintEnding::Stay);
  console.moveCursor(field.row, field.column + 1);

  double reading = 0;
  for (;;) {
    drawCursorMark(console, field);
    KeyCode key = console.readKey();
    const uint8_t first = key.first();
    if (!key.isExtended() && first == KeyChar::Esc) {
      ending = FieldEnding::Escaped;
      break;
    }
    if (!key.isExtended() && first == KeyChar::Enter) {
      if (field.typed.empty()) {
        ending = FieldEnding::Emptied;
        break;
      }
      const std::optional<double> number =
          kind == FieldKind::Number ? acceptedNumber(field.typed, width, decimals) : textToNumber(field.typed);
      if (number) {
        reading = *number;
        ending = FieldEnding::Accepted;
        break;
      }
      if (!number && kind == FieldKind::Text) {
        reading = value;  // a name too large to read as a number keeps the old reading
        ending = FieldEnding::Accepted;
        break;
      }
      // Nothing cut ever leaves the field: the Enter is refused, with the
      // bell, so that the user knows why the field stays open.
      console.beep();
      continue;
    }
    if (key.isExtended()) continue;
    if (first == KeyChar::Backspace && !field.typed.empty()) {
      const int markColumn = field.cursorColumn();
      field.typed.pop_back();
      unmarkCell(console, field, markColumn);
      console.moveCursor(field.row, field.cursorColumn());
      continue;
    }
    // A comma typed into a number is the decimal separator an Italian hand
    // types: it goes in as the point, so that "60,5" is 60.50 and no comma
    // ever reaches a field's text.  Text fields keep refusing it.
    const uint8_t typed = kind == FieldKind::Number && first == ',' ? '.' : first;
    const std::string addition = keyAddition(field.typed, typed, width);
    if (addition.empty()) continue;
    field.typed += addition;
    console.writeText(addition, PrintEnding::Stay);
  }

  if (ending == FieldEnding::Accepted) {
    value = reading;
    if (kind == FieldKind::Text) {
      text = field.typed;
      text.resize(static_cast<size_t>(width), ' ');
    } else {
      text = formatFixed(value, width, decimals);
    }
    showFinal(console, field, text);
  } else {
    if (ending == FieldEnding::Emptied) {
      text.clear();
      value = 0;
    } else {
      text = std::string(1, static_cast<char>(KeyChar::Esc));
    }
    showFinal(console, field, std::string(static_cast<size_t>(width - 1), ' ') + "=");
  }
  console.setAttribute(keptAttribute);
}
