#include "formulation/screens/targets_screen.h"

#include <optional>

#include "console/numbers/number_text.h"
#include "console/numbers/single_precision.h"
#include "console/run_time_error.h"
#include "console/screen/text_console.h"
#include "ui/field_editor.h"
#include "ui/yes_no.h"

namespace {

struct TargetField {
  int row;
  const char* label;  // 13 characters: the field opens in column 14
};

// In NutrientForm order; rows 13 and 16 stay empty between the elements.
constexpr PerNutrientForm<TargetField> kTargetFields = {{{
    {10, " N  Pronto : "},
    {11, " N  Medio  : "},
    {12, " N  Lento  : "},
    {14, " P  Medio  : "},
    {15, " P  Lento  : "},
    {17, " K  Clor.  : "},
    {18, " K  Solf.  : "},
}}};

}  // namespace

int16_t targetUnits(const std::string& text) {
  const std::optional<double> reading = textToNumber(text);
  if (!reading) return 0;
  const std::optional<int16_t> units = roundToInt16(*reading);
  if (!units) {
    raiseRunTimeError(RunTimeError::Overflow);
    return 0;
  }
  return *units;
}

bool readTargets(TextConsole& console, FormulationProblem& problem) {
  console.moveCursor(7, 13);
  console.writeText("Unit\x85 da apportare per elemento/Ha.:", PrintEnding::Stay);

  FieldEditor editor;
  for (NutrientForm form : nutrientForms) {
    const TargetField& field = kTargetFields[form];
    console.moveCursor(field.row, 1);
    console.writeText(field.label, PrintEnding::Stay);
    editor.edit(console, targetFieldWidth, FieldKind::Number, 0);
    problem.targetText[form] = editor.text.empty() ? "0" : editor.text;
  }

  console.moveCursor(22, 34);
  console.writeText("Confermi ? ", PrintEnding::Stay);
  if (askYesNo(console) != 'S') return false;

  console.setColour(Colour::Yellow, Colour::Black);
  for (NutrientForm form : nutrientForms) problem.target[form] = targetUnits(problem.targetText[form]);
  return true;
}
