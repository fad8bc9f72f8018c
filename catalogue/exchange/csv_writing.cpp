/*
 * Builds one record at a time: csvLine joins the cells through appendCsvCell, which copies a cell
 * as it is or sends it through libcsv.
 */
#include "catalogue/exchange/csv_writing.h"

#include <csv.h>

#include <algorithm>

namespace {

bool needsQuotes(std::string_view cell) {
  // Tested first because front() and back() need a character; an empty cell is written as nothing.
  if (cell.empty()) return false;
  return cell.find_first_of(";\"\r\n") != std::string_view::npos || cell.front() == ' ' || cell.back() == ' ';
}

std::string quoted(std::string_view cell) {
  std::string out(cell.size() * 2 + 2, '\0');  // every quote doubled, plus the two around
  // csv_write returns the length it produced, so the unused tail is cut: a;b reserves 8 bytes and
  // keeps 5.
  out.resize(csv_write(out.data(), out.size(), cell.data(), cell.size()));
  return out;
}

}  // namespace

void appendCsvCell(std::string& line, std::string_view cell) {
  if (needsQuotes(cell)) {
    line += quoted(cell);
  } else {
    line += cell;
  }
}

std::string csvLine(const std::vector<std::string>& cells) {
  std::string line;
  for (size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) line += ';';
    appendCsvCell(line, cells[i]);
  }
  return line + "\r\n";
}

std::string withDecimalComma(std::string text) {
  std::replace(text.begin(), text.end(), '.', ',');
  return text;
}
