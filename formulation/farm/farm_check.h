// A farm plan checked against the question's original data in double and
// whole numbers, trusting nothing of the library that found it.
#pragma once

#include <string>

#include "formulation/farm/farm_plan.h"

// "" when every field's doses meet its targets (exactly in pass 1, at least
// in pass 2) and are not negative, every bag count is whole and not
// negative, bags x size + stock covers what is spread, and the plan's cost
// is the cost of what it buys; else what fails.
std::string farmPlanProblem(const FarmQuestion& question, const FarmPlan& plan);
