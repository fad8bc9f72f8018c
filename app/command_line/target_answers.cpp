#include "app/command_line/target_answers.h"

#include <algorithm>

#include "catalogue/exchange/csv_reading.h"
#include "catalogue/nutrient_form_names.h"
#include "console/numbers/field_rules.h"
#include "console/numbers/format_fixed.h"

std::optional<NutrientForm> formOfKey(std::string_view key) {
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
  const std::optional<double> value = acceptedNumber(*held, targetFieldWidth, 0);
  if (!value) return Failure{"non entra nel campo di 3 caratteri (da -99 a 999)"};
  return formatFixed(*value, targetFieldWidth, 0);
}

void setTarget(FormulationProblem& problem, NutrientForm form, const std::string& text) {
  problem.targetText[form] = text;
  problem.target[form] = wholeUnits(text);
}

void clearTargets(FormulationProblem& problem) {
  for (NutrientForm form : nutrientForms) setTarget(problem, form, "0");
}
