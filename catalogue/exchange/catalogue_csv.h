// The catalogue as a spreadsheet: one line per present fertiliser under the
// header
//   numero;nome;N pronto;N medio;N lento;P medio;P lento;K clor.;K solf.;costo
// A field stored blank is an empty cell and an empty cell is a blank field,
// so nothing turns into a 0 on the way.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "catalogue/exchange/catalogue_image.h"
#include "catalogue/fertiliser_record.h"

constexpr int kCatalogueColumnCount = 10;
extern const char* const kCatalogueColumns[kCatalogueColumnCount];

// The present records in number order, UTF-8, ";" and the decimal comma,
// CR LF line ends.
std::string catalogueToCsv(const CatalogueImage& catalogue);

// One bad value (or a bad line, with an empty column) of an imported file.
struct CsvProblem {
  int line;
  std::string column;
  std::string value;
  std::string why;
};

struct ImportedRecord {
  int number;
  FertiliserRecord record;  // status "P", the bytes the catalogue screen writes for these answers
};

struct CatalogueCsvReading {
  std::vector<ImportedRecord> records;  // in the order of the file
  std::vector<CsvProblem> problems;     // every one found; nothing is to be written when any
};

// Reads and checks a whole file (a byte-order mark, ";" or ",", the decimal
// comma with ";" only, LF or CR LF); the header's names are matched without
// regard to case and blanks, in any order.
CatalogueCsvReading readCatalogueCsv(std::string_view text);

// The new catalogue: `old` with the imported records written over theirs;
// with `replaceAll` every other present or vacant record becomes vacant with
// blank fields (absent ones, read by nobody, stay as they are).
CatalogueImage importedCatalogue(const CatalogueImage& old, const std::vector<ImportedRecord>& records,
                                 bool replaceAll);
