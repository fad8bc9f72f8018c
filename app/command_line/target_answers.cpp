/*
 * Reads nutrient keys and target values from text and puts them into a problem. There are two
 * readings of a value: targetAnswer follows the screen field's own rules, while strictTargetAnswer
 * takes plain integers only. Both end in formatFixed with the same width, so setTarget receives
 * the same text for the same number.
 */
#include "app/command_line/target_answers.h"

#include <algorithm>

#include "catalogue/exchange/csv_reading.h"
#include "catalogue/nutrient_form_names.h"
#include "console/numbers/field_rules.h"
#include "console/numbers/format_fixed.h"

std::optional<NutrientForm> formOfKey(std::string_view key) {
  // Both sides go through columnKey, so case and blanks cannot make a match fail; the first form
  // that matches is returned.
  const std::string wanted = columnKey(key);
  for (NutrientForm form : nutrientForms) {
    const NutrientFormNames& names = nutrientFormNames[form];
    if (wanted == columnKey(names.code) || wanted == columnKey(names.csvHeader)) return form;
  }
  return std::nullopt;
}

TargetAnswer targetAnswer(std::string_view typed) {
  if (typed.empty()) return std::string("0");
  const std::optional<std::string> held = typedText(typed, targetFieldWidth);
  if (!held) {
    // Into a field with room for it, a key is refused only for what it is.
    const bool refusedCharacter = std::any_of(
        typed.begin(), typed.end(), [](char key) { return fieldRefusesCharacter(static_cast<uint8_t>(key)); });
    return Failure{refusedCharacter
                       ? "il campo non accetta la virgola, i due punti, le virgolette né i caratteri di controllo"
                       : "non entra nel campo di 3 caratteri"};
  }
  // Text that fits may still hold a number that does not: "1e3" is three characters, but 1000
  // needs four.
  const std::optional<double> value = acceptedNumber(*held, targetFieldWidth, 0);
  if (!value) return Failure{"non entra nel campo di 3 caratteri (da -99 a 999)"};
  return formatFixed(*value, targetFieldWidth, 0);
}

TargetAnswer strictTargetAnswer(std::string_view written) {
  const std::string_view text = trimmedCell(written);
  if (text.empty()) return std::string("0");
  const size_t digitsFrom = text.front() == '-' || text.front() == '+' ? 1 : 0;
  const std::string_view digits = text.substr(digitsFrom);
  // The test for empty digits refuses a lone sign, since all_of is true for an empty range.
  const bool allDigits =
      !digits.empty() && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (!allDigits) return Failure{"non è un numero intero"};
  // Leading zeros aside, more than three digits is beyond the range whatever they are.
  const std::string_view significant = digits.substr(std::min(digits.find_first_not_of('0'), digits.size()));
  // Capped before std::stoi, which would throw on a very long number. "00045" leaves "45" and
  // gives 45, "000" leaves nothing and gives 0, and "12345" becomes 1000, out of range with either
  // sign.
  const int magnitude = significant.size() > 3 ? 1000 : (significant.empty() ? 0 : std::stoi(std::string(significant)));
  const int value = text.front() == '-' ? -magnitude : magnitude;
  if (value < -99 || value > 999) return Failure{"fuori da -99..999"};
  return formatFixed(value, targetFieldWidth, 0);
}

void setTarget(FormulationProblem& problem, NutrientForm form, const std::string& text) {
  // Text and number are set together, the number derived from the text, so the two cannot
  // disagree.
  problem.targetText[form] = text;
  problem.target[form] = wholeUnits(text);
}

void clearTargets(FormulationProblem& problem) {
  for (NutrientForm form : nutrientForms) setTarget(problem, form, "0");
}
