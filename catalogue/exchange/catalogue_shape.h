// Whether a file is a catalogue at all, before anything is put in its place:
// a path may name another file (a link to notes, a spreadsheet saved under
// the catalogue's name), which a replacement would destroy.
#pragma once

#include <string>

#include "catalogue/exchange/catalogue_image.h"
#include "catalogue/unreadable_records.h"

// "" when `image` has the shape only a catalogue has: a length that is a
// multiple of 47 and no more than 100 records, every record that was
// written (not all zero bytes) starting with "P" or "V" and ending in 10,
// 13.  The records in `unreadable` are not looked at: their bytes are not
// known.  Otherwise why not, naming the first record or the length at fault.
std::string whyNotACatalogue(const CatalogueImage& image, const UnreadableRecords& unreadable);
