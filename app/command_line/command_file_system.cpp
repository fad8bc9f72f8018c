/*
 * Routes the commands' file and stream access through one process-wide pointer, which starts at
 * the machine's own implementation. That one forwards to POSIX calls, C streams and the
 * catalogue's lock and replacement functions. The pointer is followed afresh at each
 * commandFileSystem call, so a swap shows at the next call, while references already taken stay
 * with the old object.
 */
#include "app/command_line/command_file_system.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

namespace {

// The machine's files, as every command meets them outside the tests.
struct MachineFileSystem : CommandFileSystem {
  int open(const std::string& path, int flags, mode_t mode) override { return ::open(path.c_str(), flags, mode); }
  bool status(const std::string& path, struct stat& status) override { return ::stat(path.c_str(), &status) == 0; }
  std::string fileNamedBy(const std::string& path) override {
    std::error_code unresolved;
    // The error_code overload reports failure without throwing; any failure, not just a missing
    // file, gives back the path as it came.
    const std::filesystem::path file = std::filesystem::canonical(path, unresolved);
    return unresolved ? path : file.string();
  }
  Expected<Replaced, std::string> replaceWhole(const std::string& path, const std::string& bytes,
                                               const ReplacedFileOwner& like) override {
    return replaceFileWhole(path, bytes, like);
  }
  Expected<Replaced, std::string> removeStaleReplacements(const std::string& path) override {
    // The leading :: reaches the free function; without it this method would call itself without
    // end.
    return ::removeStaleReplacements(path);
  }
  LockOutcome lock(int& fd, const std::string& path, int openFlags) override {
    return lockCatalogue(fd, path, openFlags);
  }
  std::string lockHolder(const std::string& path) override { return lockHolderOf(path); }
  int standardInput() override { return STDIN_FILENO; }
  bool writeOutput(std::string_view bytes) override {
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
    // The flush comes first in the condition so that it runs even after a short fwrite; buffered
    // bytes may fail only here.
    return std::fflush(stdout) == 0 && written;
  }
  void writeError(std::string_view bytes) override { std::fwrite(bytes.data(), 1, bytes.size(), stderr); }
};

MachineFileSystem machine;
CommandFileSystem* inUse = &machine;

}  // namespace

CommandFileSystem& commandFileSystem() { return *inUse; }

void useCommandFileSystem(CommandFileSystem* files) { inUse = files == nullptr ? &machine : files; }
