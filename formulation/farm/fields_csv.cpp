/*
 * Turns the text of a fields spreadsheet into farm fields, or into a list of problems with their
 * lines and cells. The header is read first and settles which column holds what; each later record
 * is then read through those places. Problems gather in one list instead of stopping at the first,
 * so the user sees the faults of many records at once, but a problem in the table or its header
 * ends the reading, since the records could not be placed. The result is all or nothing: with a
 * single problem no field is returned.
 */
#include "formulation/farm/fields_csv.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "catalogue/exchange/cp437_text.h"
#include "catalogue/exchange/csv_reading.h"
#include "catalogue/exchange/field_answers.h"
#include "catalogue/exchange/formula_guard.h"
#include "catalogue/exchange/plain_text.h"
#include "catalogue/nutrient_form_names.h"
#include "console/expected.h"
#include "formulation/farm/farm_numbers.h"
#include "formulation/limits/limit_reading.h"

namespace {

// The columns the header names, by their place in the file.
struct FieldColumns {
  // A place of -1 means the header has no such column. Name and hectares must be found before a
  // record is read, as readField uses their places unchecked.
  int name = -1;
  int hectares = -1;
  PerNutrientForm<int> form{-1, -1, -1, -1, -1, -1, -1};
  std::vector<int> kept;                           // the user's own, in order
  std::vector<std::pair<int, std::string>> limit;  // a limit option's column and its option name
  int limitsFile = -1;
};

// The limit option a column is named after, or "".
std::string limitOptionOfColumn(std::string_view name) {
  // Both sides go through columnKey, so the header may differ from the option's name in whatever
  // that key ignores.
  const std::string key = columnKey(name);
  for (const char* option : limitOptionNames)
    if (key == columnKey(option)) return option;
  return "";
}

// The form a column name gives: its code (NP ... KS) or its column in the
// catalogue spreadsheet (N pronto ... K solf.).
std::optional<NutrientForm> formOfColumn(std::string_view name) {
  const std::string key = columnKey(name);
  for (NutrientForm form : nutrientForms)
    if (key == columnKey(nutrientFormNames[form].code) || key == columnKey(nutrientFormNames[form].csvHeader))
      return form;
  return std::nullopt;
}

// Gives each header cell its meaning, the fixed names before the limit options; a name that
// matches none of them becomes a column of the user's own. A repeated column is reported and the
// first keeps its place.
void readHeader(const CsvRecord& header, FieldColumns& columns, FieldsReading& reading) {
  // True when the place is already filled, with the repetition noted; the caller then leaves the
  // place as it is.
  const auto taken = [&](int column, const std::string& name) {
    if (column < 0) return false;
    reading.problems.push_back({header.line, "", name, "colonna ripetuta"});
    return true;
  };
  for (size_t i = 0; i < header.cells.size(); ++i) {
    const std::string& name = header.cells[i];
    const int at = static_cast<int>(i);
    const std::string key = columnKey(name);
    // Skipped here without a problem; a record that has a value under such a column is reported by
    // readField.
    if (isUnnamedColumn(name)) continue;
    if (key == "campo") {
      if (!taken(columns.name, name)) columns.name = at;
    } else if (key == "ettari") {
      if (!taken(columns.hectares, name)) columns.hectares = at;
    } else if (const std::optional<NutrientForm> form = formOfColumn(name)) {
      if (!taken(columns.form[*form], name)) columns.form[*form] = at;
    } else if (key == "vincoli") {
      if (!taken(columns.limitsFile, name)) columns.limitsFile = at;
    } else if (std::string option = limitOptionOfColumn(name); !option.empty()) {
      bool repeated = false;
      // Different options may each have a column, but one option only one.
      for (const auto& [column, earlier] : columns.limit) repeated = repeated || earlier == option;
      if (repeated)
        reading.problems.push_back({header.line, "", name, "colonna ripetuta"});
      else
        columns.limit.emplace_back(at, option);
    } else {
      if (const auto plain = plainText(name); !plain)
        reading.problems.push_back({header.line, "", name, plain.error()});
      // The column and its name are added together, so that a field's kept cells line up with
      // keptNames by index.
      columns.kept.push_back(at);
      reading.keptNames.emplace_back(unguardedCell(name));
    }
  }
  if (columns.name < 0) reading.problems.push_back({header.line, "", "", "manca la colonna campo"});
  if (columns.hectares < 0) reading.problems.push_back({header.line, "", "", "manca la colonna ettari"});
}

using Why = Failure<std::string>;

// The field's name, blanks around it and a spreadsheet's formula guard
// dropped: not empty, plain text, at most kLongestFieldName characters.
Expected<std::string, std::string> fieldName(std::string_view cell) {
  // Trimmed first, so that a guard behind leading blanks is still found at the start.
  const std::string_view name = unguardedCell(trimmedCell(cell));
  if (name.empty()) return Why{"manca il nome del campo"};
  if (const auto plain = plainText(name); !plain) return Why{plain.error()};
  int characters = 0;
  // Counts characters, not bytes: "è" is two bytes and counts as one. The decoded value is used
  // without a test because plainText has already accepted the name.
  for (size_t i = 0; i < name.size(); ++characters) i += decodeUtf8(name, i)->length;
  if (characters > kLongestFieldName) return Why{"più di 40 caratteri"};
  return std::string(name);
}

Expected<double, std::string> fieldHectares(std::string_view cell, bool decimalComma) {
  if (trimmedCell(cell).empty()) return Why{"manca la superficie"};
  const std::optional<double> value = readDecimal(cell, decimalComma);
  if (!value) return Why{"non è un numero"};
  // The negated test refuses a NaN too.
  if (!(*value > 0)) return Why{"la superficie deve essere sopra 0"};
  if (*value > kLargestFieldHectares) return Why{"oltre 99999,99 ettari"};
  // Rounded to hundredths so that the area kept is the nearest double to the two decimals written.
  const double hectares = std::round(*value * 100.0) / 100.0;
  // Above 0 yet within the check's tolerance of 0.00 ("0,0000000000005"):
  // more decimals than two, never a field of no area.
  if (!hasAtMostDecimals(*value, 2) || hectares == 0) return Why{"più di due decimali"};
  return hectares;
}

// The limits of one option's cell: its values apart by blanks (e.g. a
// dose column "5=:2 3=1:"), each as the option takes it.
std::string readLimitCell(std::string_view option, std::string_view cell, MixLimits& into) {
  const std::string_view text = unguardedCell(trimmedCell(cell));
  size_t at = 0;
  // Cuts at blanks: "5=:2 3=1:" gives characters 0 to 3, then 5 to 8. Two blanks in a row give an
  // empty piece, which is skipped, and an empty cell adds no limit. The first refused value ends
  // the cell; limits already added do no harm, as the problem keeps the field out.
  while (at < text.size()) {
    const size_t end = std::min(text.find_first_of(" \t", at), text.size());
    if (end > at)
      if (std::string why = readLimitOption(option, text.substr(at, end - at), into); !why.empty()) return why;
    at = end + 1;
  }
  return "";
}

Expected<int16_t, std::string> fieldTarget(std::string_view cell, bool decimalComma) {
  if (trimmedCell(cell).empty()) return int16_t{0};  // an empty answer is 0, as on the targets screen
  const std::optional<double> value = readDecimal(cell, decimalComma);
  if (!value) return Why{"non è un numero"};
  // Tests the value, not how it is written: a 12 with a zero decimal is a whole number, 12.5 is
  // not.
  if (std::floor(*value) != *value) return Why{"non è un numero intero"};
  // Checked before the cast, so the value is sure to fit in 16 bits.
  if (*value < 0 || *value > 999) return Why{"fuori da 0-999"};
  return static_cast<int16_t>(*value);
}

void readField(const CsvRecord& header, const FieldColumns& columns, bool decimalComma, const CsvRecord& record,
               FieldsReading& reading) {
  // The later lines index the record by the header's places, so a record of another length is not
  // read further.
  if (record.cells.size() != header.cells.size()) {
    reading.problems.push_back(
        {record.line, "", "",
         "ha " + std::to_string(record.cells.size()) + " campi invece di " + std::to_string(header.cells.size())});
    return;
  }
  // The field is accepted at the end only if the list of problems has not grown past this count.
  const size_t before = reading.problems.size();
  // The value of a cell, or its problem noted and `otherwise`.
  const auto taken = [&](int column, const auto& answer, auto otherwise) {
    if (answer) return *answer;
    reading.problems.push_back(
        {record.line, header.cells[size_t(column)], record.cells[size_t(column)], answer.error()});
    return otherwise;
  };
  if (const size_t unnamed = valueInUnnamedColumn(header, record); unnamed != std::string::npos)
    reading.problems.push_back({record.line, "", record.cells[unnamed], unnamedColumnWhy(unnamed)});
  FarmField field;
  field.line = record.line;
  field.name = taken(columns.name, fieldName(record.cells[size_t(columns.name)]), std::string());
  field.hectares = taken(columns.hectares, fieldHectares(record.cells[size_t(columns.hectares)], decimalComma), 0.0);
  // "No target above 0" is reported only when the targets were all readable; otherwise an
  // unreadable one, taken as 0, would give a second, misleading problem.
  bool anyTarget = false, targetsRead = true;
  for (NutrientForm form : nutrientForms) {
    const int column = columns.form[form];
    if (column < 0) continue;
    const Expected<int16_t, std::string> target = fieldTarget(record.cells[size_t(column)], decimalComma);
    field.target[form] = taken(column, target, int16_t{0});
    targetsRead = targetsRead && target.hasValue();
    anyTarget = anyTarget || field.target[form] > 0;
  }
  if (targetsRead && !anyTarget) reading.problems.push_back({record.line, "", "", "nessun obiettivo sopra 0"});
  // The user's own cells go to the answers as they are: plain text only.
  for (int column : columns.kept) {
    const std::string& cell = record.cells[size_t(column)];
    if (const auto plain = plainText(cell); !plain)
      reading.problems.push_back({record.line, header.cells[size_t(column)], cell, plain.error()});
    field.kept.emplace_back(unguardedCell(cell));
  }
  // All limit columns add to the same set of limits, which is why their consistency is tested only
  // after the last one.
  for (const auto& [column, option] : columns.limit) {
    const std::string& cell = record.cells[size_t(column)];
    if (std::string why = readLimitCell(option, cell, field.limits); !why.empty())
      reading.problems.push_back({record.line, header.cells[size_t(column)], cell, why});
  }
  // Only the text of the cell is kept here; nothing is opened.
  if (columns.limitsFile >= 0) {
    const std::string& cell = record.cells[size_t(columns.limitsFile)];
    field.limitsFile = std::string(unguardedCell(trimmedCell(cell)));
    if (const auto plain = plainText(field.limitsFile); !plain)
      reading.problems.push_back({record.line, header.cells[size_t(columns.limitsFile)], cell, plain.error()});
  }
  if (std::string why = whyInconsistent(field.limits); !why.empty())
    reading.problems.push_back({record.line, "", "", why});
  // Names are compared exactly, and only with fields already accepted: a record refused for
  // another problem does not count as an earlier one.
  for (const FarmField& earlier : reading.fields)
    if (!field.name.empty() && earlier.name == field.name)
      reading.problems.push_back({record.line, header.cells[size_t(columns.name)], field.name,
                                  "campo già dato alla riga " + std::to_string(earlier.line)});
  if (reading.problems.size() == before) reading.fields.push_back(std::move(field));
}

}  // namespace

FieldsReading readFieldsCsv(std::string_view text) {
  FieldsReading reading;
  // One record more than the fields allowed, for the header.
  const CsvTable table = readCsv(withoutByteOrderMark(text), kMostFields + 1);
  if (!table.error.empty()) {
    reading.problems.push_back({table.errorLine, "", "", table.error});
    return reading;
  }
  if (table.records.empty()) {
    reading.problems.push_back({1, "", "", "file vuoto: manca l'intestazione campo;ettari;NP;NM;NL;PM;PL;KC;KS"});
    return reading;
  }
  if (table.tooManyRecordsFrom > 0) {
    reading.problems.push_back(
        {table.tooManyRecordsFrom, "", "", "più di " + std::to_string(kMostFields) + " campi in un piano"});
    return reading;
  }
  const CsvRecord& header = table.records.front();
  FieldColumns columns;
  readHeader(header, columns, reading);
  // Going on without a name or hectares column would index the cells at -1.
  if (!reading.problems.empty()) return reading;
  // With "," between the cells a comma cannot also be the decimal sign.
  const bool decimalComma = table.separator == ';';
  for (size_t i = 1; i < table.records.size(); ++i) readField(header, columns, decimalComma, table.records[i], reading);
  // Only when nothing else was found: refused records already explain an empty list.
  if (reading.problems.empty() && reading.fields.empty())
    reading.problems.push_back({header.line, "", "", "nessun campo sotto l'intestazione"});
  if (!reading.problems.empty()) reading.fields.clear();
  return reading;
}
