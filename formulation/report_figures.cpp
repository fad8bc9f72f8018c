#include "formulation/report_figures.h"

#include <cmath>

#include "console/numbers/number_reading.h"
#include "console/numbers/single_precision.h"

namespace {

// A whole number of units as the report shows it.  Within 16 bits it is the
// value rounded half to even; beyond, the same rounding is kept at its true
// size, still typed as a whole number, so the units template shows it whole
// behind its "%" instead of a wrapped or clipped figure.
NumericValue unitsValue(double units) {
  if (std::optional<int16_t> whole = roundToInt16(units)) return NumericValue::integer(*whole);
  return {NumericType::Integer, std::nearbyint(units)};
}

ReportLine lineOf(const CandidateFertiliser& candidate, int c, float quantity) {
  ReportLine line{c, quantity, storeSingle(double(quantity) * double(candidate.costPerQuintal)), {}};
  for (NutrientForm form : nutrientForms)
    line.units[form] = unitsValue(double(candidate.content[form]) * double(quantity));
  return line;
}

}  // namespace

ReportFigures reportFigures(const SolveResult& result, const FormulationProblem& problem) {
  ReportFigures figures;
  PerNutrientForm<double> supplied{};
  for (int c = 1; c <= problem.candidateCount; ++c) {
    if (!result.shown(c)) continue;
    figures.lines.push_back(lineOf(problem.candidates[c], c, result.shownQuantity[size_t(c)]));
    for (NutrientForm form : nutrientForms) supplied[form] += figures.lines.back().units[form].value;
  }
  for (NutrientForm form : nutrientForms) figures.supplied[form] = unitsValue(supplied[form]);
  figures.totalCost = result.shownTotal;
  if (figures.totalCost == 0.0f) figures.totalCost = 0.0f;  // nothing used: 0.00, never a negative zero
  for (NutrientForm form : nutrientForms)
    figures.targets[form] = NumericValue::real(textToNumber(problem.targetText[form]).value_or(0.0));
  return figures;
}
