/*
 * Prices one more unit of each form by asking `answer` again with only that target raised.
 */
#include "formulation/marginal_costs.h"

PerNutrientForm<MarginalCost> marginalCosts(const PerNutrientForm<int16_t>& targets, double total,
                                            const TargetsAnswer& answer) {
  PerNutrientForm<MarginalCost> costs{};
  for (NutrientForm form : nutrientForms) {
    // 998 is still raised to 999; a skipped form keeps its default MarginalCost.
    if (targets[form] >= largestTypedTarget) continue;
    PerNutrientForm<int16_t> raised = targets;
    ++raised[form];
    const std::optional<AnsweredTargets> answered = answer(raised);
    if (!answered) continue;
    costs[form] = {answered->total - total + 0.0, answered->pass};  // + 0.0: never a -0
  }
  return costs;
}
