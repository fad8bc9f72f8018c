#include "formulation/limits/limited_report.h"

#include <cmath>

#include "formulation/failure_reason.h"
#include "formulation/limits/conflict_set.h"
#include "formulation/results_explanation.h"
#include "formulation/simplex_solver.h"

LimitedReport limitedReport(const FormulationProblem& problem, const CandidatePositions& numbers,
                            const MixLimits& limits) {
  LimitedReport report;
  report.answer = solveWithLimits(problem, numbers, limits);
  if (report.answer.outcome == SolveOutcome::Optimal) {
    report.oneMoreUnit = oneMoreUnitCosts(problem, numbers, limits, report.answer);
    report.binding = bindingLimits(problem, numbers, limits, report.answer);
    report.entries = limitedEntryPrices(problem, numbers, limits, report.answer);
    return report;
  }
  // When the targets alone have no answer the limits are not to blame: the reasons are those of today.
  const SolveResult unlimited = solveLeastCost(problem);
  if (unlimited.outcome != SolveOutcome::Optimal) {
    report.failureReason = solveFailureReason(problem, unlimited);
    return report;
  }
  if (report.answer.outcome == SolveOutcome::Infeasible) {
    report.conflict = conflictSet(problem, numbers, limits);
    report.failureReason = conflictLine(report.conflict, limits, problem, numbers);
  }
  return report;
}

std::vector<std::string> limitedExplanationLines(const LimitedReport& report, const FormulationProblem& problem,
                                                 const CandidatePositions& numbers, const MixLimits& limits) {
  std::vector<std::string> lines{passLine(report.answer.pass), oneMoreUnitLine(report.oneMoreUnit)};
  const std::string passChange = passChangeLine(report.oneMoreUnit, report.answer.pass);
  if (!passChange.empty()) lines.push_back(passChange);
  std::vector<UnusedCandidate> unused;
  for (const LimitedEntryPrice& entry : report.entries) {
    const double cost = double(problem.candidates[size_t(entry.candidate)].costPerQuintal);
    // No price at all: a reduced cost above the price, which the line tells as such.
    unused.push_back({entry.candidate, entry.price ? cost - *entry.price : std::fabs(cost) + 1.0});
  }
  for (const std::string& line : entryLines(problem, unused)) lines.push_back(line);
  for (const BindingLimit& binding : report.binding)
    lines.push_back(bindingLimitLine(binding, limits, problem, numbers));
  return lines;
}
