/*
 * Checks the bytes of a catalogue file held in memory, cutting them into records by position. One
 * check judges a file by itself, the other compares two states of it; both return the first fault
 * found, or an empty string.
 */
#include "tests/support/catalogue_invariants.h"

#include <algorithm>

namespace {

bool neverWritten(const FertiliserRecord& record) {
  return std::all_of(record.bytes.begin(), record.bytes.end(), [](char c) { return c == 0; });
}

bool writtenWhole(const FertiliserRecord& record) {
  return (record.bytes[0] == 'P' || record.bytes[0] == 'V') && record.bytes[RecordField::lineEndOffset] == 10 &&
         record.bytes[RecordField::lineEndOffset + 1] == 13;
}

// Rounds up so that a partial record at the end counts too: 48 bytes make 2 records.
int recordCount(std::string_view file) { return static_cast<int>((file.size() + recordLength - 1) / recordLength); }

}  // namespace

FertiliserRecord recordAt(std::string_view file, int n) {
  FertiliserRecord record;
  const size_t start = static_cast<size_t>(n - 1) * recordLength;
  for (size_t i = 0; i < record.bytes.size() && start + i < file.size(); ++i) record.bytes[i] = file[start + i];
  return record;
}

std::string catalogueFault(std::string_view file) {
  if (file.size() % recordLength != 0) return "a length of " + std::to_string(file.size()) + ", not a multiple of 47";
  if (file.size() > size_t{catalogueCapacity} * recordLength) return "more than 100 records";
  for (int n = 1; n <= recordCount(file); ++n) {
    const FertiliserRecord record = recordAt(file, n);
    if (!neverWritten(record) && !writtenWhole(record)) return "record " + std::to_string(n) + " is not whole";
  }
  return {};
}

std::string changeFault(std::string_view before, std::string_view after) {
  if (after.size() < before.size()) return "the file shrank";
  for (int n = 1; n <= recordCount(after); ++n) {
    const FertiliserRecord now = recordAt(after, n);
    // Past the end of `before` the old record reads as zeros, so a record added as 47 zero bytes
    // counts as unchanged, while any other new one must be whole.
    if (now.bytes != recordAt(before, n).bytes && !writtenWhole(now))
      return "record " + std::to_string(n) + " changed and is not whole";
  }
  return {};
}
