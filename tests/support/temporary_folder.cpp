/*
 * Makes uniquely named folders under the system's temporary folder and deletes them again, with an
 * empty string standing for failure from the pattern through to the removal.
 */
#include "tests/support/temporary_folder.h"

#include <stdlib.h>
#include <sys/un.h>

#include <filesystem>

namespace {
// Room left in a socket path for the file name inside the folder.
constexpr size_t kSocketNameRoom = 16;

std::string folderPattern(const std::string& prefix) {
  std::error_code error;
  std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
  return error ? "" : (temporary / (prefix + ".XXXXXX")).string();
}
}  // namespace

std::string makeTemporaryFolder(const std::string& prefix) {
  std::string pattern = folderPattern(prefix);
  // mkdtemp fills in the six X's in place, so `pattern` then holds the real path.
  if (pattern.empty() || mkdtemp(pattern.data()) == nullptr) return "";
  return pattern;
}

std::string makeSocketFolder(const std::string& prefix) {
  std::string pattern = folderPattern(prefix);
  // The X's are replaced one for one, so the pattern is already as long as the final path.
  if (pattern.size() + kSocketNameRoom > sizeof(sockaddr_un{}.sun_path)) return "";
  return makeTemporaryFolder(prefix);
}

void removeTemporaryFolder(const std::string& path) {
  if (path.empty()) return;
  std::error_code ignored;
  std::filesystem::permissions(path, std::filesystem::perms::owner_all, ignored);
  std::filesystem::remove_all(path, ignored);
}
