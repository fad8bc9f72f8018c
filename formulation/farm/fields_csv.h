// The fields file: one line per field under the header
//   campo;ettari;NP;NM;NL;PM;PL;KC;KS
// read with the catalogue's CSV rules (";" or ",", the decimal comma with
// ";" only, the names of the header without regard to case and blanks, in
// any order).  A form without a column is asked at 0; columns of other
// names are the user's own and are carried to the answer as written.
#pragma once

#include <string_view>
#include <vector>

#include "catalogue/exchange/catalogue_csv.h"
#include "formulation/farm/farm_data.h"

// The most fields one plan takes: every field adds a column per fertiliser
// to the purchase's model.
constexpr size_t kMostFields = 1000;

struct FieldsReading {
  std::vector<FarmField> fields;       // in the order of the file
  std::vector<std::string> keptNames;  // the user's own columns
  std::vector<CsvProblem> problems;    // every one found; nothing is to be planned when any
};

FieldsReading readFieldsCsv(std::string_view text);
