#include "formulation/limits/limited_explanation.h"

#include "catalogue/nutrient_form_names.h"
#include "formulation/limits/form_codes.h"
#include "formulation/results_explanation.h"

namespace {

constexpr int kLargestTypedTarget = 999;  // a target field takes 3 characters

}  // namespace

OneMoreUnitCosts oneMoreUnitCosts(const FormulationProblem& problem, const CandidatePositions& numbers,
                                  const MixLimits& limits, const LimitedAnswer& answer) {
  OneMoreUnitCosts costs{};
  for (NutrientForm form : nutrientForms) {
    if (problem.target[form] >= kLargestTypedTarget) continue;
    FormulationProblem raised = problem;
    raised.target[form] = int16_t(problem.target[form] + 1);
    raised.targetText[form] = std::to_string(raised.target[form]);
    const LimitedAnswer more = solveWithLimits(raised, numbers, limits);
    if (more.outcome != SolveOutcome::Optimal) continue;
    costs[form].cost = more.total - answer.total;
    costs[form].pass = more.pass;
  }
  return costs;
}

std::string oneMoreUnitLine(const OneMoreUnitCosts& costs) {
  std::string line = " Costo di un'unit\x85 in pi\x97   :";
  line.resize(44, ' ');
  for (NutrientForm form : nutrientForms) line += costs[form].cost ? marginalCostText(*costs[form].cost) : " n.d.";
  return line;
}

std::string passChangeLine(const OneMoreUnitCosts& costs, int pass) {
  std::string codes;
  for (NutrientForm form : nutrientForms) {
    if (costs[form].pass == 0 || costs[form].pass == pass) continue;
    codes += (codes.empty() ? "" : ", ") + std::string(nutrientFormNames[form].code);
  }
  return codes.empty() ? "" : " Con un'unit\x85 in pi\x97 cambia il passo: " + codes;
}
