// What the fields would cost bought one by one as the per-hectare answers
// say: each field's quintals per hectare times its area, rounded up to
// whole bags field by field, the store left aside; a loose fertiliser
// bought as it is spread, at its price per quintal.
#pragma once

#include <vector>

#include "formulation/farm/farm_data.h"
#include "formulation/simplex_solver.h"

// `answers`: the Optimal per-hectare answer of each field, in order.
double roundedUpFieldsCost(const FarmQuestion& question, const std::vector<SolveResult>& answers);
