/*
 * Turns the text of a packs file into weights indexed by catalogue number, gathering problems as
 * it goes. A fault of the whole file (unreadable, empty, too long, bad header) ends the reading at
 * once, because no row could be understood after it. From there each row is judged by itself, so
 * one bad row does not hide the problems of the next. One problem is enough to clear the packs, so
 * the caller gets either a complete table or a list of what to correct.
 */
#include "formulation/farm/packs_csv.h"

#include <cmath>

#include "catalogue/exchange/csv_reading.h"
#include "catalogue/exchange/field_answers.h"
#include "console/expected.h"
#include "formulation/farm/farm_numbers.h"

namespace {

// A catalogue has 100 numbers: a line each, and room for what spreadsheets add.
constexpr size_t kMostPackLines = 2000;

// Cell indexes taken from the header; -1 is a column the header lacks. Only the number is
// required: a missing bag or stock column reads as 0 on every row.
struct PackColumns {
  int number = -1, bag = -1, stock = -1;
};

void readHeader(const CsvRecord& header, PackColumns& columns, std::vector<CsvProblem>& problems) {
  for (size_t i = 0; i < header.cells.size(); ++i) {
    const std::string key = columnKey(header.cells[i]);
    int* column = nullptr;
    if (key == "numero") column = &columns.number;
    // Both spellings fill the same index, so a header holding "sacco" and "sacco kg" together is
    // refused as a repeated column.
    if (key == "saccokg" || key == "sacco") column = &columns.bag;
    if (key == "scortakg" || key == "scorta") column = &columns.stock;
    // Must come before the unknown-column test, which would otherwise report a column without a
    // name.
    if (isUnnamedColumn(header.cells[i])) continue;
    if (column == nullptr) {
      problems.push_back({header.line, "", header.cells[i], "colonna sconosciuta (numero, sacco kg, scorta kg)"});
    } else if (*column >= 0) {
      problems.push_back({header.line, "", header.cells[i], "colonna ripetuta"});
    } else {
      *column = static_cast<int>(i);
    }
  }
  if (columns.number < 0) problems.push_back({header.line, "", "", "manca la colonna numero"});
}

using Why = Failure<std::string>;

// A weight in kg: empty is 0; else a number from 0 to `largest`, two decimals at most.
Expected<double, std::string> weight(std::string_view cell, bool decimalComma, double largest) {
  // Settled before the parse, so a weight left blank is an answer and not a problem.
  if (trimmedCell(cell).empty()) return 0.0;
  const std::optional<double> value = readDecimal(cell, decimalComma);
  if (!value) return Why{"non è un numero"};
  if (*value < 0) return Why{"è negativo"};
  if (*value > largest) return Why{"oltre " + std::to_string(static_cast<long long>(largest)) + " kg"};
  // Above 0 yet within the check's tolerance of 0.00 ("0,00000000001"): more decimals than two.
  if (!hasAtMostDecimals(*value, 2) || (*value > 0 && std::round(*value * 100.0) == 0))
    return Why{"più di due decimali"};
  return *value;
}

}  // namespace

PacksReading readPacksCsv(std::string_view text, const std::function<bool(int)>& inCatalogue) {
  PacksReading reading;
  std::vector<CsvProblem>& problems = reading.problems;
  // The header is a record too: 2001 records are the header and 2000 packs.
  const CsvTable table = readCsv(withoutByteOrderMark(text), kMostPackLines + 1);
  if (!table.error.empty()) {
    problems.push_back({table.errorLine, "", "", table.error});
    return reading;
  }
  if (table.records.empty()) {
    problems.push_back({1, "", "", "file vuoto: manca l'intestazione numero;sacco kg;scorta kg"});
    return reading;
  }
  if (table.tooManyRecordsFrom > 0) {
    problems.push_back({table.tooManyRecordsFrom, "", "", "più di " + std::to_string(kMostPackLines) + " righe"});
    return reading;
  }
  const CsvRecord& header = table.records.front();
  PackColumns columns;
  readHeader(header, columns, problems);
  if (!problems.empty()) return reading;
  // Semicolons between cells leave the comma free to be the decimal mark; with another separator
  // decimalComma is false.
  const bool decimalComma = table.separator == ';';
  // The line that first gave each number, 0 while none has.
  std::array<int, maxCandidateCount + 1> lineOf{};
  for (size_t r = 1; r < table.records.size(); ++r) {
    const CsvRecord& record = table.records[r];
    // The column indexes come from the header, so equal widths are what keeps cell() below within
    // the record.
    if (record.cells.size() != header.cells.size()) {
      problems.push_back(
          {record.line, "", "",
           "ha " + std::to_string(record.cells.size()) + " campi invece di " + std::to_string(header.cells.size())});
      continue;
    }
    const auto cell = [&](int column) -> const std::string& { return record.cells[size_t(column)]; };
    const auto refuse = [&](int column, const std::string& why) {
      problems.push_back({record.line, header.cells[size_t(column)], cell(column), why});
    };
    // The row is still read after this, so its other problems are reported in the same run.
    if (const size_t unnamed = valueInUnnamedColumn(header, record); unnamed != std::string::npos)
      problems.push_back({record.line, "", record.cells[unnamed], unnamedColumnWhy(unnamed)});
    const Expected<int, std::string> number = numberAnswer(cell(columns.number));
    if (!number) {
      refuse(columns.number, number.error());
      continue;
    }
    // Only a number that passes here is used as an index into lineOf and the packs.
    if (!inCatalogue(*number)) {
      refuse(columns.number, "nessun concime con questo numero nel catalogo");
      continue;
    }
    if (lineOf[size_t(*number)] != 0) {
      refuse(columns.number, "numero già dato alla riga " + std::to_string(lineOf[size_t(*number)]));
      continue;
    }
    // Noted before the weights are read: a later duplicate is reported even when this row's
    // weights are refused.
    lineOf[size_t(*number)] = record.line;
    FertiliserPack& pack = reading.packs[size_t(*number)];
    // The 0 returned for a refused weight never reaches the caller, since the problem recorded
    // with it clears the packs at the end.
    const auto kg = [&](int column, double largest) {
      if (column < 0) return 0.0;
      const Expected<double, std::string> read = weight(cell(column), decimalComma, largest);
      if (read) return *read;
      refuse(column, read.error());
      return 0.0;
    };
    pack.bagKg = kg(columns.bag, kLargestBagKg);
    pack.stockKg = kg(columns.stock, kLargestStockKg);
  }
  if (!problems.empty()) reading.packs = {};
  return reading;
}
