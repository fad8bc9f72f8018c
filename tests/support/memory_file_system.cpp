#include "tests/support/memory_file_system.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "catalogue/exchange/catalogue_replacement.h"

namespace {

// The memory files themselves failing is no finding of the code under test:
// the run cannot go on.
void require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "memory file system: %s failed\n", what);
  std::abort();
}

// A name in the one folder there is: "./a" and "b/../a" are "a"; "" for the
// folder itself, "/" for a name in any other folder, which never exists.
std::string nameIn(const std::string& path) {
  const std::filesystem::path normal = std::filesystem::path(path).lexically_normal();
  if (normal.empty() || normal == ".") return "";
  if (normal.has_parent_path() || !normal.has_filename() || normal == "..") return "/";
  return normal.string();
}

// The longest name a folder takes, as the machine's file systems have it.
constexpr size_t kLongestName = 255;

// A memory file's own name is only a label, which the system holds to
// fewer characters than a folder's names: every one is "file".
int newMemoryFile(std::string_view bytes) {
  const int fd = ::memfd_create("file", MFD_CLOEXEC);
  require(fd >= 0, "making a memory file");
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
    require(wrote > 0, "writing a memory file");
    done += static_cast<size_t>(wrote);
  }
  return fd;
}

// A description of its own for `fd`, as opening its name again gives: an
// offset and an access mode of its own.
int reopened(int fd, int flags) {
  return ::open(("/proc/self/fd/" + std::to_string(fd)).c_str(), flags & ~(O_CREAT | O_EXCL));
}

}  // namespace

MemoryFileSystem::MemoryFileSystem() : emptyInput_(newMemoryFile("")) {}

MemoryFileSystem::~MemoryFileSystem() {
  release();
  ::close(emptyInput_);
}

void MemoryFileSystem::reset(std::initializer_list<std::pair<std::string, std::string_view>> files) {
  for (const auto& [name, fd] : files_) ::close(fd);
  files_.clear();
  for (const auto& [name, bytes] : files) files_[name] = newMemoryFile(bytes);
  output_.clear();
  error_.clear();
}

void MemoryFileSystem::release() {
  reset({});
  std::string().swap(output_);
  std::string().swap(error_);
}

bool MemoryFileSystem::read(const std::string& name, std::string& bytes) const {
  bytes.clear();
  const int fd = fileAt(name);
  if (fd < 0) return false;
  struct stat status {};
  require(::fstat(fd, &status) == 0, "taking a memory file's size");
  bytes.resize(static_cast<size_t>(status.st_size));
  require(::pread(fd, bytes.data(), bytes.size(), 0) == status.st_size, "reading a memory file");
  return true;
}

std::map<std::string, std::string> MemoryFileSystem::contents() const {
  std::map<std::string, std::string> all;
  for (const auto& [name, fd] : files_) read(name, all[name]);
  return all;
}

int MemoryFileSystem::fileAt(const std::string& path) const {
  const std::string name = nameIn(path);
  if (name.size() > kLongestName) {
    errno = ENAMETOOLONG;
    return -1;
  }
  const auto file = files_.find(name);
  if (file != files_.end()) return file->second;
  errno = name.empty() ? EISDIR : ENOENT;
  return -1;
}

int MemoryFileSystem::open(const std::string& path, int flags, mode_t mode) {
  const int fd = fileAt(path);
  if (fd >= 0) {
    if ((flags & O_CREAT) && (flags & O_EXCL)) {
      errno = EEXIST;
      return -1;
    }
    return reopened(fd, flags);
  }
  const std::string name = nameIn(path);
  if (!(flags & O_CREAT) || name.empty() || name == "/" || name.size() > kLongestName)
    return -1;  // errno as fileAt left it
  const int made = newMemoryFile("");
  ::fchmod(made, mode & 0777);
  files_[name] = made;
  return reopened(made, flags);
}

bool MemoryFileSystem::status(const std::string& path, struct stat& status) {
  if (nameIn(path).empty()) {
    status = {};
    status.st_mode = S_IFDIR | 0755;
    return true;
  }
  const int fd = fileAt(path);
  return fd >= 0 && ::fstat(fd, &status) == 0;
}

std::string MemoryFileSystem::fileNamedBy(const std::string& path) { return fileAt(path) >= 0 ? nameIn(path) : path; }

Expected<Replaced, std::string> MemoryFileSystem::replaceWhole(const std::string& path, const std::string& bytes,
                                                               const ReplacedFileOwner& like) {
  const std::string name = nameIn(path);
  if (name.empty() || name == "/") return Failure{std::string("non esiste")};
  if (std::filesystem::path(temporaryNameTemplate(name)).filename().string().size() > kLongestName)
    return Failure{temporaryFileFailure(ENAMETOOLONG)};
  // A new file renamed over the old: what is open on the old one goes on reading it.
  const int made = newMemoryFile(bytes);
  ::fchmod(made, like.mode & 07777);
  const auto old = files_.find(name);
  if (old != files_.end()) ::close(old->second);
  files_[name] = made;
  return Replaced{};
}

LockOutcome MemoryFileSystem::lock(int& fd, const std::string&, int) {
  // Nothing renames a file here while a run holds its lock: the lock is the one asked for.
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return LockOutcome::Locked;
  return errno == EWOULDBLOCK ? LockOutcome::HeldElsewhere : LockOutcome::Failed;
}

bool MemoryFileSystem::writeOutput(std::string_view bytes) {
  output_.append(bytes);
  return true;
}
