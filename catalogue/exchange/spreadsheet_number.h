// A number in a spreadsheet cell as people write it: "€ 60,00", "60,00 €",
// "1.234,50", "1 234,50" (a no-break space too), "46%", "1,234.50".  The
// currency and the percent sign are dropped; a thousands separator is taken
// only where the value cannot mean anything else.
#pragma once

#include <string>
#include <string_view>

#include "console/expected.h"

struct SpreadsheetNumber {
  double value = 0;
  bool negative = false;  // written with a minus sign, also for a zero
};

// The number in `cell`: a point or a comma alone is the decimal mark, and
// both together are the decimal mark (the last) and the thousands one,
// except that a single mark followed by exactly three digits ("1.234",
// "12,345") could be either and is refused as ambiguous.  An empty cell is
// no number.  Fails with the reason, in Italian ("non è un numero", the
// ambiguity and how to write the number instead).
Expected<SpreadsheetNumber, std::string> readSpreadsheetNumber(std::string_view cell);
