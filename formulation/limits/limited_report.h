// Everything the results show for a question under limits, computed once
// for the screen and for the command line's text, CSV and JSON: the answer,
// what one more unit of each target costs, the binding limits with their
// figures, and, when there is no answer, the conflicting limits or the
// reason the targets alone have none.
#pragma once

#include <string>
#include <vector>

#include "formulation/limits/binding_limits.h"
#include "formulation/limits/entry_prices.h"
#include "formulation/limits/limited_explanation.h"

struct LimitedReport {
  LimitedAnswer answer;
  OneMoreUnitCosts oneMoreUnit{};          // Optimal only
  std::vector<BindingLimit> binding;       // Optimal only
  std::vector<LimitedEntryPrice> entries;  // Optimal linear answers only
  std::vector<size_t> conflict;            // Infeasible within the limits while the targets alone have an answer
  std::string failureReason;               // not Optimal: row 24's line, code page 437
};

LimitedReport limitedReport(const FormulationProblem& problem, const CandidatePositions& numbers,
                            const MixLimits& limits);

// The lines below the objective line: the pass, the cost of one more unit,
// the forms whose one more unit another pass answers, the prices the
// unused fertilisers must fall below (at most four, as without limits),
// then one line per binding limit.
std::vector<std::string> limitedExplanationLines(const LimitedReport& report, const FormulationProblem& problem,
                                                 const CandidatePositions& numbers, const MixLimits& limits);
