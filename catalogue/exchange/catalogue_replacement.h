// Replacing a whole file (the catalogue, an export) so that a machine stop
// or a full disk at any moment leaves either the old file or the new one,
// never a mix.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

// What the new file takes over from the one it replaces.
struct ReplacedFileOwner {
  mode_t mode = 0644;
  // The owner and the group, when they must be kept: a catalogue shared by a
  // group stays the owner's and the group's, whoever imports into it.
  std::optional<uid_t> owner;
  std::optional<gid_t> group;
};

// Writes `bytes` beside `path` under a temporary name, syncs it, gives it
// the owner, group and mode of `like`, renames it over `path` and syncs the
// directory.  Returns "" when done, otherwise why not (the old file is then
// untouched and the temporary file gone), also when the owner or the group
// cannot be given.  The caller holds the catalogue's lock when `path` is one.
std::string replaceFileWhole(const std::string& path, const std::string& bytes, const ReplacedFileOwner& like);

// Removes the temporary files a replacement killed half-way left beside
// `path`.  Only while holding the lock: no other replacement is running.
// Returns "" or why the folder could not be gone through (those found
// before are removed all the same).
std::string removeStaleReplacements(const std::string& path);
