// Reading the CSV files spreadsheets write (RFC 4180): ";", "," or a tab
// between fields, quoted fields with doubled quotes inside, LF or CR LF line ends,
// UTF-8 with or without a byte-order mark.  Parsed by libcsv.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct CsvRecord {
  int line;                        // the line of the file the record starts on, from 1
  std::vector<std::string> cells;  // as written, blanks kept, quotes removed
};

// How reading a text went.
struct CsvScan {
  char separator = ';';
  // Why the text is no CSV (an unclosed quote, a stray quote), and where; empty when it is.
  std::string error;
  int errorLine = 0;
  bool stopped = false;  // the taker refused a record: the rest was not read
};

struct CsvTable : CsvScan {
  std::vector<CsvRecord> records;  // the header first; records whose cells are all empty left out
  int tooManyRecordsFrom = 0;      // the line of the first record beyond the most asked for; 0 when none
};

// The text without a leading UTF-8 byte-order mark.
std::string_view withoutByteOrderMark(std::string_view text);

// The separator of the first line: the one of ";", tab and "," it has most
// often outside quotes (";" before tab before "," when as often); "," when
// it has none.
char separatorOfHeader(std::string_view text);

// Takes one record, which it may move from; false when it wants no more.
using CsvRecordTaker = std::function<bool(CsvRecord& record)>;

// Hands the records of `text` (byte-order mark already removed) to `take`
// one by one, in order, the separator taken from its first line: nothing of
// the text is held beyond the record being read.
CsvScan scanCsv(std::string_view text, const CsvRecordTaker& take);

// The records of `text` in a table, at most `mostRecords` of them: reading
// stops at the record after, whose line is noted.
CsvTable readCsv(std::string_view text, size_t mostRecords = SIZE_MAX);

// The cell with the blanks and tabs around it removed.
std::string_view trimmedCell(std::string_view cell);

// A header's column name without case (ASCII) and blanks, for matching.
std::string columnKey(std::string_view name);

// Whether a header cell names no column.  Spreadsheets end their lines with
// empty columns of their own ("...;costo;;"): readers ignore such a column
// as long as every cell under it is empty.
bool isUnnamedColumn(std::string_view headerCell);

// The first cell of `record` that holds a value under an unnamed column of
// `header` (same number of cells); npos when there is none.
size_t valueInUnnamedColumn(const CsvRecord& header, const CsvRecord& record);

// Why that value is refused, the column told by its place (`index` from 0):
// "la colonna 11 non ha nome e deve restare vuota".
std::string unnamedColumnWhy(size_t index);
