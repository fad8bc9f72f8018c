// Numbers as people write them in a spreadsheet, read back.  The input
// gives a number of hundredths and how it is written: the decimal mark,
// thousands grouping by dot, comma, space or no-break space, a euro sign
// before or after, a percent sign.  Properties:
//  - a number written so that it cannot mean anything else reads as itself;
//  - one that could be a thousands group or decimals alike is refused, with
//    the reason;
//  - any bytes at all are read without a crash, a value read is finite and
//    a refusal says why.
#include <cmath>
#include <cstdint>
#include <string>

#include "catalogue/exchange/spreadsheet_number.h"
#include "console/run_time_error.h"
#include "fuzz/support/fuzz_support.h"

namespace {

// `digits` grouped by threes from the right with `mark` between the groups.
std::string grouped(const std::string& digits, const std::string& mark) {
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += mark;
    out += digits[i];
  }
  return out;
}

void checkAnyBytes(const uint8_t* data, size_t size) {
  const std::string cell(reinterpret_cast<const char*>(data), size);
  const Expected<SpreadsheetNumber, std::string> number = readSpreadsheetNumber(cell);
  require(number ? std::isfinite(number->value) : !number.error().empty(),
          "a value read is finite; a refusal says why");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  setRunTimeErrorHandler(ignoreRunTimeError);  // digits beyond the double range raise Overflow
  checkAnyBytes(data, size);
  InputBytes in{data, size};
  uint32_t hundredths = 0;
  for (int i = 0; i < 4; ++i) hundredths = (hundredths << 8) | in.next();
  hundredths %= 1000000000;  // up to 9,999,999.99
  const uint8_t style = in.next();
  const bool negative = style & 1;
  const bool commaDecimal = style & 2;
  const int grouping = (style >> 2) & 3;  // none, the other mark, a space, a no-break space
  const int sign = (style >> 4) & 3;      // none, "€ " before, " €" after, "%"
  const bool withDecimals = style & 64;

  const std::string integer = std::to_string(hundredths / 100);
  std::string fraction = std::to_string(hundredths % 100);
  if (fraction.size() < 2) fraction.insert(0, "0");
  const std::string groupMark[] = {"", commaDecimal ? "." : ",", " ", "\xC2\xA0"};
  std::string text = grouped(integer, groupMark[grouping]);
  if (withDecimals) text += (commaDecimal ? "," : ".") + fraction;
  if (negative) text.insert(0, "-");
  if (sign == 1) text.insert(0, "\xE2\x82\xAC ");
  if (sign == 2) text += " \xE2\x82\xAC";
  if (sign == 3) text += "%";

  const Expected<SpreadsheetNumber, std::string> number = readSpreadsheetNumber(text);
  const double expected = (negative ? -1.0 : 1.0) * (withDecimals ? hundredths / 100.0 : double(hundredths / 100));
  // A grouping mark written once, before exactly three digits and no
  // decimals, could as well be a decimal point.
  const bool groupedOnce = grouping == 1 && integer.size() > 3 && integer.size() <= 6;
  if (!withDecimals && groupedOnce) {
    require(!number && number.error().find("ambiguo") != std::string::npos, "an ambiguous number is refused");
    return 0;
  }
  require(number.hasValue(), "a number written as people write it is read");
  require(std::fabs(number->value - expected) < 1e-6 * std::max(1.0, std::fabs(expected)),
          "a number written as people write it reads as itself");
  require(number->negative == negative, "its sign is kept");
  return 0;
}
