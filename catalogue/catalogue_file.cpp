// The catalogue file.  These rules keep every record whole, whatever fails
// and wherever the program is stopped; each is kept where it is named.
//
//  1. A record is written in place.  Record n is the 47 bytes at offset
//     (n - 1) x 47 and a write touches those bytes only: no other record is
//     moved, rewritten or cached, so a failed or interrupted write can harm
//     no record but its own.  (writeRecord, recordOffset)
//
//  2. Before a record is written, what the write may change is kept: the
//     file's length and the bytes now at the record's place (fewer, or none,
//     past the end).  A write that cannot read them is not started.
//     (writeRecord)
//
//  3. A record is synced before the screen says it is saved.  writeRecord
//     returns 0 only after fdatasync has succeeded, and the screen writes
//     "Modificato" only on that 0; a record shown as saved is on the disk.
//     (writeRecord)
//
//  4. A write that fails is undone.  When the write or its sync fails, the
//     kept bytes are written back over the record's place and synced, and
//     the error is raised and returned: a record is then its old bytes,
//     never a mix of old and new.  A write refused before its first byte
//     changed nothing and is not undone.  When the undo fails as well,
//     nothing is claimed: the record is marked uncertain, and the screen
//     says that it may have been changed.  (writeRecord,
//     restoreAfterFailedWrite)
//
//  5. The file length is cut back.  A write past the end lengthens the file
//     (the records skipped over read as zero bytes, that is absent); when it
//     fails, the file is truncated to the kept length, so that it stays a
//     multiple of 47 and no half record is left at its end.
//     (restoreAfterFailedWrite)
//
//  6. Only what could hold records is written.  A catalogue that could not
//     be opened for writing, and one removed from its directory while open
//     (which would take the record with it on closing), refuse every write
//     with its error; nothing is pretended saved.  (openCatalogue,
//     writeRecord)
//
//  7. One writer at a time.  The file is locked from opening to closing
//     (catalogue_lock.h); while another Zolmira process holds the lock it is
//     opened for reading only, so that nothing the other one wrote is
//     written over.  (openCatalogue)
//
//  8. A file size limit refuses a write, never ends the program.  Past the
//     limit the kernel sends SIGXFSZ, whose default would kill the program
//     on the spot with its terminal left raw; ignored, the write fails with
//     EFBIG instead and is undone and reported like a full disk.
//     (openCatalogue)
//
//  9. The file read is the file named.  An import renames a whole new
//     catalogue over the path; a program that had it open read-only would
//     go on showing the old rows.  Each screen starts by looking: a file
//     replaced is closed and the new one opened, its lock taken when free.
//     (followReplacement)
//
// Rules 1, 2, 4, 6 and 8 are checked in every build type where they are kept
// (ZOLMIRA_ASSERT, console/rule_check.h); 3, 5, 7 and 9 are the order of
// the calls themselves.
#include "catalogue/catalogue_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "catalogue/catalogue_lock.h"
#include "console/rule_check.h"
#include "console/run_time_error.h"

namespace {

bool isCatalogueNumber(int n) { return n >= 1 && n <= catalogueCapacity; }

off_t recordOffset(int n) {
  ZOLMIRA_ASSERT(isCatalogueNumber(n), "catalogue file rule 1: a record is written in place");
  return static_cast<off_t>(n - 1) * recordLength;
}

// Whether SIGXFSZ is ignored, so that a write past the file size limit
// fails with EFBIG instead of ending the program (a query that fails tells
// nothing either way).
bool fileSizeLimitRefusesWrites() {
  struct sigaction current {};
  return ::sigaction(SIGXFSZ, nullptr, &current) != 0 || current.sa_handler == SIG_IGN;
}

// pread until `length` bytes or the end of the file; -1 on a failure.
ssize_t readFully(int fd, char* buffer, size_t length, off_t offset) {
  size_t done = 0;
  while (done < length) {
    ssize_t got = ::pread(fd, buffer + done, length - done, offset + static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return -1;
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  return static_cast<ssize_t>(done);
}

// pwrite until all of `length` is written; false (errno set) on a failure,
// which may come after part of the bytes went out: `done` says how many.
bool writeFully(int fd, const char* buffer, size_t length, off_t offset, size_t& done) {
  done = 0;
  while (done < length) {
    ssize_t put = ::pwrite(fd, buffer + done, length - done, offset + static_cast<off_t>(done));
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return false;
    if (put == 0) {
      errno = EIO;
      return false;
    }
    done += static_cast<size_t>(put);
  }
  return true;
}

// fdatasync, again when a signal breaks into it: an interrupted sync says
// nothing about the disk, and the record is not to be undone for it.
bool syncData(int fd) {
  int result = 0;
  do result = ::fdatasync(fd);
  while (result != 0 && errno == EINTR);
  return result == 0;
}

}  // namespace

int fileErrorFor(int errnoValue) {
  switch (errnoValue) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return RunTimeError::DiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
    case EBADF:  // a descriptor opened for reading only
    case ETXTBSY: return RunTimeError::PermissionDenied;
    case EIO: return RunTimeError::DeviceIoError;
    case ENOENT:
    case ENOTDIR: return RunTimeError::PathNotFound;
    case EMFILE:
    case ENFILE: return RunTimeError::TooManyFiles;
    case ENOMEM: return RunTimeError::OutOfMemory;
    default: return RunTimeError::PathFileAccessError;
  }
}

int CatalogueFile::fail(int code) {
  raiseRunTimeError(code);
  return code;
}

void CatalogueFile::openCatalogue() {
  if (fd_ >= 0) return;
  std::signal(SIGXFSZ, SIG_IGN);
  openError_ = 0;
  isFolder_ = false;
  int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
  writable_ = fd >= 0;
  if (fd < 0) {
    // A write-protected catalogue can still be listed and optimised on.
    const int whyNotWritable = errno;
    fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
      openError_ = fileErrorFor(whyNotWritable);
      fail(openError_);
      return;
    }
    openError_ = RunTimeError::PermissionDenied;
  }
  // A directory or a pipe cannot hold records: refused rather than read
  // from (the opens above do not wait for a pipe's writer either).
  struct stat status {};
  const bool known = ::fstat(fd, &status) == 0;
  if (!known || S_ISDIR(status.st_mode) || S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode)) {
    // A file whose status cannot be read is failing as a device: said as such.
    isFolder_ = known && S_ISDIR(status.st_mode);
    const int code = known ? RunTimeError::PathFileAccessError : fileErrorFor(errno);
    ::close(fd);
    writable_ = false;
    openError_ = code;
    fail(openError_);
    return;
  }
  fd_ = fd;
  // Another Zolmira process is writing this catalogue: read it, never write over it.
  if (writable_ && lockCatalogue(fd_, path_, O_RDWR | O_CLOEXEC | O_NONBLOCK) == LockOutcome::HeldElsewhere) {
    writable_ = false;
    openError_ = RunTimeError::PermissionDenied;
  }
}

int CatalogueFile::readRecord(int n, FertiliserRecord& record) {
  record = FertiliserRecord{};
  if (!isCatalogueNumber(n)) return fail(RunTimeError::BadRecordNumber);
  if (fd_ < 0) return 0;  // the open already reported why
  ssize_t got = readFully(fd_, record.bytes.data(), record.bytes.size(), recordOffset(n));
  if (got < 0) {
    const int code = fileErrorFor(errno);
    record = FertiliserRecord{};
    return fail(code);
  }
  return 0;  // the bytes past a short end stay zero
}

FertiliserRecord CatalogueFile::readRecord(int n) {
  FertiliserRecord record;
  readRecord(n, record);
  return record;
}

int CatalogueFile::writeRecord(int n, const FertiliserRecord& record) {
  recordUncertain_ = false;
  if (!isCatalogueNumber(n)) return fail(RunTimeError::BadRecordNumber);
  if (fd_ < 0) return fail(openError_ != 0 ? openError_ : RunTimeError::BadFileNumber);
  if (!writable_) return fail(RunTimeError::PermissionDenied);

  struct stat status {};
  if (::fstat(fd_, &status) != 0) return fail(fileErrorFor(errno));
  // A catalogue removed while open would take the record with it when closed.
  if (status.st_nlink == 0) return fail(RunTimeError::PathNotFound);

  // What the write may overwrite, kept to put back if it fails half-way.
  const off_t oldSize = status.st_size;
  const off_t offset = recordOffset(n);
  std::string oldBytes(static_cast<size_t>(recordLength), '\0');
  ssize_t kept = readFully(fd_, oldBytes.data(), oldBytes.size(), offset);
  if (kept < 0) return fail(fileErrorFor(errno));
  oldBytes.resize(static_cast<size_t>(kept));
  ZOLMIRA_ASSERT(kept <= recordLength && oldBytes.size() == static_cast<size_t>(kept),
                 "catalogue file rule 2: what the write may change is kept");
  ZOLMIRA_ASSERT(writable_ && status.st_nlink > 0, "catalogue file rule 6: only what could hold records is written");
  ZOLMIRA_ASSERT(fileSizeLimitRefusesWrites(), "catalogue file rule 8: a file size limit refuses a write");

  size_t written = 0;
  if (!writeFully(fd_, record.bytes.data(), record.bytes.size(), offset, written) || !syncData(fd_)) {
    const int code = fileErrorFor(errno);
    // A write refused before its first byte changed nothing: nothing to undo.
    if (written > 0) recordUncertain_ = !restoreAfterFailedWrite(oldSize, offset, oldBytes);
    return fail(code);
  }
  return 0;
}

// Puts the file back as it was before a failed write: the old length and
// the old bytes of the record's place.  Best effort: this runs after a
// failure that is being reported already; false when it could not.
bool CatalogueFile::restoreAfterFailedWrite(off_t oldSize, off_t offset, const std::string& oldBytes) {
  ZOLMIRA_ASSERT(offset % recordLength == 0 && oldBytes.size() <= static_cast<size_t>(recordLength),
                 "catalogue file rule 4: a write that fails is undone over its own record only");
  size_t written = 0;
  bool restored = oldBytes.empty() || writeFully(fd_, oldBytes.data(), oldBytes.size(), offset, written);
  struct stat status {};
  if (::fstat(fd_, &status) != 0 || (status.st_size > oldSize && ::ftruncate(fd_, oldSize) != 0)) restored = false;
  return syncData(fd_) && restored;
}

void CatalogueFile::followReplacement() {
  if (fd_ < 0) return;
  struct stat open {
  }, named{};
  if (::fstat(fd_, &open) != 0 || ::stat(path_.c_str(), &named) != 0) return;
  if (open.st_dev == named.st_dev && open.st_ino == named.st_ino) return;
  closeCatalogue();
  openCatalogue();
}

void CatalogueFile::closeCatalogue() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  writable_ = false;
}
