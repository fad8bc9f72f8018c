// Writing CSV for spreadsheets: ";" between fields, CR LF line ends, quotes
// only where RFC 4180 needs them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The cells joined by ";" and ended by CR LF; a cell holding ";", a quote,
// a line break or a blank at either end is quoted, its quotes doubled.
std::string csvLine(const std::vector<std::string>& cells);

// A number's text with its decimal point written as a comma.
std::string withDecimalComma(std::string text);
