// Any bytes go in as an imported catalogue file.  The reading must stay
// inside them; a file it takes must give whole present records with their
// line end, each number once; and the catalogue it makes must export to a
// file that reads back as the very same records.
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
  for (const ImportedRecord& entry : reading.records) {
    check(entry.number >= 1 && entry.number <= catalogueCapacity && numbers.insert(entry.number).second);
    check(entry.record.isPresent() && entry.record.bytes[45] == 10 && entry.record.bytes[46] == 13);
  }
  const CatalogueImage catalogue = importedCatalogue({}, reading.records, true);
  const CatalogueCsvReading again = readCatalogueCsv(catalogueToCsv(catalogue));
  check(again.problems.empty() && again.records.size() == reading.records.size());
  check(importedCatalogue({}, again.records, true).bytes == catalogue.bytes);
  return 0;
}
