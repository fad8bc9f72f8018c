// The catalogue numbers whose records could not be read.  A record that
// fails to read is not an absent record: whoever reads the whole catalogue
// notes it here, so that nothing is listed, computed or written as if the
// record were simply not there.
#pragma once

#include <array>
#include <string>

#include "catalogue/fertiliser_record.h"

struct UnreadableRecords {
  std::array<bool, catalogueCapacity + 1> numbers{};  // numbers[n]: record n could not be read
  int count = 0;
  int firstError = 0;  // the run-time error number of the first failed read

  // Notes record n (1-100) as unreadable because of `error`.
  void add(int n, int error);
  bool any() const { return count > 0; }
};

// The numbers as "17", "3, 17-20" or "1-100", in ascending order; when that
// is longer than `width`, as many runs as fit and " e altri N".
std::string unreadableNumbersText(const UnreadableRecords& unreadable, size_t width = std::string::npos);

// "record 17 illeggibile" or "record 3, 17-20 illeggibili", numbers as above;
// `capital` starts it with "Record".
std::string unreadableRecordsText(const UnreadableRecords& unreadable, bool capital, size_t width = std::string::npos);
