// The framed single-line input field: the only way the user types a value.
#pragma once

#include <string>

class TextConsole;

enum class FieldKind { Text = 0, Number = 1 };

// How the last edit ended: Enter after typing, Enter on an empty field, Esc.
enum class FieldEnding { Accepted, Emptied, Escaped };

// A screen's own editor; its results live on between that screen's edits
// and are overwritten by the next one.
struct FieldEditor {
  // Accepted: the typed text rewritten (padded to width, or formatFixed of
  // value for a Number).  Emptied: "".  Escaped: the Esc character alone.
  std::string text;
  // The numeric reading of the last accepted or emptied input (0 when
  // emptied); an escaped edit leaves it as it was.
  double value = 0;
  FieldEnding ending = FieldEnding::Emptied;

  // True when the last edit was left with Esc (text is then the Esc character).
  bool leftWithEsc() const { return ending == FieldEnding::Escaped; }

  // Opens a field of `width` characters at the cursor (column 2 or further,
  // the field and its two markers fitting on the row), runs it until Enter or
  // Esc, leaves the result on the screen, puts the cursor on column 1 of the
  // next row and the colour back to that of the cell left of the field.  An
  // Enter it cannot take (a Number too long for the field, or beyond the
  // double range) is refused with the bell; refused typed keys are silent.
  void edit(TextConsole& console, int width, FieldKind kind, int decimals);
};
