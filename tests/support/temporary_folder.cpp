#include "tests/support/temporary_folder.h"

#include <stdlib.h>
#include <sys/un.h>

#include <filesystem>

namespace {
// Room left in a socket path for the file name inside the folder.
constexpr size_t kSocketNameRoom = 16;
}  // namespace

std::string makeTemporaryFolder(const std::string& prefix) {
  std::error_code error;
  std::string pattern = (std::filesystem::temp_directory_path(error) / (prefix + ".XXXXXX")).string();
  if (error || pattern.size() + kSocketNameRoom > sizeof(sockaddr_un{}.sun_path)) return "";
  if (mkdtemp(pattern.data()) == nullptr) return "";
  return pattern;
}
