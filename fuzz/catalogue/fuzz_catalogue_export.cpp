// Any catalogue the insert, search and modify screen could have written,
// exported and imported back.  The input gives each record in turn: a
// status byte (present, vacant or never written), 20 name bytes (a byte no
// key types into the field editor stands for a blank), and for each of the seven
// contents and the cost a choice of blank or a value that fits its field,
// stored as the screen stores it: contents -9 to 99 and the "-0" a small
// negative number typed leaves, costs of either sign and "-0.00".  A record
// whose fields are all blank is present when the screen saved it so (a name
// of blanks typed).  Properties:
//  - the export reads back without a single problem;
//  - every present record imports back to its very bytes, under its
//    number, and nothing else imports;
//  - the imported catalogue exports to the very same text.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "catalogue/exchange/catalogue_csv.h"
#include "catalogue/exchange/catalogue_image.h"
#include "console/numbers/format_fixed.h"
#include "console/run_time_error.h"
#include "fuzz/support/fuzz_support.h"

namespace {

std::string nameFrom(InputBytes& in) {
  std::string name;
  for (int i = 0; i < 20; ++i) {
    const uint8_t c = in.next();
    const bool typeable = c >= 32 && c != 127 && c != ',' && c != ':' && c != '"';
    name.push_back(typeable ? static_cast<char>(c) : ' ');
  }
  return name;
}

std::string contentFrom(InputBytes& in) {
  const uint8_t choice = in.next();
  if (choice % 8 == 0) return "  ";
  if (choice == 255) return formatFixed(-0.3, 2, 0);  // "-0"
  return formatFixed(choice % 109 - 9, 2, 0);
}

std::string costFrom(InputBytes& in) {
  int32_t hundredths = 0;
  for (int i = 0; i < 4; ++i) hundredths = static_cast<int32_t>((uint32_t(hundredths) << 8) | in.next());
  if (hundredths % 8 == 0) return std::string(10, ' ');
  if (hundredths % 8 == 1) return formatFixed(-0.001, 10, 2);  // "-0.00"
  const double value = double(hundredths % 0x40000000) / 100.0;
  if (fixedDigits(value, 2).size() > 10) return std::string(10, ' ');
  return formatFixed(value, 10, 2);
}

CatalogueImage catalogueFrom(InputBytes& in) {
  CatalogueImage image;
  for (int n = 1; n <= catalogueCapacity && in.left(); ++n) {
    const uint8_t status = in.next() % 3;
    if (status == 2) {
      image.bytes.append(recordLength, '\0');
      continue;
    }
    FertiliserRecord record;
    record.setStatus(status == 0 ? 'P' : 'V');
    record.setName(nameFrom(in));
    for (NutrientForm form : nutrientForms) record.setContentText(form, contentFrom(in));
    record.setCostText(costFrom(in));
    record.setLineEnd();
    image.writeRecord(n, record);
  }
  return image;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  setRunTimeErrorHandler(ignoreRunTimeError);
  InputBytes in{data, size};
  const CatalogueImage catalogue = catalogueFrom(in);
  const std::string csv = catalogueToCsv(catalogue);
  const CatalogueCsvReading reading = readCatalogueCsv(csv);
  for (const CsvProblem& problem : reading.problems)
    std::fprintf(stderr, "line %d, column %s, value \"%s\": %s\n", problem.line, problem.column.c_str(),
                 problem.value.c_str(), problem.why.c_str());
  require(reading.problems.empty(), "an export reads back without a problem");
  const CatalogueImage imported = importedCatalogue({}, reading.records, true);
  for (int n = 1; n <= catalogueCapacity; ++n) {
    const FertiliserRecord before = catalogue.readRecord(n);
    const FertiliserRecord after = imported.readRecord(n);
    if (before.isPresent())
      require(after.bytes == before.bytes, "a present record imports back to its bytes");
    else
      require(!after.isPresent(), "only present records import");
  }
  require(catalogueToCsv(imported) == csv, "the imported catalogue exports to the same text");
  return 0;
}
