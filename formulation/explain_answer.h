// The explanation of an answer of solveLeastCost, figures and order.
#pragma once

#include "formulation/answer_explanation.h"
#include "formulation/formulation_problem.h"
#include "formulation/marginal_costs.h"
#include "formulation/simplex_solver.h"

// Targets answered by solveLeastCost over the candidates of `problem`, with
// the certified total.
TargetsAnswer leastCostAnswers(const FormulationProblem& problem);

// For an Optimal result: its pass and total, the marginal cost of each form
// by solving again, and the entry price of each candidate without a line
// over the face of its optimal duals.  For any other result: an explanation
// with no figures (certified false).
AnswerExplanation explainAnswer(const FormulationProblem& problem, const SolveResult& result);
