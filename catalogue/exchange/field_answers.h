// A spreadsheet cell checked as the catalogue screen's field would check the
// same answer typed at the keyboard, and turned into the text that field
// would hand back: the text the record then stores.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/expected.h"

// The text the field would give back (empty for an empty cell: a field
// never answered), or why it would not take the answer, in Italian.
using FieldAnswer = Expected<std::string, std::string>;

// The number written in the cell: digits with an optional sign and one
// decimal separator ("." always, "," too when `decimalComma`), blanks around
// allowed, read as the program reads any number; nullopt for anything else.
std::optional<double> readDecimal(std::string_view cell, bool decimalComma);

// The catalogue number, a whole number 1-100, or why the cell is none.
Expected<int, std::string> numberAnswer(std::string_view cell);
// The name from UTF-8: at most 20 characters, each with a code-page-437
// code and none the field refuses; the text is code page 437, not padded.
FieldAnswer nameAnswer(std::string_view cell);
// The numbers below are read as people write them (spreadsheet_number.h).
// A content: a whole number -9 to 99, stored right-aligned in 2 characters
// as the field stores what it takes ("-0" too, as "-0.3" typed leaves it).
FieldAnswer contentAnswer(std::string_view cell);
// The cost per quintal, with at most 7 digits before the point once written
// with 2 decimals (6 when negative), stored right-aligned in 10 characters.
FieldAnswer costAnswer(std::string_view cell);
