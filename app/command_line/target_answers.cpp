/*
 * Turns typed targets into problem data: formOfKey finds the form, targetAnswer checks and formats
 * the number, and setTarget stores the accepted text.
 */
#include "app/command_line/target_answers.h"

#include "catalogue/exchange/catalogue_csv.h"
#include "catalogue/exchange/csv_reading.h"
#include "catalogue/exchange/field_answers.h"
#include "formulation/targets_screen.h"
#include "ui/field_editor.h"

const PerNutrientForm<const char*> formKeys = {{"NP", "NM", "NL", "PM", "PL", "KC", "KS"}};

std::optional<NutrientForm> formOfKey(std::string_view key) {
  const std::string wanted = columnKey(key);
  for (NutrientForm form : nutrientForms) {
    // The catalogue's content columns are the forms in the same order, after numero and nome.
    if (wanted == columnKey(formKeys[form]) || wanted == columnKey(kCatalogueColumns[2 + static_cast<int>(form)]))
      return form;
  }
  return std::nullopt;
}

TargetAnswer targetAnswer(std::string_view cell, bool decimalComma) {
  if (trimmedCell(cell).empty()) return {"0", ""};
  const std::optional<double> value = readDecimal(cell, decimalComma);
  if (!value) return {"", "non è un numero"};
  // Measured on the number written without decimals, sign included: -99 has 3 characters and
  // passes, while -100 and 1000 have 4 and are refused.
  if (fixedDigits(*value, 0).size() > static_cast<size_t>(targetFieldWidth))
    return {"", "non entra nel campo di 3 caratteri (da -99 a 999)"};
  return {formatFixed(*value, targetFieldWidth, 0), ""};
}

void setTarget(FormulationProblem& problem, NutrientForm form, const std::string& text) {
  // The number is derived from this same text; setting one without the other would leave the
  // problem with two different targets for the form.
  problem.targetText[form] = text;
  problem.target[form] = targetUnits(text);
}

void clearTargets(FormulationProblem& problem) {
  for (NutrientForm form : nutrientForms) setTarget(problem, form, "0");
}
