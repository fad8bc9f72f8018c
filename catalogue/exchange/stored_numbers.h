// The number fields of a record as a foreign or damaged file may hold them.
// The insert screen stores only blanks or a number it wrote itself; any
// other text the screens read as the number it starts with, but the command
// line gives no answer and no export built on such a guess.
#pragma once

#include <string>

#include "catalogue/fertiliser_record.h"

// The first number field of `record` whose text is neither blank nor a
// plain number (sign, digits, one point), as "costo non numerico: \"12,5\""
// or "N pronto non numerico: \"x\""; "" when every one is either.
std::string nonNumberField(const FertiliserRecord& record);
