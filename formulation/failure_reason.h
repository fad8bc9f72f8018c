// Why a least-cost calculation found no answer, in one line of at most 79
// characters that a user can act on: which target no fertiliser can supply,
// or which fertiliser's price makes the cheapest mix meaningless.  Shown on
// the screen below the failure message and wherever else a failure is told.
#pragma once

#include <string>

#include "formulation/formulation_problem.h"
#include "formulation/simplex_solver.h"

constexpr int failureReasonWidth = 79;

// The reason for an Infeasible or Unreliable result; "" for Optimal.
//
// Infeasible: with targets as minimums and no content below 0, a problem has
// no answer exactly when some target above 0 is in a form that no candidate
// contains, so the reason names those forms (or says there is no candidate
// at all).  Only a negative content can make it infeasible otherwise; the
// reason then says that the targets and the catalogue do not go together.
//
// Unreliable: a candidate with a negative cost makes the cost fall without
// limit, so the reason names those candidates; otherwise the calculation
// itself gave up and the reason asks for the catalogue data to be checked.
std::string solveFailureReason(const FormulationProblem& problem, const SolveResult& result);

// "Soluzione Impossibile !!" for Infeasible, "Soluzione non attendibile !!"
// otherwise: the message the screen shows above the reason.
const char* solveFailureMessage(SolveOutcome outcome);
