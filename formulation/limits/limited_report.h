// Everything the results show for a question under limits, computed once
// for the screen and for the command line's text, CSV and JSON: the answer,
// what one more unit of each target costs, the binding limits with their
// figures, and, when there is no answer, the conflicting limits or the
// reason the targets alone have none.
#pragma once

#include <string>
#include <vector>

#include "formulation/answer_explanation.h"
#include "formulation/limits/binding_limits.h"
#include "formulation/limits/entry_prices.h"
#include "formulation/limits/limited_explanation.h"
#include "formulation/report_rows.h"

struct LimitedReport {
  LimitedAnswer answer;
  OneMoreUnitCosts oneMoreUnit{};          // Optimal only
  std::vector<BindingLimit> binding;       // Optimal only
  std::vector<LimitedEntryPrice> entries;  // Optimal only; a mixed-integer answer's found by re-solving
  std::vector<size_t> conflict;            // Infeasible within the limits while the targets alone have an answer
  std::string failureReason;               // not Optimal: row 24's line, code page 437
};

LimitedReport limitedReport(const FormulationProblem& problem, const CandidatePositions& numbers,
                            const MixLimits& limits);
// The same with the passes' models of `loaded` (with loaded.afresh every
// question solved afresh).
LimitedReport limitedReport(const FormulationProblem& problem, const CandidatePositions& numbers,
                            const MixLimits& limits, LoadedPasses& loaded);

// The answer's explanation in the record of the answers without limits:
// one more unit re-solved within the limits, the entry prices over the
// limited programme's optimal duals (by re-solving for a mixed-integer
// answer), in the same order.
AnswerExplanation limitedExplanation(const LimitedReport& report, const FormulationProblem& problem);

// The lines below the objective line: those of that explanation as the
// answers without limits write them, then one line per binding limit.
std::vector<std::string> limitedExplanationLines(const LimitedReport& report, const FormulationProblem& problem,
                                                 const CandidatePositions& numbers, const MixLimits& limits);

// The most fertiliser lines the results list: an optimal basis holds seven,
// but doses forced in by limits can be more, and those that would push the
// totals off the screen are left out (the totals still count them).
constexpr size_t mostListedFertilisers = 16;

// The results' rows for the answer: its table (at most
// mostListedFertilisers lines) and the lines of limitedExplanationLines.
ReportRows limitedReportRows(const LimitedReport& report, const FormulationProblem& problem,
                             const CandidatePositions& numbers, const MixLimits& limits);
