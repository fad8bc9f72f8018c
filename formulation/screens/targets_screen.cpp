/*
 * Asks for one target per nutrient form, each on its own fixed row, and stores the typed text in
 * the problem as each field closes. The numbers are derived from those texts in a second pass,
 * only once the user confirms.
 */
#include "formulation/screens/targets_screen.h"

#include "catalogue/nutrient_form_names.h"
#include "console/numbers/field_rules.h"
#include "console/screen/text_console.h"
#include "ui/field_editor.h"
#include "ui/yes_no.h"

namespace {

// Rows 13 and 16 stay empty between the elements.
constexpr PerNutrientForm<int> kTargetRows = {{10, 11, 12, 14, 15, 17, 18}};

// 13 characters: the field opens in column 14.
std::string targetLabel(NutrientForm form) { return " " + std::string(nutrientFormNames[form].screenLabel) + " : "; }

}  // namespace

bool readTargets(TextConsole& console, FormulationProblem& problem) {
  console.moveCursor(7, 13);
  console.writeText("Unit\x85 da apportare per elemento/Ha.:", PrintEnding::Stay);

  // One editor serves all the fields, so its text is copied out before the next edit.
  FieldEditor editor;
  for (NutrientForm form : nutrientForms) {
    console.moveCursor(kTargetRows[form], 1);
    console.writeText(targetLabel(form), PrintEnding::Stay);
    editor.edit(console, targetFieldWidth, FieldKind::Number, 0);
    problem.targetText[form] = editor.text.empty() ? "0" : editor.text;
  }

  console.moveCursor(22, 34);
  console.writeText("Confermi ? ", PrintEnding::Stay);
  // By now targetText already holds the new entries, while target still has its earlier values.
  if (askYesNo(console) != 'S') return false;

  console.setColour(Colour::Yellow, Colour::Black);
  for (NutrientForm form : nutrientForms) problem.target[form] = wholeUnits(problem.targetText[form]);
  return true;
}
