#include "catalogue/exchange/csv_reading.h"

#include <csv.h>

#include <algorithm>
#include <string>

namespace {

// What the libcsv callbacks build up.
struct Collector {
  const CsvRecordTaker* take;
  bool stopped = false;  // the taker wants no more records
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
  if (!allEmpty && !collector.stopped) {
    CsvRecord record{collector.recordLine, std::move(collector.cells)};
    collector.stopped = !(*collector.take)(record);
  }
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

// A text without a quote, read as libcsv reads it but without a call per
// byte: each line is one record, split at every separator; an empty line
// or one of empty cells gives none.  The lines are counted as scanCsv counts
// them (LF, CR LF or CR ending one).
CsvScan scanUnquoted(std::string_view text, CsvScan table, const CsvRecordTaker& take) {
  CsvRecord record{1, {}};
  int line = 1;
  char previous = '\0';
  const char separator = table.separator;
  for (size_t start = 0; start < text.size();) {
    size_t at = start;
    bool anyValue = false;
    record.cells.clear();
    size_t cellStart = start;
    while (at < text.size() && text[at] != '\r' && text[at] != '\n') {
      if (text[at] == separator) {
        record.cells.emplace_back(text.substr(cellStart, at - cellStart));
        anyValue = anyValue || at > cellStart;
        cellStart = at + 1;
      }
      ++at;
    }
    if (at > start) {
      record.cells.emplace_back(text.substr(cellStart, at - cellStart));
      anyValue = anyValue || at > cellStart;
      record.line = line;
      if (anyValue && !take(record)) {
        table.stopped = true;
        return table;
      }
    }
    const size_t end = at < text.size() ? at + 1 : at;
    const char last = text[end - 1];
    if (last == '\r' || (last == '\n' && (end - start > 1 || previous != '\r'))) ++line;
    previous = last;
    start = end;
  }
  return table;
}

}  // namespace

std::string_view withoutByteOrderMark(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  return text;
}

char separatorOfHeader(std::string_view text) {
  // The one of ";", tab and "," that the first line has most often outside
  // quotes, in that order when as often; "," when it has none.
  size_t semicolons = 0, tabs = 0, commas = 0;
  bool quoted = false;
  for (char c : text) {
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '\n' || c == '\r') break;
    semicolons += c == ';';
    tabs += c == '\t';
    commas += c == ',';
  }
  if (semicolons > 0 && semicolons >= tabs && semicolons >= commas) return ';';
  if (tabs > 0 && tabs >= commas) return '\t';
  return ',';
}

CsvScan scanCsv(std::string_view text, const CsvRecordTaker& take) {
  CsvScan table;
  table.separator = separatorOfHeader(text);
  if (text.find('"') == std::string_view::npos) return scanUnquoted(text, table, take);
  csv_parser parser;
  csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI | CSV_APPEND_NULL);
  csv_set_delim(&parser, static_cast<unsigned char>(table.separator));
  csv_set_space_func(&parser, noBlankIsPadding);
  Collector collector{&take, false, {}};
  // Fed a line at a time, up to and with its line end, so that every record
  // knows the line it starts on: a record ends only at a line end.  A line
  // ends in LF, CR LF or, as old spreadsheets write, CR alone.
  char previous = '\0';
  for (size_t start = 0; start < text.size();) {
    const size_t lineEnd = text.find_first_of("\r\n", start);
    const size_t end = lineEnd == std::string_view::npos ? text.size() : lineEnd + 1;
    if (collector.betweenRecords && lineEnd != start) {
      collector.recordLine = collector.line;
      collector.betweenRecords = false;
    }
    if (csv_parse(&parser, text.data() + start, end - start, onField, onRecordEnd, &collector) != end - start) {
      table.error = csvErrorText(csv_error(&parser));
      table.errorLine = collector.line;
      csv_free(&parser);
      return table;
    }
    if (collector.stopped) {
      table.stopped = true;
      csv_free(&parser);
      return table;
    }
    const char last = text[end - 1];
    if (last == '\r' || (last == '\n' && (end - start > 1 || previous != '\r'))) ++collector.line;
    previous = last;
    start = end;
  }
  if (csv_fini(&parser, onField, onRecordEnd, &collector) != 0) {
    table.error = "virgolette non chiuse";
    table.errorLine = collector.recordLine;
  }
  table.stopped = collector.stopped;
  csv_free(&parser);
  return table;
}

CsvTable readCsv(std::string_view text, size_t mostRecords) {
  CsvTable table;
  const CsvScan scan = scanCsv(text, [&](CsvRecord& record) {
    if (table.records.size() == mostRecords) {
      table.tooManyRecordsFrom = record.line;
      return false;
    }
    table.records.push_back(std::move(record));
    return true;
  });
  table.separator = scan.separator;
  table.error = scan.error;
  table.errorLine = scan.errorLine;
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

bool isUnnamedColumn(std::string_view headerCell) { return trimmedCell(headerCell).empty(); }

size_t valueInUnnamedColumn(const CsvRecord& header, const CsvRecord& record) {
  for (size_t i = 0; i < header.cells.size() && i < record.cells.size(); ++i)
    if (isUnnamedColumn(header.cells[i]) && !trimmedCell(record.cells[i]).empty()) return i;
  return std::string::npos;
}

std::string unnamedColumnWhy(size_t index) {
  return "la colonna " + std::to_string(index + 1) + " non ha nome e deve restare vuota";
}
