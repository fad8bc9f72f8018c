// Replacing a whole file (the catalogue, an export) so that a machine stop
// or a full disk at any moment leaves either the old file or the new one,
// never a mix.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

#include "console/expected.h"

// What a replacement gives back when it was done: nothing but the success.
struct Replaced {};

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
// directory.  Returns Replaced when done, otherwise the failure says why
// not (the old file is then untouched and the temporary file gone), also
// when the owner or the group cannot be given.  The caller holds the
// catalogue's lock when `path` is one.
Expected<Replaced, std::string> replaceFileWhole(const std::string& path, const std::string& bytes,
                                                 const ReplacedFileOwner& like);

// The template of the temporary file a replacement of `path` writes first
// (its last six characters "XXXXXX"), and the failure it gives back when
// that file cannot be made for `errnoValue`: a name that is already near the
// longest a folder takes fails there, before anything is written.
std::string temporaryNameTemplate(const std::string& path);
std::string temporaryFileFailure(int errnoValue);

// Removes the temporary files a replacement killed half-way left beside
// `path`.  Only while holding the lock: no other replacement is running.
// Returns Replaced, or the failure says why the folder could not be gone
// through (those found before are removed all the same).
Expected<Replaced, std::string> removeStaleReplacements(const std::string& path);
