// Replacing the whole catalogue file so that a machine stop at any moment
// leaves either the old file or the new one, never a mix.
#pragma once

#include <sys/types.h>

#include <string>

// Writes `bytes` beside `path` under a temporary name, syncs it, gives it
// `mode`, renames it over `path` and syncs the directory.  Returns "" when
// done, otherwise why not (the old file is then untouched and the temporary
// file gone).  The caller holds the catalogue's lock.
std::string replaceCatalogueFile(const std::string& path, const std::string& bytes, mode_t mode);

// Removes the temporary files a replacement killed half-way left beside
// `path`.  Only while holding the lock: no other replacement is running.
void removeStaleReplacements(const std::string& path);
