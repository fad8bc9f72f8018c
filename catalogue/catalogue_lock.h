// The advisory lock that keeps two Zolmira processes from writing one
// catalogue at once: the interactive program holds it from opening the file
// to the end, an import while it replaces the file.  Readers take none: the
// file is only ever changed a whole record in place or a whole file renamed
// over.
#pragma once

#include <string>

enum class LockOutcome { Locked, HeldElsewhere, Failed };

// Takes the exclusive lock (flock) on the catalogue open on `fd` without
// waiting.  An import may have renamed a new file over `path` since `fd` was
// opened: then the lock is on a file nobody reads any more, so `fd` is
// reopened on `path` with `openFlags` and the lock taken again.  Failed
// leaves errno set.
LockOutcome lockCatalogue(int& fd, const std::string& path, int openFlags);

// Who holds the lock on `path`, for a message: "zolmira (pid 123)", or
// "un altro processo" when the system does not say.
std::string lockHolderOf(const std::string& path);

// Who holds the lock on the catalogue at `path` after waiting up to
// `patience` seconds for it to be given back; "" when nobody does (or the
// file does not exist yet).  Takes nothing: the lock is given back at once.
std::string catalogueHolderAfter(const std::string& path, double patience);
