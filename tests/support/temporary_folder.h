// Fresh folders of a test's own under the system's temporary folder.
#pragma once

#include <string>

// Creates one (mode 0700) named after `prefix` and returns its path; "" if
// that fails.
std::string makeTemporaryFolder(const std::string& prefix);
// The same, and "" also when a socket path inside the folder would be too
// long (the kernel limits socket paths).
std::string makeSocketFolder(const std::string& prefix);
// Removes the folder with everything in it, read-only parts included; nothing
// for "".
void removeTemporaryFolder(const std::string& path);

// A fresh temporary folder for as long as the object lives; its path is ""
// if it could not be made.
class TemporaryFolder {
 public:
  explicit TemporaryFolder(const std::string& prefix = "zolmira-test") : path_(makeTemporaryFolder(prefix)) {}
  ~TemporaryFolder() { removeTemporaryFolder(path_); }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};
