// The catalogue as a spreadsheet: one line per present fertiliser under the
// header
//   numero;nome;N pronto;N medio;N lento;P medio;P lento;K clor.;K solf.;costo
// A field stored blank is an empty cell and an empty cell is a blank field,
// so nothing turns into a 0 on the way.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/exchange/catalogue_image.h"
#include "catalogue/exchange/text_encoding.h"
#include "catalogue/fertiliser_record.h"

constexpr int kCatalogueColumnCount = 10;

// The largest file an import reads, and the most data lines it checks.  A
// catalogue holds at most 100 fertilisers, one line each, and a line takes
// about a hundred bytes (a name of 20 characters, 3 bytes at most each in
// UTF-8, and nine short numbers): a full catalogue is some 10 KB.  The
// bounds leave a hundredfold and twentyfold room for what spreadsheets add
// (blanks, quotes, empty rows and columns), yet refuse at once a file that
// is no catalogue instead of reading and checking millions of lines.
constexpr size_t kLargestCatalogueCsv = 1 << 20;  // bytes
constexpr size_t kMostCatalogueCsvLines = 2000;   // data lines, after the header
extern const std::array<const char*, kCatalogueColumnCount> kCatalogueColumns;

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
  // The bytes the catalogue screen writes for these answers: status "P", or
  // "V" and blank fields for a line with the number alone.
  FertiliserRecord record;
};

struct CatalogueCsvReading {
  std::vector<ImportedRecord> records;  // in the order of the file
  std::vector<CsvProblem> problems;     // every one found; nothing is to be written when any
  std::vector<CsvProblem> warnings;     // values taken that deserve a word (negative ones)
  std::string encoding;                 // how the bytes were read ("UTF-8", "UTF-16", "Windows-1252")
};

// Reads and checks a whole file: its bytes in `encoding` (text_encoding.h),
// ";", "," or a tab between fields as the header has them, numbers as people
// write them (spreadsheet_number.h), LF or CR LF; the header's names are
// matched without regard to case and blanks, in any order.  A file of more
// than kMostCatalogueCsvLines data lines is refused at the first line beyond.
CatalogueCsvReading readCatalogueCsv(std::string_view bytes, TextEncoding encoding = TextEncoding::Guess);

// The new catalogue: `old` with the imported records written over theirs (a
// vacant one over a present fertiliser keeps its fields, as a deletion does);
// with `replaceAll` every other present or vacant record becomes vacant with
// blank fields (absent ones, read by nobody, stay as they are).
CatalogueImage importedCatalogue(const CatalogueImage& old, const std::vector<ImportedRecord>& records,
                                 bool replaceAll);
