// A fresh folder of the test's own under the system's temporary folder.
#pragma once

#include <string>

// Creates it (mode 0700) and returns its path; "" if that fails or if its
// path is too long to hold a socket (the kernel limits socket paths).
std::string makeTemporaryFolder(const std::string& prefix);
