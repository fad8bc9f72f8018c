// The framed single-line input field: the only way the user types a value.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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

// What an ordinary key (no extended key, Esc, Enter or Backspace) adds to
// `typed` in a field of `width`: "000" for "*" with three cells free, the
// character itself, or "" when the field refuses the key.
std::string keyAddition(const std::string& typed, uint8_t key, int width);

// What the field holds once the bytes of `keys` are typed in turn into an
// empty field of `width`; nullopt when the field refuses one of them, which
// typing would have dropped.
std::optional<std::string> typedText(std::string_view keys, int width);

// The reading that Enter accepts for the typed text of a Number field:
// nullopt when it refuses the Enter (the written form too long for the
// field, or beyond the double range).
std::optional<double> acceptedNumber(const std::string& typed, int width, int decimals);

// x with `decimals` decimals, right-aligned in the last `width` characters.
// The last kept decimal rounds up from 0.45 of a unit (the constant 0.55 is
// the single-precision 0.55).
std::string formatFixed(double x, int width, int decimals);

// formatFixed's text before it is cut to the width, without the blank that
// stands for the sign of a positive number: what has to fit in the field.
std::string fixedDigits(double x, int decimals);
