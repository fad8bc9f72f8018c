// Reading the CSV files spreadsheets write (RFC 4180): ";" or "," between
// fields, quoted fields with doubled quotes inside, LF or CR LF line ends,
// UTF-8 with or without a byte-order mark.  Parsed by libcsv.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct CsvRecord {
  int line;                        // the line of the file the record starts on, from 1
  std::vector<std::string> cells;  // as written, blanks kept, quotes removed
};

struct CsvTable {
  char separator = ';';
  std::vector<CsvRecord> records;  // the header first; records whose cells are all empty left out
  // Why the text is no CSV (an unclosed quote, a stray quote), and where; empty when it is.
  std::string error;
  int errorLine = 0;
};

// The text without a leading UTF-8 byte-order mark.
std::string_view withoutByteOrderMark(std::string_view text);

// ";" when the first line has one outside quotes, "," otherwise.
char separatorOfHeader(std::string_view text);

// Splits `text` (byte-order mark already removed) into records, the
// separator taken from its first line.
CsvTable readCsv(std::string_view text);

// The cell with the blanks and tabs around it removed.
std::string_view trimmedCell(std::string_view cell);

// A header's column name without case (ASCII) and blanks, for matching.
std::string columnKey(std::string_view name);

// Why header cell `index` (from 0) names no column the reader knows:
// `unknown` for a name, the cell's place for a blank one, which has no name
// to quote ("la colonna 11 non ha nome").
std::string unknownColumnWhy(std::string_view cell, size_t index, const std::string& unknown);
