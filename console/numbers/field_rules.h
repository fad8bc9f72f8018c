// What the input field accepts as typed and how it reads what was typed:
// the field's rules apart from its drawing, so that a value given in a
// spreadsheet or on the command line is taken exactly as the field would
// take it from the keyboard.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Whether the field refuses `key` as a typed character, whatever room it
// has left: a control character, ",", ":" or a double quote.
bool fieldRefusesCharacter(uint8_t key);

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

// The whole units a field's text stands for, rounded half to even: a
// target's units, a stored content's.  A text that does not read as a
// number counts as 0 (a failed reading changes nothing), and so does a value
// beyond 16 bits, once its Overflow is raised.
int16_t wholeUnits(std::string_view text);
