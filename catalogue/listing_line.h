// The listing's texts: the column heading, the rule and one line per
// present fertiliser.
#pragma once

#include <string>

#include "catalogue/fertiliser_record.h"

// The column heading in its two halves (written with Stay, then NewLine).
inline constexpr const char* kListingHeadingLeft = "n.p.  Nome Concime           NP   NM   NL   PM   PL";
inline constexpr const char* kListingHeadingRight = "   KC   KS   Costo x Ql.";
// 79 equals signs, under the heading and after the last line.
inline const std::string kListingRule(79, '=');

// Catalogue number n right-aligned in 3 columns, then the name as stored,
// the seven contents and the cost, each after three spaces; a numeric field
// whose value is zero shows as " -".
std::string listingLine(int n, const FertiliserRecord& record);

// A listing line as the printer gets it: every byte below 32 a space, so that
// a byte stored in a record (by another program, or by damage) never acts on
// the paper as a line end or a form feed.
std::string onPaper(std::string line);
