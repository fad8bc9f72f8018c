// ZOLMIRA.REL: up to 100 fixed 47-byte records; a fertiliser's catalogue
// number is its record number.  Nothing of the file is kept in memory: every
// read goes to the file, so what is on disk is what the screens show.
#pragma once

#include <sys/types.h>

#include <string>

#include "catalogue/fertiliser_record.h"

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
  // Record n (1-100) into `record`; bytes beyond the end of the file read as
  // zero bytes.  A number outside 1-100 raises error 63, a failed read its
  // error; both leave the absent record.  Returns 0 or the error number.  A
  // catalogue that could not be opened reads as empty, without an error.
  int readRecord(int n, FertiliserRecord& record);
  // The same, for readers that take a failed read as an absent record.
  FertiliserRecord readRecord(int n);
  // Writes record n (1-100) in place, durably; on failure raises the error
  // and puts the file back as it was.  Returns 0 or the error number.
  int writeRecord(int n, const FertiliserRecord& record);
  // After a failed write: true when the file could not be put back either,
  // so that the record's place may hold its old bytes, the new ones or a mix.
  bool lastWriteLeftRecordUncertain() const { return recordUncertain_; }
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
  const std::string& path() const { return path_; }

 private:
  int fail(int code);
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
