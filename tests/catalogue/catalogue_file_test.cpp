/*
 * Exercises reading and writing numbered 47-byte records through a CatalogueFile opened on a path,
 * with records counted from 1. Outcomes are checked in up to three places: the result handed back
 * by the call, the list of errors raised along the way, and the raw bytes left on disk. Most
 * failures are provoked by real system conditions, such as special device files, a file size
 * limit, permission bits or a pipe, so they pass through the operating system's own error codes. A
 * separate table test pins how those codes become run-time error numbers.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "catalogue/catalogue_file.h"
#include "console/run_time_error.h"
#include "tests/catalogue/catalogue_fixture.h"

namespace {

using CatalogueFileTest = CatalogueFixture;

// The four parts and the line end fill the record exactly: 1 status byte, 20 of name, 14 of
// contents, 10 of cost and 2 of line end make 47. The offsets used further down follow from this:
// contents start at 21, cost at 35.
const std::string kUrea = recordBytes('P', "Urea                ", "46 0 0 0 0 0 0", "    850.00");
const std::string kNitrate = recordBytes('P', "Nitrato ammonico    ", "1313 0 0 0 0 0", "     12.50");

// Built from the iterator range, so zero bytes inside the record are kept and comparisons cover
// its full length.
std::string bytesOf(const FertiliserRecord& record) { return std::string(record.bytes.begin(), record.bytes.end()); }

TEST_F(CatalogueFileTest, OpeningCreatesAnEmptyFileAndEveryNumberReadsAbsent) {
  CatalogueFile file(catalogue);
  file.openCatalogue();
  ASSERT_TRUE(std::filesystem::exists(catalogue));
  EXPECT_EQ(std::filesystem::file_size(catalogue), 0u);
  for (int n = 1; n <= catalogueCapacity; ++n) EXPECT_EQ(bytesOf(file.readRecordOrAbsent(n)), std::string(47, '\0'));
  EXPECT_TRUE(raisedErrors().empty());
  EXPECT_EQ(std::filesystem::file_size(catalogue), 0u);  // reading never changes the file
}

TEST_F(CatalogueFileTest, WritingBeyondTheEndFillsSkippedRecordsWithZeroBytes) {
  CatalogueFile file(catalogue);
  file.openCatalogue();
  // Record 50 starts at byte 49 * 47 = 2303 and ends at 2350, the size expected below.
  EXPECT_EQ(errorNumberOf(file.writeRecord(50, recordFrom(kUrea))), 0);
  std::string bytes = fileBytes();
  ASSERT_EQ(bytes.size(), 2350u);
  EXPECT_EQ(bytes.substr(0, size_t{49} * 47), std::string(size_t{49} * 47, '\0'));
  EXPECT_EQ(bytes.substr(size_t{49} * 47), kUrea);
  // A record filled with zero bytes counts as absent, just like one past the end of the file.
  EXPECT_EQ(file.readRecordOrAbsent(49).recordStatus(), RecordStatus::absent);
  EXPECT_EQ(bytesOf(file.readRecordOrAbsent(50)), kUrea);
  EXPECT_TRUE(raisedErrors().empty());
}

TEST_F(CatalogueFileTest, WritingInPlaceChangesOnlyThatRecord) {
  // The middle one of three is rewritten, so a wrong offset in either direction would damage a
  // neighbour and show up.
  writeFileBytes(kUrea + kUrea + kUrea);
  CatalogueFile file(catalogue);
  file.openCatalogue();
  EXPECT_EQ(errorNumberOf(file.writeRecord(2, recordFrom(kNitrate))), 0);
  EXPECT_EQ(fileBytes(), kUrea + kNitrate + kUrea);
  EXPECT_EQ(bytesOf(file.readRecordOrAbsent(2)), kNitrate);
}

TEST_F(CatalogueFileTest, NothingIsCachedEveryReadGoesToTheFile) {
  writeFileBytes(kUrea);
  CatalogueFile file(catalogue);
  file.openCatalogue();
  EXPECT_EQ(bytesOf(file.readRecordOrAbsent(1)), kUrea);
  // The helper truncates and refills the file at the path instead of renaming a new one over it,
  // so the catalogue's open file is the one that changes.
  writeFileBytes(kNitrate);  // another writer changes the file under us
  EXPECT_EQ(bytesOf(file.readRecordOrAbsent(1)), kNitrate);
}

TEST_F(CatalogueFileTest, AShortLastRecordReadsWithZeroBytesForTheMissingPart) {
  // 47 + 30 = 77 bytes: the second record keeps its status, its name and 9 of the 14 content
  // bytes, and has no cost at all. That is why its cost reads as 0 while its status still makes it
  // present.
  writeFileBytes(kUrea + kNitrate.substr(0, 30));
  CatalogueFile file(catalogue);
  file.openCatalogue();
  EXPECT_EQ(bytesOf(file.readRecordOrAbsent(2)), kNitrate.substr(0, 30) + std::string(17, '\0'));
  FertiliserRecord shortRecord = file.readRecordOrAbsent(2);
  EXPECT_TRUE(shortRecord.isPresent());
  EXPECT_EQ(shortRecord.costValue(), 0.0f);
  EXPECT_EQ(file.readRecordOrAbsent(3).recordStatus(), RecordStatus::absent);
  EXPECT_TRUE(raisedErrors().empty());
}

TEST_F(CatalogueFileTest, AFileFromAnotherWriterIsReadByteForByte) {
  std::string lowerP = kUrea, blank = kUrea, garbage = kUrea;
  lowerP[0] = 'p';
  blank[0] = ' ';
  // Both replacements are exactly as wide as the field they overwrite, 14 and 10 bytes, so the
  // record stays 47 bytes long and only the field values are odd.
  garbage.replace(21, 14, "ab\x01\xff?!  --++..");
  garbage.replace(35, 10, "12,5\t\x7f    ");
  CatalogueFile file(catalogue);
  writeFileBytes(lowerP + blank + garbage);
  file.openCatalogue();
  EXPECT_FALSE(file.readRecordOrAbsent(1).isPresent());
  EXPECT_FALSE(file.readRecordOrAbsent(2).isPresent());
  FertiliserRecord odd = file.readRecordOrAbsent(3);
  EXPECT_EQ(bytesOf(odd), garbage);
  EXPECT_TRUE(odd.isPresent());
  EXPECT_EQ(odd.contentValue(NutrientForm::nQuick), 0);
  EXPECT_FLOAT_EQ(odd.costValue(), 12.0f);  // the reading stops at the comma
}

TEST_F(CatalogueFileTest, NumbersOutsideTheCatalogueRaiseBadRecordNumber) {
  CatalogueFile file(catalogue);
  file.openCatalogue();
  // A refused number still yields the absent record, but the error is raised as well, which
  // accounts for the first of the three 63s below.
  EXPECT_EQ(file.readRecordOrAbsent(0).recordStatus(), RecordStatus::absent);
  EXPECT_EQ(errorNumberOf(file.writeRecord(0, recordFrom(kUrea))), RunTimeError::BadRecordNumber);
  EXPECT_EQ(errorNumberOf(file.writeRecord(101, recordFrom(kUrea))), RunTimeError::BadRecordNumber);
  EXPECT_EQ(raisedErrors(), (std::vector<int>{63, 63, 63}));
  EXPECT_EQ(std::filesystem::file_size(catalogue), 0u);
}

TEST_F(CatalogueFileTest, ADiskFullWriteRaises61AndChangesNothing) {
  // Linux lets /dev/full be opened for writing and fails every write with ENOSPC, which gives a
  // full disk without filling one.
  CatalogueFile file("/dev/full");
  file.openCatalogue();
  ASSERT_TRUE(file.isWritable());
  EXPECT_EQ(errorNumberOf(file.writeRecord(1, recordFrom(kUrea))), RunTimeError::DiskFull);
  EXPECT_EQ(raisedErrors(), (std::vector<int>{61}));
  EXPECT_FALSE(file.lastWriteLeftRecordUncertain());  // refused before its first byte: nothing to undo
}

// Reading the never-mapped first page of /proc/self/mem fails with EIO: a
// read that fails, told apart from an absent record.
TEST_F(CatalogueFileTest, AFailedReadReturnsItsErrorAndTheAbsentRecord) {
  CatalogueFile file("/proc/self/mem");
  file.openCatalogue();
  ASSERT_TRUE(file.isOpen());
  EXPECT_EQ(errorNumberOf(file.readRecord(1)), RunTimeError::DeviceIoError);
  // This form hides the failure behind a zero-filled record, so the raised error is the only sign
  // that the device failed rather than the record being absent.
  EXPECT_EQ(bytesOf(file.readRecordOrAbsent(1)), std::string(47, '\0'));
  EXPECT_EQ(errorNumberOf(file.readRecord(0)), RunTimeError::BadRecordNumber);
  EXPECT_EQ(raisedErrors(), (std::vector<int>{57, 57, 63}));
}

// A file size limit makes the kernel write part of the record and refuse the
// rest: the half-written extension must be cut back to the old length.
TEST_F(CatalogueFileTest, AWriteThatFailsHalfWayLeavesTheFileAsItWas) {
  writeFileBytes(kUrea + kUrea);
  CatalogueFile file(catalogue);
  file.openCatalogue();
  // The default action of SIGXFSZ ends the process; once ignored, the write past the limit fails
  // with an error code that can be tested.
  auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit previous{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
  rlimit limited = previous;
  // 2 * 47 + 20 = 114 bytes leaves room for the two existing records and the first 20 bytes of a
  // third. Only the soft limit is lowered, so an ordinary user may raise it again.
  limited.rlim_cur = 2 * 47 + 20;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  int result = errorNumberOf(file.writeRecord(3, recordFrom(kNitrate)));
  // Record 10 would start at byte 9 * 47 = 423, already past the limit, so this covers a failure
  // where a gap would also have to be filled.
  int farResult = errorNumberOf(file.writeRecord(10, recordFrom(kNitrate)));
  // Limit and signal handler belong to the whole process, so both are restored before the checks
  // and before the last write, which needs the room.
  setrlimit(RLIMIT_FSIZE, &previous);
  std::signal(SIGXFSZ, previousHandler);
  EXPECT_EQ(result, RunTimeError::DiskFull);
  EXPECT_EQ(farResult, RunTimeError::DiskFull);
  EXPECT_FALSE(file.lastWriteLeftRecordUncertain());  // undone
  EXPECT_EQ(fileBytes(), kUrea + kUrea);
  EXPECT_EQ(raisedErrors(), (std::vector<int>{61, 61}));
  // The file is still usable afterwards.
  EXPECT_EQ(errorNumberOf(file.writeRecord(3, recordFrom(kNitrate))), 0);
  EXPECT_EQ(fileBytes(), kUrea + kUrea + kNitrate);
}

TEST_F(CatalogueFileTest, AMissingDirectoryRaisesPathNotFoundAndReadsGiveAbsentRecords) {
  CatalogueFile file((directory / "missing" / "ZOLMIRA.REL").string());
  file.openCatalogue();
  EXPECT_FALSE(file.isOpen());
  EXPECT_EQ(file.readRecordOrAbsent(1).recordStatus(), RecordStatus::absent);
  EXPECT_EQ(errorNumberOf(file.writeRecord(1, recordFrom(kUrea))), RunTimeError::PathNotFound);
  // Three calls but two errors: opening and reading raise one between them, and the write raises
  // the other.
  EXPECT_EQ(raisedErrors(), (std::vector<int>{76, 76}));
}

TEST_F(CatalogueFileTest, ADirectoryInPlaceOfTheFileIsRefused) {
  std::filesystem::create_directory(catalogue);
  CatalogueFile file(catalogue);
  file.openCatalogue();
  EXPECT_FALSE(file.isOpen());
  EXPECT_EQ(file.readRecordOrAbsent(1).recordStatus(), RecordStatus::absent);
  EXPECT_EQ(errorNumberOf(file.writeRecord(1, recordFrom(kUrea))), RunTimeError::PathFileAccessError);
  EXPECT_EQ(raisedErrors(), (std::vector<int>{75, 75}));
}

TEST_F(CatalogueFileTest, APipeInPlaceOfTheFileIsRefusedWithoutWaitingForAWriter) {
  ASSERT_EQ(mkfifo(catalogue.c_str(), 0644), 0);
  // Without write permission an ordinary user can only open the pipe for reading, and a plain
  // read-only open blocks until a writer appears. Losing that protection would hang the test
  // instead of failing it.
  ASSERT_EQ(chmod(catalogue.c_str(), 0444), 0);  // as root this still opens for writing; the refusal is the type
  CatalogueFile file(catalogue);
  file.openCatalogue();
  EXPECT_FALSE(file.isOpen());
  EXPECT_EQ(file.readRecordOrAbsent(1).recordStatus(), RecordStatus::absent);
  EXPECT_EQ(raisedErrors(), (std::vector<int>{75}));
}

TEST_F(CatalogueFileTest, AFileRemovedWhileOpenIsNotWrittenToAsIfSaved) {
  CatalogueFile file(catalogue);
  file.openCatalogue();
  // An unlinked file still accepts writes through an open descriptor, and the data vanishes when
  // it is closed. The write must therefore notice that the path is gone.
  std::filesystem::remove(catalogue);
  EXPECT_EQ(errorNumberOf(file.writeRecord(1, recordFrom(kUrea))), RunTimeError::PathNotFound);
  EXPECT_EQ(raisedErrors(), (std::vector<int>{76}));
}

// Root ignores permission bits, so the test opens the file as an ordinary
// user for that one moment when it runs as root.
TEST_F(CatalogueFileTest, AReadOnlyFileIsOpenedForReadingAndWritesRaise70) {
  writeFileBytes(kUrea);
  ASSERT_EQ(chmod(catalogue.c_str(), 0444), 0);
  // The other user needs search permission on the directory to reach the file inside it.
  ASSERT_EQ(chmod(directory.c_str(), 0755), 0);
  CatalogueFile file(catalogue);
  if (geteuid() == 0) {
    constexpr uid_t kNobody = 65534;
    // Only the effective user changes, so root can be taken back afterwards. Permissions are
    // checked at open, hence the file remains read-only for this object even once root is back.
    ASSERT_EQ(seteuid(kNobody), 0);
    file.openCatalogue();
    ASSERT_EQ(seteuid(0), 0);
  } else {
    file.openCatalogue();
  }
  ASSERT_TRUE(file.isOpen());
  EXPECT_FALSE(file.isWritable());
  EXPECT_TRUE(raisedErrors().empty());  // reading is all the listing needs
  EXPECT_EQ(bytesOf(file.readRecordOrAbsent(1)), kUrea);
  EXPECT_EQ(errorNumberOf(file.writeRecord(1, recordFrom(kNitrate))), RunTimeError::PermissionDenied);
  // Record 5 lies past the end, so this also shows that a refused write adds no zero filling: the
  // file must stay at one record.
  EXPECT_EQ(errorNumberOf(file.writeRecord(5, recordFrom(kNitrate))), RunTimeError::PermissionDenied);
  EXPECT_EQ(fileBytes(), kUrea);
  EXPECT_EQ(raisedErrors(), (std::vector<int>{70, 70}));
}

TEST_F(CatalogueFileTest, ClosingAndOpeningAgainKeepsWhatWasWritten) {
  {
    CatalogueFile file(catalogue);
    file.openCatalogue();
    file.writeRecord(2, recordFrom(kNitrate));
    file.closeCatalogue();
    EXPECT_EQ(file.readRecordOrAbsent(2).recordStatus(), RecordStatus::absent);  // closed: nothing to read
  }
  // A second object has no memory of the first, so what it reads must have reached the disk.
  CatalogueFile again(catalogue);
  again.openCatalogue();
  EXPECT_EQ(bytesOf(again.readRecordOrAbsent(2)), kNitrate);
  EXPECT_EQ(fileBytes(), std::string(47, '\0') + kNitrate);
}

// Several system codes share one number. EBADF belongs with the permission errors because writing
// to a descriptor opened only for reading fails with it.
TEST(FileErrorTest, ErrnoValuesMapToTheirRunTimeErrors) {
  struct Case {
    int errnoValue;
    int code;
  };
  for (Case c :
       {Case{ENOSPC, 61}, Case{EDQUOT, 61}, Case{EACCES, 70}, Case{EPERM, 70}, Case{EROFS, 70}, Case{EBADF, 70},
        Case{EIO, 57}, Case{ENOENT, 76}, Case{ENOTDIR, 76}, Case{EMFILE, 67}, Case{ELOOP, 75}})
    EXPECT_EQ(fileErrorFor(c.errnoValue), c.code) << c.errnoValue;
}

}  // namespace
