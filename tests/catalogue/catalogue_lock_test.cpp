// The catalogue's lock: taken once, refused to a second holder with the
// holder named, and moved onto the new file when an import renamed one over
// the path meanwhile.
#include "catalogue/catalogue_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "catalogue/catalogue_file.h"
#include "tests/support/error_recorder.h"
#include "tests/support/temporary_folder.h"

namespace {

// The same flags go to open and to lockCatalogue, which may leave the descriptor on another file.
// O_CLOEXEC stops the descriptor, and the lock with it, from passing to a program started by exec.
constexpr int kFlags = O_RDWR | O_CREAT | O_CLOEXEC;

// Identifies the file behind the descriptor, which stays the same when the path is renamed over;
// the overload below follows the path instead.
ino_t inodeOf(int fd) {
  struct stat status {};
  ::fstat(fd, &status);
  return status.st_ino;
}

ino_t inodeOf(const std::string& path) {
  struct stat status {};
  ::stat(path.c_str(), &status);
  return status.st_ino;
}

struct CatalogueLockTest : ::testing::Test {
  // Must stay declared before path, whose initialiser uses it.
  TemporaryFolder folder{"zolmira-lock"};
  std::string path = folder.path() + "/ZOLMIRA.REL";
};

TEST_F(CatalogueLockTest, ASecondHolderIsRefusedAndTheFirstIsNamed) {
  int first = ::open(path.c_str(), kFlags, 0666);
  int second = ::open(path.c_str(), kFlags, 0666);
  ASSERT_EQ(lockCatalogue(first, path, kFlags), LockOutcome::Locked);
  EXPECT_EQ(lockCatalogue(second, path, kFlags), LockOutcome::HeldElsewhere);
  // Each open file holds its own lock, so this very process is the holder.
  const std::string holder = lockHolderOf(path);
  EXPECT_NE(holder.find("(pid " + std::to_string(::getpid()) + ")"), std::string::npos) << holder;
  EXPECT_EQ(catalogueHolderAfter(path, 0.1), holder);
  ::close(first);
  // Closing the descriptor released the lock, so no holder is named, and the descriptor refused
  // earlier can now take it without being reopened.
  EXPECT_EQ(catalogueHolderAfter(path, 0.0), "");
  EXPECT_EQ(lockCatalogue(second, path, kFlags), LockOutcome::Locked);
  ::close(second);
}

TEST_F(CatalogueLockTest, AFileRenamedOverThePathIsTheOneLocked) {
  int fd = ::open(path.c_str(), kFlags, 0666);
  // The open descriptor keeps the old inode in use, so the new file cannot be given the same
  // number and the comparison below means something.
  const ino_t old = inodeOf(fd);
  std::ofstream(path + ".new") << "new";
  ASSERT_EQ(std::rename((path + ".new").c_str(), path.c_str()), 0);
  // Without the move, the lock would sit on a file that the path no longer leads to, and another
  // process opening the path could lock the new one.
  ASSERT_EQ(lockCatalogue(fd, path, kFlags), LockOutcome::Locked);
  EXPECT_NE(inodeOf(fd), old);
  EXPECT_EQ(inodeOf(fd), inodeOf(path));
  ::close(fd);
}

TEST_F(CatalogueLockTest, TheInteractiveCatalogueIsReadOnlyWhileAnotherHoldsIt) {
  int holder = ::open(path.c_str(), kFlags, 0666);
  ASSERT_EQ(lockCatalogue(holder, path, kFlags), LockOutcome::Locked);
  {
    ErrorRecorder errors;
    CatalogueFile catalogue(path);
    catalogue.openCatalogue();
    EXPECT_TRUE(catalogue.isOpen());
    EXPECT_FALSE(catalogue.isWritable());
    FertiliserRecord record;
    // A well-formed vacant record, so the refusal comes from the lock and not from the content.
    record.clearAsVacant();
    record.setLineEnd();
    Expected<Written, FileError> written = catalogue.writeRecord(1, record);
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().number, RunTimeError::PermissionDenied);
    // A single code: opening without write access raised nothing, only the write did.
    EXPECT_EQ(errors.codes(), std::vector<int>{RunTimeError::PermissionDenied});
  }
  ::close(holder);
  // The lock is free again, and a newly opened object gets write access.
  CatalogueFile catalogue(path);
  catalogue.openCatalogue();
  EXPECT_TRUE(catalogue.isWritable());
  EXPECT_NE(catalogueHolderAfter(path, 0.0), "");  // the open catalogue holds it now
}

}  // namespace
