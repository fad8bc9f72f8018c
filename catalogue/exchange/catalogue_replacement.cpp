/*
 * Swaps in new catalogue contents through a temporary file in the same directory, and clears away
 * such files left by an interrupted run. Both public functions build on temporaryPrefix, so the
 * name that is created and the name that is searched for stay in step. Until the rename succeeds,
 * a failure leaves the old file in place.
 */
#include "catalogue/exchange/catalogue_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "catalogue/catalogue_file.h"
#include "console/run_time_error.h"

namespace {

namespace fs = std::filesystem;

std::string directoryOf(const std::string& path) {
  const fs::path parent = fs::path(path).parent_path();
  return parent.empty() ? "." : parent.string();
}

// ".ZOLMIRA.REL.nuovo-" beside ZOLMIRA.REL: hidden, and named after the file it replaces.
std::string temporaryPrefix(const std::string& path) {
  return (fs::path(directoryOf(path)) / ("." + fs::path(path).filename().string() + ".nuovo-")).string();
}

std::string because(int errnoValue) { return runTimeErrorMessage(fileErrorFor(errnoValue)); }

bool writeAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    done += static_cast<size_t>(put);
  }
  return true;
}

bool syncDirectory(const std::string& directory) {
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  return synced;
}

}  // namespace

std::string replaceCatalogueFile(const std::string& path, const std::string& bytes, mode_t mode) {
  std::string temporary = temporaryPrefix(path) + "XXXXXX";
  // mkstemp fills in the six X's in place, so temporary holds the real name from here on.
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return "non posso creare il file nuovo accanto al catalogo: " + because(errno);
  // The data is synced before the rename, so the new name cannot reach the disk ahead of its
  // contents; fchmod is needed because mkstemp creates the file for its owner only.
  const bool written = writeAll(fd, bytes) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
  const int writeErrno = errno;
  // close comes first in the test so that it runs even after a failed write.
  if (::close(fd) != 0 || !written) {
    ::unlink(temporary.c_str());
    return "non posso scrivere il file nuovo: " + because(written ? errno : writeErrno);
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    const int renameErrno = errno;
    ::unlink(temporary.c_str());
    return "non posso mettere il file nuovo al posto del catalogo: " + because(renameErrno);
  }
  // Without this the rename itself could be lost in a machine stop.
  if (!syncDirectory(directoryOf(path)))
    return "catalogo sostituito, ma la cartella non si sincronizza: " + because(errno);
  return "";
}

void removeStaleReplacements(const std::string& path) {
  const std::string prefix = fs::path(temporaryPrefix(path)).filename().string();
  std::error_code ignored;
  for (const fs::directory_entry& entry : fs::directory_iterator(directoryOf(path), ignored)) {
    const std::string name = entry.path().filename().string();
    // The 6 is the length of the part mkstemp fills in; testing the exact length spares longer
    // names that merely share the prefix.
    if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0)
      fs::remove(entry.path(), ignored);
  }
}
