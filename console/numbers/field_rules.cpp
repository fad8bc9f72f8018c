#include "console/numbers/field_rules.h"

#include "console/numbers/format_fixed.h"
#include "console/numbers/number_reading.h"
#include "console/numbers/single_precision.h"
#include "console/run_time_error.h"

bool fieldRefusesCharacter(uint8_t key) { return key < 32 || key == ',' || key == ':' || key == '"'; }

std::string keyAddition(const std::string& typed, uint8_t key, int width) {
  if (fieldRefusesCharacter(key) || static_cast<int>(typed.size()) >= width) return "";
  if (key == '*' && static_cast<int>(typed.size()) <= width - 3) return "000";
  return std::string(1, static_cast<char>(key));
}

std::optional<std::string> typedText(std::string_view keys, int width) {
  std::string typed;
  for (char key : keys) {
    const std::string addition = keyAddition(typed, static_cast<uint8_t>(key), width);
    if (addition.empty()) return std::nullopt;
    typed += addition;
  }
  return typed;
}

std::optional<double> acceptedNumber(const std::string& typed, int width, int decimals) {
  const std::optional<double> number = textToNumber(typed);
  if (!number || fixedDigits(*number, decimals).size() > static_cast<size_t>(width)) return std::nullopt;
  return number;
}

int16_t wholeUnits(std::string_view text) {
  const std::optional<double> reading = textToNumber(text);
  if (!reading) return 0;
  const std::optional<int16_t> units = roundToInt16(*reading);
  if (!units) {
    raiseRunTimeError(RunTimeError::Overflow);
    return 0;
  }
  return *units;
}
