// Writing CSV for spreadsheets: ";" between fields, CR LF line ends, quotes
// only where RFC 4180 needs them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The cells joined by ";" and ended by CR LF; a cell holding ";", a quote,
// a line break or a blank at either end is quoted, its quotes doubled.
std::string csvLine(const std::vector<std::string>& cells);

// The cell as csvLine writes it, added to the end of `line`.
void appendCsvCell(std::string& line, std::string_view cell);

// A number's text with its decimal point written as a comma.
std::string withDecimalComma(std::string text);
