// The second half of solveLeastCost, for a caller that ran the single-
// precision method itself: the answer of its run, proven, or found again in
// double cells when the run or its proof fails.
#pragma once

#include "formulation/simplex_method.h"
#include "formulation/simplex_solver.h"

// What solveLeastCost answers for `problem` when its float method, with
// RoundOffPolicy::Report, ends as `first` on the tableau `single` (read only
// when Optimal; its cells are left as they are).
SolveResult answerOfFloatRun(const FormulationProblem& problem, SimplexTableau<float>& single,
                             const simplex::MethodRun& first);
