// The whole catalogue file read into a CatalogueImage a record at a time, so
// that a record that cannot be read is named, never taken for an absent one.
#pragma once

#include <sys/types.h>

#include <functional>

#include "catalogue/exchange/catalogue_image.h"
#include "catalogue/unreadable_records.h"

// Reads `length` bytes at `offset` into `into`; 0, or the errno of the failure.
using ReadAt = std::function<int(off_t offset, char* into, size_t length)>;

// The `size` bytes of a file into `image`: records 1 to 100 one by one, each
// that fails left zero in the image and noted in `unreadable`; the bytes
// beyond record 100 in one go.  False (errno set) when these last cannot be
// read: the image is then incomplete.
bool readCatalogueImage(off_t size, const ReadAt& readAt, CatalogueImage& image, UnreadableRecords& unreadable);

// The same from an open file, up to its size now.
bool readCatalogueImage(int fd, CatalogueImage& image, UnreadableRecords& unreadable);
