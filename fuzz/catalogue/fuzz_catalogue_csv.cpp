// Any bytes go in as an imported catalogue file.  The reading must stay
// inside them; a file it takes must give whole records with their line end,
// each number once, present ones or (for a line with the number alone) vacant
// ones; and the catalogue it makes must export to a file that reads back as
// the very same present records.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "catalogue/exchange/catalogue_csv.h"
#include "console/run_time_error.h"

namespace {
void check(bool condition) {
  if (!condition) std::abort();
}
void ignoreError(int) {}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  setRunTimeErrorHandler(ignoreError);
  std::vector<char> text(data, data + size);  // exact size: a read past the end is caught
  const CatalogueCsvReading reading = readCatalogueCsv(std::string_view(text.data(), text.size()));
  if (!reading.problems.empty()) {
    check(reading.records.empty() || !reading.problems.empty());
    return 0;
  }
  std::set<int> numbers;
  size_t presentCount = 0;
  for (const ImportedRecord& entry : reading.records) {
    check(entry.number >= 1 && entry.number <= catalogueCapacity && numbers.insert(entry.number).second);
    const char status = entry.record.bytes[0];
    check((status == 'P' || status == 'V') && entry.record.bytes[45] == 10 && entry.record.bytes[46] == 13);
    if (status == 'P') ++presentCount;
  }
  const CatalogueImage catalogue = importedCatalogue({}, reading.records, true);
  const CatalogueCsvReading again = readCatalogueCsv(catalogueToCsv(catalogue));
  check(again.problems.empty() && again.records.size() == presentCount);
  const CatalogueImage reimported = importedCatalogue({}, again.records, true);
  for (int n = 1; n <= catalogueCapacity; ++n) {
    const FertiliserRecord before = catalogue.readRecord(n);
    const FertiliserRecord after = reimported.readRecord(n);
    check(before.isPresent() ? after.bytes == before.bytes : !after.isPresent());
  }
  return 0;
}
