#include "catalogue/exchange/csv_reading.h"

#include <csv.h>

#include <algorithm>
#include <string>

namespace {

// What the libcsv callbacks build up.
struct Collector {
  CsvTable* table;
  std::vector<std::string> cells;
  int line = 1;        // the line of the byte being fed
  int recordLine = 1;  // the line the record being read started on
  bool betweenRecords = true;
};

void onField(void* data, size_t length, void* context) {
  auto& collector = *static_cast<Collector*>(context);
  collector.cells.emplace_back(data == nullptr ? "" : std::string(static_cast<const char*>(data), length));
}

void onRecordEnd(int /*terminator*/, void* context) {
  auto& collector = *static_cast<Collector*>(context);
  const bool allEmpty =
      std::all_of(collector.cells.begin(), collector.cells.end(), [](const std::string& c) { return c.empty(); });
  if (!allEmpty) collector.table->records.push_back({collector.recordLine, std::move(collector.cells)});
  collector.cells.clear();
  collector.betweenRecords = true;
}

// What a libcsv error means to the one who wrote the file.  In strict mode
// a parse error is always a quote where RFC 4180 allows none.
std::string csvErrorText(int error) {
  switch (error) {
    case CSV_EPARSE: return "virgolette fuori posto";
    case CSV_ENOMEM:
    case CSV_ETOOBIG: return "memoria esaurita";
    default: return "errore di lettura";
  }
}

// RFC 4180: blanks belong to the field; libcsv would trim them.
int noBlankIsPadding(unsigned char) { return 0; }

}  // namespace

std::string_view withoutByteOrderMark(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  return text;
}

char separatorOfHeader(std::string_view text) {
  bool quoted = false;
  for (char c : text) {
    if (c == '"') quoted = !quoted;
    if (!quoted && (c == '\n' || c == '\r')) break;
    if (!quoted && c == ';') return ';';
  }
  return ',';
}

CsvTable readCsv(std::string_view text) {
  CsvTable table;
  table.separator = separatorOfHeader(text);
  csv_parser parser;
  csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI | CSV_APPEND_NULL);
  csv_set_delim(&parser, static_cast<unsigned char>(table.separator));
  csv_set_space_func(&parser, noBlankIsPadding);
  Collector collector{&table, {}};
  // Fed a byte at a time so that every record knows the line it starts on.
  // A line ends in LF, CR LF or, as old spreadsheets write, CR alone.
  char previous = '\0';
  for (char c : text) {
    if (collector.betweenRecords && c != '\n' && c != '\r') {
      collector.recordLine = collector.line;
      collector.betweenRecords = false;
    }
    if (csv_parse(&parser, &c, 1, onField, onRecordEnd, &collector) != 1) {
      table.error = csvErrorText(csv_error(&parser));
      table.errorLine = collector.line;
      csv_free(&parser);
      return table;
    }
    if (c == '\r' || (c == '\n' && previous != '\r')) ++collector.line;
    previous = c;
  }
  if (csv_fini(&parser, onField, onRecordEnd, &collector) != 0) {
    table.error = "virgolette non chiuse";
    table.errorLine = collector.recordLine;
  }
  csv_free(&parser);
  return table;
}

std::string_view trimmedCell(std::string_view cell) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!cell.empty() && blank(cell.front())) cell.remove_prefix(1);
  while (!cell.empty() && blank(cell.back())) cell.remove_suffix(1);
  return cell;
}

std::string columnKey(std::string_view name) {
  std::string key;
  for (char c : name) {
    if (c == ' ' || c == '\t') continue;
    key += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return key;
}

std::string unknownColumnWhy(std::string_view cell, size_t index, const std::string& unknown) {
  if (!trimmedCell(cell).empty()) return unknown;
  return "la colonna " + std::to_string(index + 1) + " non ha nome";
}
