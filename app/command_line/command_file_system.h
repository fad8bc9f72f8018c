// The files the commands reach, by name, and their standard streams: the
// machine's own, or another put in their place for a whole run (a fuzz
// target keeps every file in memory).  Every command goes through these
// alone, so that what they read and write is all in one place.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <string_view>

#include "catalogue/catalogue_lock.h"
#include "catalogue/exchange/catalogue_replacement.h"
#include "console/expected.h"

struct CommandFileSystem {
  virtual ~CommandFileSystem() = default;
  // `path` opened as open(2) opens it; -1 with errno set when it cannot be.
  virtual int open(const std::string& path, int flags, mode_t mode) = 0;
  // The status of what `path` names, through links; false with errno set when nothing.
  virtual bool status(const std::string& path, struct stat& status) = 0;
  // The file `path` names, through any links; `path` itself when it does not exist.
  virtual std::string fileNamedBy(const std::string& path) = 0;
  // `bytes` in place of the plain file `path` at once, as replaceFileWhole
  // puts them; the failure says why not, the old file then untouched.
  virtual Expected<Replaced, std::string> replaceWhole(const std::string& path, const std::string& bytes,
                                                       const ReplacedFileOwner& like) = 0;
  // What replacements stopped half-way left beside `path` removed; the failure says why not.
  virtual Expected<Replaced, std::string> removeStaleReplacements(const std::string& path) = 0;
  // The catalogue's lock taken on `fd`, as lockCatalogue takes it (Failed leaves errno set).
  virtual LockOutcome lock(int& fd, const std::string& path, int openFlags) = 0;
  // Who holds the lock on `path`, for a message, as lockHolderOf says it.
  virtual std::string lockHolder(const std::string& path) = 0;
  // The descriptor of standard input; never closed by the commands.
  virtual int standardInput() = 0;
  // `bytes` written to standard output and flushed; false with errno set when they could not be.
  virtual bool writeOutput(std::string_view bytes) = 0;
  // `bytes` written to standard error, as they go: nothing is said of a failure.
  virtual void writeError(std::string_view bytes) = 0;
};

// The file system the commands use: the machine's own unless another was put in its place.
CommandFileSystem& commandFileSystem();

// Puts `files` in the place of the machine's own for every command from now
// on (nullptr: the machine's own again).  `files` must outlive that use.
void useCommandFileSystem(CommandFileSystem* files);
