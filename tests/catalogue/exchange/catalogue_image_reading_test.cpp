/*
 * Checks how a catalogue image is put together from reads that may fail, with a lambda over an
 * in-memory string standing in for the file. Each record gets its own letter, so a misplaced or
 * lost record shows up in a plain string comparison. A failed read among the first hundred records
 * costs that record alone, which is zeroed and noted in UnreadableRecords while the call still
 * succeeds. A failure past record 100 makes the whole call fail, with the reason in errno.
 */
#include "catalogue/exchange/catalogue_image_reading.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "console/run_time_error.h"

namespace {

// The file's bytes, record n made of the letter 'A' + n % 26.
std::string fileOf(size_t size) {
  std::string bytes(size, '\0');
  // The letters are never zero, so a record left zero cannot be mistaken for one that was read.
  // Byte 0 is 'B' for record 1, and record 26 wraps round to 'A'.
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('A' + (i / recordLength + 1) % 26);
  return bytes;
}

// Reads `file`, failing with `error` every read that starts at one of `failing`.
ReadAt readingWithFailures(const std::string& file, const std::vector<off_t>& failing, int error) {
  // The file and offsets are captured by copy, so the reader outlives the caller's arguments.
  // Failures match on the start of a read: one that merely spans a failing offset succeeds. The
  // copy is unchecked, so offset plus length must stay within the file.
  return [file, failing, error](off_t offset, char* into, size_t length) {
    for (off_t f : failing)
      if (f == offset) {
        std::memset(into, 'x', length);  // a failed read may leave anything behind
        return error;
      }
    std::memcpy(into, file.data() + offset, length);
    return 0;
  };
}

off_t offsetOf(int n) { return static_cast<off_t>(n - 1) * recordLength; }

TEST(CatalogueImageReadingTest, ARecordThatFailsIsNamedAndLeftZeroTheOthersAreKept) {
  struct Case {
    const char* what;
    size_t size;
    std::vector<int> failing;
    int error;
    // The console code expected for the errno value in error, or 0 when no read fails.
    int runTimeError;
  };
  const Case cases[] = {
      {"one record", size_t{5} * recordLength, {2}, EIO, RunTimeError::DeviceIoError},
      {"a short last record", size_t{3} * recordLength + 20, {4}, EIO, RunTimeError::DeviceIoError},
      {"the first and the hundredth", size_t{100} * recordLength, {1, 100}, EACCES, RunTimeError::PermissionDenied},
      {"none", size_t{7} * recordLength, {}, 0, 0},
  };
  for (const Case& c : cases) {
    const std::string file = fileOf(c.size);
    std::vector<off_t> offsets;
    for (int n : c.failing) offsets.push_back(offsetOf(n));
    CatalogueImage image;
    UnreadableRecords unreadable;
    ASSERT_TRUE(
        readCatalogueImage(static_cast<off_t>(c.size), readingWithFailures(file, offsets, c.error), image, unreadable))
        << c.what;
    ASSERT_EQ(image.bytes.size(), c.size) << c.what;
    // The expected image is the file with the failing records zeroed, stopping at the file's end.
    // With 3 records and 20 bytes, record 4 covers bytes 141 to 160 and no more.
    std::string expected = file;
    for (off_t offset : offsets)
      for (size_t i = static_cast<size_t>(offset); i < static_cast<size_t>(offset) + recordLength && i < c.size; ++i)
        expected[i] = '\0';
    EXPECT_EQ(image.bytes, expected) << c.what;
    EXPECT_EQ(unreadable.count, static_cast<int>(c.failing.size())) << c.what;
    // The flags are indexed by catalogue number, counting from 1, so index 100 must exist.
    for (int n : c.failing) EXPECT_TRUE(unreadable.numbers[n]) << c.what << " " << n;
    EXPECT_EQ(unreadable.firstError, c.runTimeError) << c.what;
  }
}

TEST(CatalogueImageReadingTest, BytesBeyondRecordHundredAreReadInOneGoAndTheirFailureFailsAll) {
  const size_t size = 100 * recordLength + 30;
  const std::string file = fileOf(size);
  CatalogueImage image;
  UnreadableRecords unreadable;
  ASSERT_TRUE(readCatalogueImage(static_cast<off_t>(size), readingWithFailures(file, {}, 0), image, unreadable));
  EXPECT_EQ(image.bytes, file);

  // The fake reader returns its error and does not set errno, so after this reset an EIO can only
  // have been put there by readCatalogueImage.
  errno = 0;
  EXPECT_FALSE(
      readCatalogueImage(static_cast<off_t>(size), readingWithFailures(file, {offsetOf(101)}, EIO), image, unreadable));
  EXPECT_EQ(errno, EIO);
  EXPECT_FALSE(unreadable.any()) << "no catalogue number is blamed for them";
}

}  // namespace
