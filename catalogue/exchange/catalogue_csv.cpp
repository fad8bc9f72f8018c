#include "catalogue/exchange/catalogue_csv.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>

#include "catalogue/exchange/cp437_text.h"
#include "catalogue/exchange/csv_reading.h"
#include "catalogue/exchange/csv_writing.h"
#include "catalogue/exchange/field_answers.h"
#include "catalogue/exchange/formula_guard.h"
#include "catalogue/exchange/text_encoding.h"
#include "catalogue/nutrient_form_names.h"
#include "console/numbers/format_fixed.h"
#include "console/numbers/number_reading.h"

// numero and nome, each form's column in NutrientForm order, costo.
const std::array<const char*, kCatalogueColumnCount> kCatalogueColumns = [] {
  std::array<const char*, kCatalogueColumnCount> columns{"numero", "nome"};
  for (NutrientForm form : nutrientForms) columns[2 + static_cast<size_t>(form)] = nutrientFormNames[form].csvHeader;
  columns[kCatalogueColumnCount - 1] = "costo";
  return columns;
}();

namespace {

// These values index both kCatalogueColumns and the answers array; the seven contents fill 2 to 8,
// between the name and the cost.
enum Column { Number = 0, Name = 1, FirstContent = 2, Cost = 9 };

bool isBlank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

std::string withoutTrailingBlanks(std::string text) {
  // For an all-blank text find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole text
  // is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// A stored number field as the spreadsheet shows it: empty when blank, the
// value it reads as otherwise (with `decimals`), or the stored text itself
// when it is no number at all.
std::string numberCell(const std::string& stored, int decimals) {
  if (isBlank(stored)) return "";
  std::string_view digits = trimmedCell(stored);
  const std::optional<double> value = readDecimal(digits, false);
  if (!value) return guardedTextCell(cp437ToUtf8(digits));
  // A zero the field stored with its minus sign keeps it, so that it comes back the same.
  const std::string sign = *value == 0 && digits.front() == '-' ? "-" : "";
  return withDecimalComma(sign + fixedDigits(*value, decimals));
}

std::vector<std::string> recordCells(int number, const FertiliserRecord& record) {
  // A blank name of a record with no other field is written as one blank, so
  // that it comes back as the answered field it was.
  std::string name = withoutTrailingBlanks(record.name());
  if (name.empty() && isBlank(record.rowText())) name = " ";
  std::vector<std::string> cells{std::to_string(number), guardedTextCell(cp437ToUtf8(name))};
  for (NutrientForm form : nutrientForms) cells.push_back(numberCell(record.contentText(form), 0));
  cells.push_back(numberCell(record.costText(), 2));
  return cells;
}

// Where each column is in the file; problems for a header that lacks one,
// repeats one or has one unknown.
std::optional<std::array<size_t, kCatalogueColumnCount>> matchHeader(const CsvRecord& header,
                                                                     std::vector<CsvProblem>& problems) {
  std::array<std::optional<size_t>, kCatalogueColumnCount> place;
  for (size_t i = 0; i < header.cells.size(); ++i) {
    if (isUnnamedColumn(header.cells[i])) continue;
    const std::string key = columnKey(header.cells[i]);
    int found = -1;
    for (int k = 0; k < kCatalogueColumnCount; ++k)
      if (key == columnKey(kCatalogueColumns[k])) found = k;
    if (found < 0) {
      problems.push_back({header.line, "", header.cells[i], "colonna sconosciuta nell'intestazione"});
    } else if (place[found]) {
      problems.push_back(
          {header.line, kCatalogueColumns[found], header.cells[i], "colonna ripetuta nell'intestazione"});
    } else {
      place[found] = i;
    }
  }
  for (int k = 0; k < kCatalogueColumnCount; ++k)
    if (!place[k]) problems.push_back({header.line, kCatalogueColumns[k], "", "manca nell'intestazione"});
  if (!problems.empty()) return std::nullopt;
  std::array<size_t, kCatalogueColumnCount> columns{};
  for (int k = 0; k < kCatalogueColumnCount; ++k) columns[k] = *place[k];
  return columns;
}

// The number's text is the number itself, which `number` gets.
FieldAnswer answerFor(int column, std::string_view cell, int& number) {
  if (column == Number) {
    const Expected<int, std::string> answer = numberAnswer(cell);
    if (!answer) return Failure{answer.error()};
    number = *answer;
    return std::to_string(number);
  }
  if (column == Name) return nameAnswer(cell);
  if (column == Cost) return costAnswer(cell);
  return contentAnswer(cell);
}

// A header that names none of the columns is a first line of data.
bool namesNoColumn(const CsvRecord& header) {
  for (const std::string& cell : header.cells)
    for (const char* column : kCatalogueColumns)
      if (columnKey(cell) == columnKey(column)) return false;
  return true;
}

std::string headerLine() {
  std::string line;
  for (const char* column : kCatalogueColumns) line += (line.empty() ? "" : ";") + std::string(column);
  return line;
}

// What is wrong with a header that is no header at all, with how to mend
// the file; "" when the header is one to match column by column.
std::string headerHint(const CsvRecord& header) {
  if (header.cells.size() == 1)
    return "separatore non riconosciuto: l'intestazione è un campo solo; separare le colonne con \";\", \",\" o "
           "il tabulatore";
  if (namesNoColumn(header)) return "manca la riga d'intestazione: " + headerLine();
  return "";
}

std::string fieldCount(size_t count) { return std::to_string(count) + (count == 1 ? " campo" : " campi"); }

// A stored negative number, which the field takes but the least-cost run
// may not: said, not refused.
bool isNegative(const std::string& text) { return text.find('-') != std::string::npos && textToNumber(text) < 0.0; }

// The record the catalogue screen writes when these nine answers are given
// for a new entry: status "P", each answer placed left-justified, the empty
// ones blank; with no answer at all, the vacant record it saves for a number
// confirmed without any field entered.
FertiliserRecord recordOfAnswers(const std::array<std::string, kCatalogueColumnCount>& answers) {
  const bool anyFieldAnswered =
      std::any_of(answers.begin() + Name, answers.end(), [](const std::string& text) { return !text.empty(); });
  if (!anyFieldAnswered) return vacantRecord();
  FertiliserRecord record;
  record.clearAsVacant();
  record.setStatus('P');
  record.setName(answers[Name]);
  for (NutrientForm form : nutrientForms) record.setContentText(form, answers[FirstContent + static_cast<int>(form)]);
  record.setCostText(answers[Cost]);
  record.setLineEnd();
  return record;
}

// What the catalogue screen writes over `stored` for `imported`: a line with
// the number alone over a present fertiliser deletes it as the screen does,
// status "V" with its fields kept.
FertiliserRecord recordWritten(const FertiliserRecord& stored, const FertiliserRecord& imported) {
  if (imported.recordStatus() != RecordStatus::vacant || !stored.isPresent()) return imported;
  FertiliserRecord deleted = stored;
  deleted.setStatus('V');
  deleted.setLineEnd();
  return deleted;
}

}  // namespace

std::string catalogueToCsv(const CatalogueImage& catalogue) {
  std::vector<std::string> header(std::begin(kCatalogueColumns), std::end(kCatalogueColumns));
  std::string text = csvLine(header);
  for (int n = 1; n <= catalogueCapacity; ++n) {
    const FertiliserRecord record = catalogue.readRecord(n);
    if (record.isPresent()) text += csvLine(recordCells(n, record));
  }
  return text;
}

CatalogueCsvReading readCatalogueCsv(std::string_view bytes, TextEncoding encoding) {
  CatalogueCsvReading reading;
  const Expected<DecodedText, UndecodedText> decoded = decodeText(bytes, encoding);
  if (!decoded) {
    reading.problems.push_back({decoded.error().line, "", "", decoded.error().why});
    return reading;
  }
  reading.encoding = decoded->read;
  const CsvTable table = readCsv(decoded->utf8, kMostCatalogueCsvLines + 1);
  if (!table.error.empty()) {
    reading.problems.push_back({table.errorLine, "", "", "CSV non valido: " + table.error});
    return reading;
  }
  if (table.tooManyRecordsFrom != 0) {
    reading.problems.push_back({table.tooManyRecordsFrom, "", "",
                                "più di " + std::to_string(kMostCatalogueCsvLines) +
                                    " righe di dati, mentre un catalogo ha al massimo 100 concimi: "
                                    "non è un catalogo, il resto non è stato letto"});
    return reading;
  }
  if (table.records.empty()) {
    reading.problems.push_back({1, "", "", "manca l'intestazione"});
    return reading;
  }
  const CsvRecord& header = table.records.front();
  if (const std::string hint = headerHint(header); !hint.empty()) {
    reading.problems.push_back({header.line, "", "", hint});
    return reading;
  }
  const auto columns = matchHeader(header, reading.problems);
  if (!columns) return reading;

  std::map<int, int> lineOfNumber;
  for (size_t r = 1; r < table.records.size(); ++r) {
    const CsvRecord& line = table.records[r];
    if (line.cells.size() != header.cells.size()) {
      reading.problems.push_back({line.line, "", "",
                                  "una riga con " + fieldCount(line.cells.size()) +
                                      ": controllare il separatore (l'intestazione ne ha " +
                                      std::to_string(header.cells.size()) + ")"});
      continue;
    }
    std::array<std::string, kCatalogueColumnCount> answers;
    int number = 0;
    bool good = true;
    if (const size_t unnamed = valueInUnnamedColumn(header, line); unnamed != std::string::npos) {
      reading.problems.push_back({line.line, "", line.cells[unnamed], unnamedColumnWhy(unnamed)});
      good = false;
    }
    for (int k = 0; k < kCatalogueColumnCount; ++k) {
      const std::string& cell = line.cells[(*columns)[k]];
      FieldAnswer answer = answerFor(k, unguardedCell(cell), number);
      if (!answer) {
        reading.problems.push_back({line.line, kCatalogueColumns[k], cell, answer.error()});
        good = false;
        continue;
      }
      if (k >= FirstContent && isNegative(*answer))
        reading.warnings.push_back({line.line, kCatalogueColumns[k], cell,
                                    "negativo: preso come lo prende la schermata, ma il calcolo del costo minimo "
                                    "può non dare una soluzione"});
      answers[k] = std::move(*answer);
    }
    if (number != 0) {
      auto [earlier, fresh] = lineOfNumber.emplace(number, line.line);
      if (!fresh) {
        reading.problems.push_back({line.line, kCatalogueColumns[Number], line.cells[(*columns)[Number]],
                                    "numero ripetuto (già alla riga " + std::to_string(earlier->second) + ")"});
        good = false;
      }
    }
    if (good) reading.records.push_back({number, recordOfAnswers(answers)});
  }
  return reading;
}

CatalogueImage importedCatalogue(const CatalogueImage& old, const std::vector<ImportedRecord>& records,
                                 bool replaceAll) {
  CatalogueImage fresh = old;
  std::array<bool, catalogueCapacity + 1> imported{};
  for (const ImportedRecord& entry : records) {
    fresh.writeRecord(entry.number, recordWritten(fresh.readRecord(entry.number), entry.record));
    imported[entry.number] = true;
  }
  if (replaceAll) {
    for (int n = 1; n <= catalogueCapacity; ++n)
      if (!imported[n] && fresh.readRecord(n).recordStatus() != RecordStatus::absent)
        fresh.writeRecord(n, vacantRecord());
  }
  return fresh;
}
