/*
 * Fills a catalogue image from a file through a read function, so the record loop does not depend
 * on a file descriptor. The descriptor overload takes the size from fstat and wraps preadFully as
 * that function. A failed record is noted and the loop goes on, while a failure past the last
 * record fails the whole call.
 */
#include "catalogue/exchange/catalogue_image_reading.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "catalogue/catalogue_file.h"

namespace {

// pread until `length` bytes or the end of the file, which leaves the rest zero.
int preadFully(int fd, off_t offset, char* into, size_t length) {
  size_t done = 0;
  while (done < length) {
    const ssize_t got = ::pread(fd, into + done, length - done, offset + static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return errno;
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  return 0;
}

}  // namespace

bool readCatalogueImage(off_t size, const ReadAt& readAt, CatalogueImage& image, UnreadableRecords& unreadable) {
  image.bytes.assign(static_cast<size_t>(std::max<off_t>(size, 0)), '\0');
  // A file of 4750 bytes gives 4700 here: a hundred records of 47, then a tail of 50 read
  // separately.
  const size_t recordsEnd = std::min(image.bytes.size(), static_cast<size_t>(catalogueCapacity) * recordLength);
  for (size_t offset = 0; offset < recordsEnd; offset += recordLength) {
    const size_t length = std::min<size_t>(recordLength, recordsEnd - offset);
    if (const int error = readAt(static_cast<off_t>(offset), image.bytes.data() + offset, length); error != 0) {
      // A failed read may already have stored some bytes, so the record is wiped; otherwise a
      // half-read one could pass for real data.
      std::fill_n(image.bytes.begin() + static_cast<std::ptrdiff_t>(offset), length, '\0');
      unreadable.add(static_cast<int>(offset / recordLength) + 1, fileErrorFor(error));
    }
  }
  if (recordsEnd == image.bytes.size()) return true;
  const int error =
      readAt(static_cast<off_t>(recordsEnd), image.bytes.data() + recordsEnd, image.bytes.size() - recordsEnd);
  errno = error;
  return error == 0;
}

bool readCatalogueImage(int fd, CatalogueImage& image, UnreadableRecords& unreadable) {
  struct stat status {};
  if (::fstat(fd, &status) != 0) return false;
  const ReadAt readAt = [fd](off_t offset, char* into, size_t length) { return preadFully(fd, offset, into, length); };
  return readCatalogueImage(status.st_size, readAt, image, unreadable);
}
