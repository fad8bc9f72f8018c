// What one more unit of each target costs under the same limits: the
// question re-solved (both passes) with that target one higher, less
// today's total, so the figure is what typing the target one higher gives.
#pragma once

#include <optional>
#include <string>

#include "formulation/limits/limited_solver.h"

struct OneMoreUnit {
  std::optional<double> cost;  // nothing when the raised question has no answer or cannot be typed
  int pass = 0;                // the pass that answered it; 0 for none
};

using OneMoreUnitCosts = PerNutrientForm<OneMoreUnit>;

// `answer` is Optimal for these targets and limits.
OneMoreUnitCosts oneMoreUnitCosts(const FormulationProblem& problem, const CandidatePositions& numbers,
                                  const MixLimits& limits, const LimitedAnswer& answer);
// The same, each raised question solved by `loaded` (see solveWithLimits).
OneMoreUnitCosts oneMoreUnitCosts(const FormulationProblem& problem, const CandidatePositions& numbers,
                                  const MixLimits& limits, const LimitedAnswer& answer, LoadedPasses& loaded);
