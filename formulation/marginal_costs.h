// What one more unit of each nutrient form costs, by asking again: the answer
// for the targets with that one raised by a unit, less today's total.  Any
// way of answering targets will do, so a problem with more conditions than
// the targets (limits on the mix) gets its figures the same way.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "formulation/answer_explanation.h"

// What a way of answering targets gives: the total cost and the pass (1
// exact, 2 minimums) that answered.
struct AnsweredTargets {
  double total = 0.0;
  int pass = 0;
};

// Nothing when the targets have no answer at all.
using TargetsAnswer = std::function<std::optional<AnsweredTargets>(const PerNutrientForm<int16_t>& targets)>;

// The largest target the targets screen lets a user type.
constexpr int16_t largestTypedTarget = 999;

// total(t + e_k) - total(t) for each form k, with the pass of each raised
// answer; "not available" for a target that cannot be raised and typed, or
// whose raise has no answer.
PerNutrientForm<MarginalCost> marginalCosts(const PerNutrientForm<int16_t>& targets, double total,
                                            const TargetsAnswer& answer);
