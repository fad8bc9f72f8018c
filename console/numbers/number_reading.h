// Reading a number at the start of a text, as every field and stored
// number of the program is read.
#pragma once

#include <optional>
#include <string_view>

// The double nearest to the number at the start of `text` (0 when there is
// none).  A value beyond the double range raises Overflow (error 6) and gives
// nullopt, so the caller's value stays as it was.
std::optional<double> textToNumber(std::string_view text);
