/*
 * Checks how record numbers that could not be read become Italian text: neighbours join into runs,
 * and what does not fit the given width is replaced by a count. The helpers build lists of numbers
 * and note them all with one error. The tests then compare the text, the count and the error kept.
 */
#include "catalogue/unreadable_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/run_time_error.h"

namespace {

// Notes the numbers in the order given, so the {17, 3} case shows that the text is sorted whatever
// the order of noting.
UnreadableRecords recordsOf(const std::vector<int>& numbers) {
  UnreadableRecords unreadable;
  for (int n : numbers) unreadable.add(n, RunTimeError::DeviceIoError);
  return unreadable;
}

std::vector<int> range(int first, int last) {
  std::vector<int> numbers;
  for (int n = first; n <= last; ++n) numbers.push_back(n);
  return numbers;
}

// No two of these numbers are neighbours, so none join: odd(1, 99) gives 50 runs of one number.
std::vector<int> odd(int first, int last) {
  std::vector<int> numbers;
  for (int n = first; n <= last; n += 2) numbers.push_back(n);
  return numbers;
}

TEST(UnreadableRecordsTest, NumbersAreListedAsRunsCutToTheRoomGiven) {
  struct Case {
    std::vector<int> numbers;
    size_t width;
    std::string text;
  };
  // The closing count is of numbers, not of runs: {1, 2, 3, 50, 100} leaves out 2. At width 20,
  // "1, 3, 5 e altri 47" takes 18 characters, while naming 7 as well would take 21.
  const Case cases[] = {
      {{17}, std::string::npos, "17"},
      {{17, 3}, std::string::npos, "3, 17"},
      {{3, 4}, std::string::npos, "3, 4"},  // two neighbours are no range
      {{3, 4, 5, 9}, std::string::npos, "3-5, 9"},
      {range(1, 100), 5, "1-100"},
      {odd(1, 99), std::string::npos,
       "1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31, 33, 35, 37, 39, 41, "
       "43, 45, 47, 49, 51, 53, 55, 57, 59, 61, 63, 65, 67, 69, 71, 73, 75, 77, 79, 81, "
       "83, 85, 87, 89, 91, 93, 95, 97, 99"},
      {odd(1, 99), 20, "1, 3, 5 e altri 47"},
      {odd(91, 99), 14, "91 e altri 4"},
      {{1, 2, 3, 50, 100}, 13, "1-3 e altri 2"},
      {{7, 50}, 1, "7 e altri 1"},  // the first run is always named
  };
  for (const Case& c : cases) {
    const std::string text = unreadableNumbersText(recordsOf(c.numbers), c.width);
    EXPECT_EQ(text, c.text);
    // Narrower cases are left out because the text may be wider than asked: "7 e altri 1" has 11
    // characters for a width of 1.
    if (c.width != std::string::npos && c.width >= 13) {
      EXPECT_LE(text.size(), c.width) << c.text;
    }
  }
}

TEST(UnreadableRecordsTest, TheTextAgreesWithTheCountAndKeepsTheFirstError) {
  UnreadableRecords unreadable;
  EXPECT_FALSE(unreadable.any());
  unreadable.add(17, RunTimeError::DeviceIoError);
  EXPECT_EQ(unreadableRecordsText(unreadable, true), "Record 17 illeggibile");
  unreadable.add(17, RunTimeError::PermissionDenied);  // noted once
  unreadable.add(20, RunTimeError::PermissionDenied);
  unreadable.add(0, RunTimeError::PermissionDenied);  // no catalogue number
  unreadable.add(101, RunTimeError::PermissionDenied);
  EXPECT_TRUE(unreadable.any());
  EXPECT_EQ(unreadable.count, 2);
  EXPECT_EQ(unreadable.firstError, RunTimeError::DeviceIoError);
  EXPECT_EQ(unreadableRecordsText(unreadable, false), "record 17, 20 illeggibili");
  // The width covers the whole sentence, not just the numbers: this text has exactly 34
  // characters.
  EXPECT_EQ(unreadableRecordsText(recordsOf(odd(1, 99)), true, 34), "Record 1, 3 e altri 48 illeggibili");
}

}  // namespace
