/*
 * Gathers the results for a question under limits and turns them into explanation lines and table
 * rows. The answer is solved first and decides the rest: an Optimal one is followed by costs,
 * binding limits and entry prices, any other by a search for the reason. The solves share one
 * LoadedPasses, whose mixedIntegerUnvouched flag can cut the later figures short.
 */
#include "formulation/limits/limited_report.h"

#include "formulation/entry_prices.h"
#include "formulation/failure_reason.h"
#include "formulation/limits/conflict_set.h"
#include "formulation/limits/resolved_entry_prices.h"
#include "formulation/results_explanation.h"
#include "formulation/simplex_solver.h"

LimitedReport limitedReport(const FormulationProblem& problem, const CandidatePositions& numbers,
                            const MixLimits& limits) {
  // The answer's own solves load both passes; every question asked again starts from where the last one ended.
  LoadedPasses loaded;
  return limitedReport(problem, numbers, limits, loaded);
}

LimitedReport limitedReport(const FormulationProblem& problem, const CandidatePositions& numbers,
                            const MixLimits& limits, LoadedPasses& loaded) {
  LimitedReport report;
  report.answer = solveWithLimits(problem, numbers, limits, loaded);
  if (report.answer.outcome == SolveOutcome::Optimal) {
    report.oneMoreUnit = oneMoreUnitCosts(problem, numbers, limits, report.answer, loaded);
    report.binding = bindingLimits(problem, numbers, limits, report.answer, loaded);
    // A linear answer carries duals and a basis to price from; a mixed-integer one has neither and
    // is solved again instead. The flag is read last because the two calls above may have set it.
    if (!report.answer.mixedInteger)
      report.entries = limitedEntryPrices(problem, numbers, limits, report.answer);
    else if (!loaded.mixedIntegerUnvouched)
      report.entries = resolvedEntryPrices(problem, numbers, limits, report.answer);
    return report;
  }
  // When the targets alone have no answer the limits are not to blame: the reasons are those of today.
  const SolveResult unlimited = solveLeastCost(problem);
  if (unlimited.outcome != SolveOutcome::Optimal) {
    report.failureReason = solveFailureReason(problem, unlimited);
    return report;
  }
  // Only a proven lack of an answer is blamed on the limits; an Unreliable outcome shows no
  // conflict.
  if (report.answer.outcome == SolveOutcome::Infeasible) {
    report.conflict = conflictSet(problem, numbers, limits);
    report.failureReason = conflictLine(report.conflict, limits, problem, numbers);
  }
  return report;
}

AnswerExplanation limitedExplanation(const LimitedReport& report, const FormulationProblem& problem) {
  AnswerExplanation explanation;
  explanation.pass = report.answer.pass;
  explanation.total = report.answer.total;
  explanation.certified = report.answer.outcome == SolveOutcome::Optimal;
  for (NutrientForm form : nutrientForms)
    explanation.marginalCosts[form] = {report.oneMoreUnit[form].cost, report.oneMoreUnit[form].pass};
  for (const LimitedEntryPrice& entry : report.entries) {
    if (!entry.known) continue;  // what could not be established is not told
    EntryPrice told;
    told.candidate = entry.candidate;
    // A price of 12.5 is told as BelowPrice 12.5; a missing one as AtNoPrice with 0.
    told.kind = entry.price && *entry.price > 0.0 ? EntryKind::BelowPrice : EntryKind::AtNoPrice;
    told.price = entry.price.value_or(0.0);
    explanation.entries.push_back(told);
  }
  orderEntries(problem, explanation.entries);
  return explanation;
}

// `limits` must be the set the report was made from, since the binding limits are worded by
// looking them up in it.
std::vector<std::string> limitedExplanationLines(const LimitedReport& report, const FormulationProblem& problem,
                                                 const CandidatePositions& numbers, const MixLimits& limits) {
  std::vector<std::string> lines = explanationLines(problem, limitedExplanation(report, problem));
  for (const BindingLimit& binding : report.binding)
    lines.push_back(bindingLimitLine(binding, limits, problem, numbers));
  return lines;
}

ReportRows limitedReportRows(const LimitedReport& report, const FormulationProblem& problem,
                             const CandidatePositions& numbers, const MixLimits& limits) {
  ReportFigures figures = reportFiguresOfDoses(problem, report.answer.dose, report.answer.total);
  // Cut after the figures are made, so with 18 doses the table lists 16 while the total passed in
  // still covers all 18.
  if (figures.lines.size() > mostListedFertilisers) figures.lines.resize(mostListedFertilisers);
  // The empty explanation is a placeholder: the next line replaces its rows with those for the
  // limits.
  ReportRows rows = reportRows(problem, figures, AnswerExplanation{});
  rows.explanation = limitedExplanationLines(report, problem, numbers, limits);
  return rows;
}
