#include "catalogue/exchange/field_answers.h"

#include <cmath>
#include <cstdint>

#include "catalogue/exchange/cp437_text.h"
#include "catalogue/exchange/csv_reading.h"
#include "catalogue/exchange/spreadsheet_number.h"
#include "console/numbers/field_rules.h"
#include "console/numbers/format_fixed.h"
#include "console/numbers/number_reading.h"
#include "console/screen/cp437.h"

namespace {

constexpr int kNameWidth = 20;
constexpr int kContentWidth = 2;
constexpr int kCostWidth = 10;

// Whether `c` is the picture of one of codes 1-31: how an exported name
// shows such a byte, though no keyboard types it.
bool isPictureOfAControlCode(char32_t c) {
  for (uint8_t code = 1; code < 32; ++code)
    if (cp437ToUnicode(code) == c) return true;
  return false;
}

Failure<std::string> refused(std::string why) { return {std::move(why)}; }

bool isWhole(double x) { return std::floor(x) == x; }

// What a Number field stores for `value`.  A zero written with a minus
// sign is what the field keeps for a small negative number typed ("-0.3"
// gives "-0"): it is stored so, and an exported "-0" comes back the same.
std::string fieldText(double value, bool negative, int width, int decimals) {
  if (value == 0 && negative) return formatFixed(-0.1 / std::pow(10.0, decimals), width, decimals);
  return formatFixed(value, width, decimals);
}

std::string quotedCharacter(char32_t c) {
  std::string text = "\"";
  appendUtf8(text, c);
  return text + "\"";
}

}  // namespace

std::optional<double> readDecimal(std::string_view cell, bool decimalComma) {
  std::string_view text = trimmedCell(cell);
  std::string plain;
  size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) plain += text[i++];
  bool digits = false, separator = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      plain += c;
      digits = true;
    } else if ((c == '.' || (c == ',' && decimalComma)) && !separator) {
      // Point or comma, the text handed to textToNumber has a point. Only one separator is
      // allowed, so "1.000,50" is refused instead of being read with a thousands mark.
      plain += '.';
      separator = true;
    } else {
      return std::nullopt;
    }
  }
  if (!digits) return std::nullopt;
  return textToNumber(plain);
}

Expected<int, std::string> numberAnswer(std::string_view cell) {
  if (trimmedCell(cell).empty()) return refused("manca il numero");
  const std::optional<double> value = readDecimal(cell, false);
  if (!value || !isWhole(*value)) return refused("non è un numero intero");
  if (*value < 1 || *value > 100) return refused("fuori da 1-100");
  return static_cast<int>(*value);
}

FieldAnswer nameAnswer(std::string_view cell) {
  // Blanks at the end change nothing: the field fills the name with blanks.
  // A name of blanks alone is still an answer, as blanks typed are.
  if (!cell.empty() && cell.find_first_not_of(' ') == std::string_view::npos) return std::string(" ");
  while (!cell.empty() && cell.back() == ' ') cell.remove_suffix(1);
  std::string cp437;
  int characters = 0;
  for (size_t i = 0; i < cell.size();) {
    const std::optional<Utf8Character> decoded = decodeUtf8(cell, i);
    if (!decoded) return refused("non è testo UTF-8");
    const std::optional<uint8_t> code = unicodeToCp437(decoded->character);
    const bool fieldWouldRefuse = code ? fieldRefusesCharacter(*code) : isPictureOfAControlCode(decoded->character);
    if (fieldWouldRefuse)
      return refused("il carattere " + quotedCharacter(decoded->character) + " non è ammesso nel nome");
    if (!code)
      return refused("il carattere " + quotedCharacter(decoded->character) + " non ha un codice nella code page 437");
    cp437 += static_cast<char>(*code);
    ++characters;
    i += decoded->length;
  }
  if (characters > kNameWidth) return refused("più di 20 caratteri");
  return cp437;
}

FieldAnswer contentAnswer(std::string_view cell) {
  if (trimmedCell(cell).empty()) return std::string();
  const Expected<SpreadsheetNumber, std::string> number = readSpreadsheetNumber(cell);
  if (!number) return refused(number.error());
  if (!isWhole(number->value)) return refused("non è un numero intero");
  if (number->value < -9 || number->value > 99) return refused("fuori da -9..99");
  return fieldText(number->value, number->negative, kContentWidth, 0);
}

FieldAnswer costAnswer(std::string_view cell) {
  if (trimmedCell(cell).empty()) return std::string();
  const Expected<SpreadsheetNumber, std::string> number = readSpreadsheetNumber(cell);
  if (!number) return refused(number.error());
  if (fixedDigits(number->value, 2).size() > static_cast<size_t>(kCostWidth))
    return refused("non entra nel campo del costo (al massimo 7 cifre prima dei decimali, 6 se negativo)");
  return fieldText(number->value, number->negative, kCostWidth, 2);
}
