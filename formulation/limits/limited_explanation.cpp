/*
 * Prices one more unit of each target by solving the whole question again with that target raised,
 * and subtracting today's total.
 */
#include "formulation/limits/limited_explanation.h"

namespace {

constexpr int kLargestTypedTarget = 999;  // a target field takes 3 characters

}  // namespace

OneMoreUnitCosts oneMoreUnitCosts(const FormulationProblem& problem, const CandidatePositions& numbers,
                                  const MixLimits& limits, const LimitedAnswer& answer) {
  LoadedPasses loaded;
  return oneMoreUnitCosts(problem, numbers, limits, answer, loaded);
}

OneMoreUnitCosts oneMoreUnitCosts(const FormulationProblem& problem, const CandidatePositions& numbers,
                                  const MixLimits& limits, const LimitedAnswer& answer, LoadedPasses& loaded) {
  OneMoreUnitCosts costs{};
  for (NutrientForm form : nutrientForms) {
    // A raised 999 would need a fourth character, so its cost stays empty.
    if (problem.target[form] >= kLargestTypedTarget) continue;
    FormulationProblem raised = problem;
    raised.target[form] = int16_t(problem.target[form] + 1);
    // The text is kept in step with the number it spells.
    raised.targetText[form] = std::to_string(raised.target[form]);
    const LimitedAnswer more = solveWithLimits(raised, numbers, limits, loaded);
    if (more.outcome != SolveOutcome::Optimal) continue;
    // Nothing holds this above zero: the raised question may be answered by the other pass.
    costs[form].cost = more.total - answer.total;
    costs[form].pass = more.pass;
  }
  return costs;
}
