/*
 * Takes an exclusive flock on the catalogue without waiting, and finds out which process has it
 * otherwise. lockCatalogue may swap the caller's descriptor, so that the lock ends up on the file
 * the path names now. catalogueHolderAfter probes with it on a descriptor of its own and asks
 * lockHolderOf for a name once its patience is spent.
 */
#include "catalogue/catalogue_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

// Device and inode decide, since a file replaced after the open leaves fd on an inode the path no
// longer names; a failed stat counts as different.
bool sameFile(int fd, const std::string& path) {
  struct stat open {
  }, named{};
  return ::fstat(fd, &open) == 0 && ::stat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
         open.st_ino == named.st_ino;
}

std::string processName(long pid) {
  std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
  std::string name;
  std::getline(comm, name);
  return name.empty() ? "il processo" : name;
}

}  // namespace

// On Failed or HeldElsewhere fd stays open and is still the caller's to close.
LockOutcome lockCatalogue(int& fd, const std::string& path, int openFlags) {
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      if (errno == EINTR) continue;
      return errno == EWOULDBLOCK ? LockOutcome::HeldElsewhere : LockOutcome::Failed;
    }
    if (sameFile(fd, path)) return LockOutcome::Locked;
    const int reopened = ::open(path.c_str(), openFlags, 0666);
    if (reopened < 0) return LockOutcome::Failed;
    ::close(fd);  // drops the lock on the replaced file
    fd = reopened;
  }
}

// /proc/locks names the process that placed each lock and the file by its
// device and inode: "1: FLOCK  ADVISORY  WRITE 1234 08:01:5678 0 EOF".
std::string lockHolderOf(const std::string& path) {
  struct stat named {};
  if (::stat(path.c_str(), &named) == 0) {
    std::ifstream locks("/proc/locks");
    std::string line;
    while (std::getline(locks, line)) {
      std::istringstream fields(line);
      std::string number, kind, mode, access, file;
      long pid = 0;
      if (!(fields >> number >> kind)) continue;
      if (kind == "->") continue;  // a process waiting for the lock, not holding it
      if (!(fields >> mode >> access >> pid >> file) || kind != "FLOCK") continue;
      unsigned major = 0, minor = 0;
      unsigned long inode = 0;
      // Device numbers are hexadecimal, the inode decimal: "08:01:5678" gives 8, 1 and 5678.
      if (std::sscanf(file.c_str(), "%x:%x:%lu", &major, &minor, &inode) != 3) continue;
      if (major == ::major(named.st_dev) && minor == ::minor(named.st_dev) && inode == named.st_ino)
        return processName(pid) + " (pid " + std::to_string(pid) + ")";
    }
  }
  return "un altro processo";
}

// Patience is in seconds: 0.1 allows three probes, at 0, 0.05 and 0.1. An empty result also covers
// a failed open or lock.
std::string catalogueHolderAfter(const std::string& path, double patience) {
  for (double waited = 0;; waited += 0.05) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return "";
    const LockOutcome outcome = lockCatalogue(fd, path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    ::close(fd);
    if (outcome != LockOutcome::HeldElsewhere) return "";
    if (waited >= patience) return lockHolderOf(path);
    ::usleep(50000);
  }
}
