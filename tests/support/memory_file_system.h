// The command line's files all in memory, each a memory file (memfd) of the
// process: one folder, the working one, with nothing in it but what a run
// was given and what it made, and standard streams that are strings.  No
// name reaches the machine's own files, whatever it says.  The command
// line's fuzz target and its tests run the commands over it.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "app/command_line/command_file_system.h"

class MemoryFileSystem : public CommandFileSystem {
 public:
  MemoryFileSystem();
  ~MemoryFileSystem() override;
  MemoryFileSystem(const MemoryFileSystem&) = delete;
  MemoryFileSystem& operator=(const MemoryFileSystem&) = delete;

  // Forgets every file and both streams, then holds `files` (name, bytes).
  void reset(std::initializer_list<std::pair<std::string, std::string_view>> files);
  // Forgets every file and both streams, keeping no memory for them.
  void release();
  // The bytes of the file `name` names now; false when there is none.
  bool read(const std::string& name, std::string& bytes) const;
  // Every file by name, with its bytes.
  std::map<std::string, std::string> contents() const;
  const std::string& output() const { return output_; }
  const std::string& error() const { return error_; }

  int open(const std::string& path, int flags, mode_t mode) override;
  bool status(const std::string& path, struct stat& status) override;
  std::string fileNamedBy(const std::string& path) override;
  Expected<Replaced, std::string> replaceWhole(const std::string& path, const std::string& bytes,
                                               const ReplacedFileOwner& like) override;
  Expected<Replaced, std::string> removeStaleReplacements(const std::string&) override { return Replaced{}; }
  LockOutcome lock(int& fd, const std::string& path, int openFlags) override;
  std::string lockHolder(const std::string&) override { return "un altro processo"; }
  int standardInput() override { return emptyInput_; }
  bool writeOutput(std::string_view bytes) override;
  void writeError(std::string_view bytes) override { error_.append(bytes); }

 private:
  // The memory file `path` names; -1 with errno set when none.
  int fileAt(const std::string& path) const;

  std::map<std::string, int> files_;  // by name in the working folder: a memory file each
  int emptyInput_;
  std::string output_, error_;
};
