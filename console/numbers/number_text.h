// Numbers as text: the free form that writeNumber shows, and the reading of
// a number at the start of a text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/numbers/numeric_value.h"

// Free form: a sign position ("-" or a blank) and the shortest digits
// (7 significant for a single, 16 for a double); no trailing blank.
std::string numberToText(NumericValue value);

// The double nearest to the number at the start of `text` (0 when there is
// none).  A value beyond the double range raises Overflow (error 6) and gives
// nullopt, so the caller's value stays as it was.
std::optional<double> textToNumber(std::string_view text);
