/*
 * Maps record numbers to byte positions in the in-memory file, with record 1 at offset 0, and
 * copies whole records in and out by that position.
 */
#include "catalogue/exchange/catalogue_image.h"

#include <algorithm>

namespace {
size_t recordOffset(int n) { return static_cast<size_t>(n - 1) * recordLength; }
}  // namespace

FertiliserRecord CatalogueImage::readRecord(int n) const {
  FertiliserRecord record;
  const size_t offset = recordOffset(n);
  if (offset < bytes.size()) {
    // The last record may be cut short: with recordLength 47 and 100 bytes, record 3 starts at 94
    // and only 6 bytes are copied.
    const size_t length = std::min<size_t>(recordLength, bytes.size() - offset);
    std::copy_n(bytes.data() + offset, length, record.bytes.data());
  }
  return record;
}

void CatalogueImage::writeRecord(int n, const FertiliserRecord& record) {
  const size_t offset = recordOffset(n);
  if (bytes.size() < offset + recordLength) bytes.resize(offset + recordLength, '\0');
  std::copy(record.bytes.begin(), record.bytes.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
}

FertiliserRecord vacantRecord() {
  FertiliserRecord record;
  record.clearAsVacant();
  record.setLineEnd();
  return record;
}
