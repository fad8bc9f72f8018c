/*
 * Judges a file by its length first, then record by record, stopping at the first fault; an empty
 * image passes, as it has no record to fault.
 */
#include "catalogue/exchange/catalogue_shape.h"

#include <algorithm>

namespace {

bool allZero(const FertiliserRecord& record) {
  return std::all_of(record.bytes.begin(), record.bytes.end(), [](char b) { return b == '\0'; });
}

bool hasRecordShape(const FertiliserRecord& record) {
  const char status = record.bytes[0];
  // The line end is 10 before 13, the reverse of the usual CR LF.
  return (status == 'P' || status == 'V') && record.bytes[recordLength - 2] == '\n' &&
         record.bytes[recordLength - 1] == '\r';
}

}  // namespace

std::string whyNotACatalogue(const CatalogueImage& image, const UnreadableRecords& unreadable) {
  const size_t size = image.bytes.size();
  const std::string notOne = "non ha la forma di un catalogo: ";
  if (size % recordLength != 0) return notOne + "è lungo " + std::to_string(size) + " byte, non un multiplo di 47";
  // Both length checks are needed: 4701 bytes fail the first, while 4747, a whole 101 records,
  // fail only here.
  if (size > static_cast<size_t>(catalogueCapacity) * recordLength)
    return notOne + "è lungo " + std::to_string(size) + " byte, più dei 4700 di 100 concimi";
  for (int n = 1; n <= static_cast<int>(size / recordLength); ++n) {
    if (unreadable.numbers[n]) continue;
    const FertiliserRecord record = image.readRecord(n);
    if (!allZero(record) && !hasRecordShape(record))
      return notOne + "il record " + std::to_string(n) + " non comincia con P o V o non finisce con 10, 13";
  }
  return "";
}
