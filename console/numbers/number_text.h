// Numbers as text: the free form that writeNumber shows.  Reading a number
// back is number_reading.h's.
#pragma once

#include <string>

#include "console/numbers/numeric_value.h"

// Free form: a sign position ("-" or a blank) and the shortest digits
// (7 significant for a single, 16 for a double); no trailing blank.
std::string numberToText(NumericValue value);
