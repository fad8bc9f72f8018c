/*
 * Replaces a file by building the new one under a hidden temporary name in the same folder and
 * renaming it over the old. Owner and mode are settled first, then the bytes are written and
 * synced, and only then does the rename happen. Cleaning up after a killed run finds leftovers by
 * the same prefix the temporary name is built from, so the naming and the cleanup must change
 * together.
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
  // A bare file name has an empty parent; "." lets the folder still be opened and listed.
  return parent.empty() ? "." : parent.string();
}

// ".ZOLMIRA.REL.nuovo-" beside ZOLMIRA.REL: hidden, and named after the file it replaces.
std::string temporaryPrefix(const std::string& path) {
  return (fs::path(directoryOf(path)) / ("." + fs::path(path).filename().string() + ".nuovo-")).string();
}

std::string because(int errnoValue) { return runTimeErrorMessage(fileErrorFor(errnoValue)); }

// write may take fewer bytes than asked, so each call goes on from `done`: if 4096 of 4700 are
// taken, the next asks for 604.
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

// fsync, again when a signal breaks into it: that is no failure of the disk.
bool syncFile(int fd) {
  int result = 0;
  do result = ::fsync(fd);
  while (result != 0 && errno == EINTR);
  return result == 0;
}

bool syncDirectory(const std::string& directory) {
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = syncFile(fd);
  ::close(fd);
  return synced;
}

// Gives the temporary file what it takes over, the owner and group before
// the mode: a change of owner may clear the mode's set-id bits.
Expected<Replaced, std::string> takeOver(int fd, const ReplacedFileOwner& like) {
  if (like.owner || like.group) {
    // To fchown an id of -1 means "leave as it is", so the owner or the group can be given alone.
    const uid_t owner = like.owner.value_or(static_cast<uid_t>(-1));
    const gid_t group = like.group.value_or(static_cast<gid_t>(-1));
    if (::fchown(fd, owner, group) != 0)
      return Failure{"non posso dare al file nuovo il proprietario (utente " + std::to_string(owner) +
                     ") e il gruppo (" + std::to_string(group) + ") del vecchio: " + because(errno)};
  }
  if (::fchmod(fd, like.mode) != 0)
    return Failure{"non posso dare al file nuovo i permessi del vecchio: " + because(errno)};
  return Replaced{};
}

}  // namespace

std::string temporaryNameTemplate(const std::string& path) { return temporaryPrefix(path) + "XXXXXX"; }

std::string temporaryFileFailure(int errnoValue) {
  return "non posso creare il file nuovo accanto al vecchio: " + because(errnoValue);
}

Expected<Replaced, std::string> replaceFileWhole(const std::string& path, const std::string& bytes,
                                                 const ReplacedFileOwner& like) {
  std::string temporary = temporaryNameTemplate(path);
  // mkstemp puts the name it chose into `temporary`, which the unlink and rename below rely on.
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return Failure{temporaryFileFailure(errno)};
  Expected<Replaced, std::string> takenOver = takeOver(fd, like);
  // Synced before the rename, or a machine stop could leave the new file under the old name
  // without all its bytes.
  const bool written = takenOver && writeAll(fd, bytes) && syncFile(fd);
  // Kept now because close may change errno.
  const int writeErrno = errno;
  if (::close(fd) != 0 || !written) {
    ::unlink(temporary.c_str());
    if (!takenOver) return takenOver;
    return Failure{"non posso scrivere il file nuovo: " + because(written ? errno : writeErrno)};
  }
  // Being in the same folder keeps both names on one file system, as rename requires. Once it
  // succeeds nothing is undone: a failed folder sync is reported with the new file already in
  // place.
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    const int renameErrno = errno;
    ::unlink(temporary.c_str());
    return Failure{"non posso mettere il file nuovo al posto del vecchio: " + because(renameErrno)};
  }
  // Without this the rename itself could be lost in a machine stop.
  if (!syncDirectory(directoryOf(path)))
    return Failure{"file sostituito, ma la cartella non si sincronizza: " + because(errno)};
  return Replaced{};
}

Expected<Replaced, std::string> removeStaleReplacements(const std::string& path) {
  const std::string prefix = fs::path(temporaryPrefix(path)).filename().string();
  std::error_code failed;
  fs::directory_iterator entry(directoryOf(path), failed);
  for (; !failed && entry != fs::directory_iterator(); entry.increment(failed)) {
    const std::string name = entry->path().filename().string();
    std::error_code ignored;  // one that cannot be removed is left for the next import
    // The six characters are those mkstemp fills in: for ZOLMIRA.REL the prefix has 19, so only
    // names of 25 match.
    if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0)
      fs::remove(entry->path(), ignored);
  }
  if (!failed) return Replaced{};
  return Failure{"non posso togliere i file temporanei rimasti da un'importazione interrotta: " +
                 because(failed.value())};
}
