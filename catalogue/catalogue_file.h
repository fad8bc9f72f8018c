// ZOLMIRA.REL: up to 100 fixed 47-byte records; a fertiliser's catalogue
// number is its record number.  Nothing of the file is kept in memory: every
// read goes to the file, so what is on disk is what the screens show.
//
// Failures: a read or a write returns an Expected carrying a FileError, and
// raises the same run-time error as well, since the screens' messages
// ("Disco pieno", "Permesso negato" ...) come from that policy; opening
// raises its error only, and leaves a catalogue that reads as empty.
#pragma once

#include <sys/types.h>

#include <string>

#include "catalogue/fertiliser_record.h"
#include "console/expected.h"

// Why a record could not be read or written: its run-time error number
// (console/run_time_error.h), the one the screens show the message of.
struct FileError {
  int number = 0;
};
// What a write gives back when it succeeded: nothing but the success.
struct Written {};

class CatalogueFile {
 public:
  explicit CatalogueFile(std::string path = "ZOLMIRA.REL") : path_(std::move(path)) {}
  ~CatalogueFile() { closeCatalogue(); }
  CatalogueFile(const CatalogueFile&) = delete;
  CatalogueFile& operator=(const CatalogueFile&) = delete;

  // Opens for reading and writing, creating the file empty when missing, and
  // takes its lock (catalogue_lock.h); a file that cannot be written, or
  // whose lock another process holds, is opened for reading.  Failures raise their
  // run-time error; a catalogue that could not be opened reads as empty.
  void openCatalogue();
  // Record n (1-100); bytes beyond the end of the file read as zero bytes.
  // Returns the record, or the FileError of a number outside 1-100 (63) or
  // of a failed read, and raises that run-time error too, for the screens'
  // messages.  A catalogue that could not be opened reads as empty, without
  // an error.
  Expected<FertiliserRecord, FileError> readRecord(int n);
  // The same, for readers that take a failed read as an absent record: the
  // run-time error is raised, the absent record returned.
  FertiliserRecord readRecordOrAbsent(int n);
  // Writes record n (1-100) in place, durably.  Returns Written, or the
  // FileError of the failure after raising its run-time error and putting
  // the file back as it was.
  Expected<Written, FileError> writeRecord(int n, const FertiliserRecord& record);
  // After a failed write: true when the file could not be put back either,
  // so that the record's place may hold its old bytes, the new ones or a mix.
  bool lastWriteLeftRecordUncertain() const { return recordUncertain_; }
  // Closes the file and gives up its lock; cannot fail.
  void closeCatalogue();
  // When the path no longer names the file that is open (an import renamed
  // a new catalogue over it while this one was read-only), closes it and
  // opens the new one as openCatalogue does, lock included when it is free.
  // Nothing happens while the path names the open file or names none.
  void followReplacement();

  bool isOpen() const { return fd_ >= 0; }
  bool isWritable() const { return fd_ >= 0 && writable_; }
  // The catalogue's name is a folder's: the open failed for that.
  bool isFolder() const { return isFolder_; }
  // Where the catalogue is: the files kept beside it are found from it.
  const std::string& path() const { return path_; }

 private:
  bool restoreAfterFailedWrite(off_t oldSize, off_t offset, const std::string& oldBytes);

  std::string path_;
  int fd_ = -1;
  bool writable_ = false;
  int openError_ = 0;             // why the file is not open or not writable; raised again by a write
  bool recordUncertain_ = false;  // the last write failed and so did its undo
  bool isFolder_ = false;
};

// The run-time error number for a failed system call's errno.
int fileErrorFor(int errnoValue);
