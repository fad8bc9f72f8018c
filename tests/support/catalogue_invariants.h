// What must hold of a catalogue file only this program has written, for the
// tests and fuzz targets that drive its screens: a length that is a multiple
// of 47 and at most 100 records, and every record either never written (47
// zero bytes) or status "P" or "V" with the line end 10, 13.
#pragma once

#include <string>
#include <string_view>

#include "catalogue/fertiliser_record.h"

// Record n (1-100) as it lies in the file's bytes; zero bytes past the end.
FertiliserRecord recordAt(std::string_view file, int n);

// "" when the file keeps the invariants, else what is wrong with it.
std::string catalogueFault(std::string_view file);

// "" when every record of `after` is that of `before` or a record written
// whole (status "P" or "V", line end 10, 13), and the file only grew; else
// what is wrong.
std::string changeFault(std::string_view before, std::string_view after);
