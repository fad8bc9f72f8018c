// Text cells that a spreadsheet would take for a formula.  A cell that
// starts with "=", "+", "-", "@", a tab or a carriage return is run by the
// spreadsheet that opens the file ("=1+1" shows 2, "=HYPERLINK(...)" is a
// live link); written with a leading apostrophe it is shown as the text it
// is, and reading takes the apostrophe away again.
#pragma once

#include <string>
#include <string_view>

// The text cell as it is written: with one more apostrophe in front when,
// past the apostrophes it starts with, it starts as a formula.  Never for
// numbers: "-3" is a number, and written as one.
std::string guardedTextCell(std::string_view text);

// The cell as it was before guardedTextCell: one leading apostrophe taken
// away where guardedTextCell would have put it; every other cell as it is.
std::string_view unguardedCell(std::string_view cell);
