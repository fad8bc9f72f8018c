#include "formulation/simplex_solver.h"

#include "console/run_time_error.h"
#include "formulation/simplex_method.h"
#include "formulation/solution_check.h"

namespace {

using simplex::MethodEnd;
using simplex::MethodRun;
using simplex::RoundOffPolicy;

template <typename Cell>
SolveResult optimalResult(const FormulationProblem& problem, const SimplexTableau<Cell>& t, int pass,
                          WiderCellsReason reason) {
  SolveResult result;
  result.outcome = SolveOutcome::Optimal;
  result.candidateCount = t.candidateCount;
  result.rhsColumn = t.rhsColumn;
  result.pass = pass;
  result.widerCells = reason;
  for (int r = 1; r <= nutrientFormCount; ++r) {
    result.basisColumn[r] = t.basis[r];
    result.rowRhs[r] = static_cast<float>(t.at(r, t.rhsColumn));
  }
  result.costRhs = static_cast<float>(t.at(simplex::costRow, t.rhsColumn));
  result.certificate = certifyOptimality(problem, answerOf(t));
  return result;
}

SolveResult failure(SolveOutcome outcome, const FormulationProblem& problem, WiderCellsReason reason) {
  SolveResult result;
  result.outcome = outcome;
  result.candidateCount = problem.candidateCount;
  result.widerCells = reason;
  return result;
}

SolveResult unbounded(const FormulationProblem& problem, WiderCellsReason reason) {
  SolveResult result = failure(SolveOutcome::Unreliable, problem, reason);
  result.costUnbounded = true;
  return result;
}

WiderCellsReason reasonFor(MethodEnd end) {
  switch (end) {
    case MethodEnd::Optimal: return WiderCellsReason::FailedCheck;
    case MethodEnd::PivotLimit: return WiderCellsReason::PivotLimit;
    case MethodEnd::BlockedColumn: return WiderCellsReason::BlockedColumn;
    case MethodEnd::NearMissInfeasible: return WiderCellsReason::NearMissInfeasible;
    default: return WiderCellsReason::None;
  }
}

}  // namespace

SolveResult solveLeastCost(const FormulationProblem& problem) {
  if (problem.candidateCount < 0 || problem.candidateCount > maxCandidateCount) {
    raiseRunTimeError(RunTimeError::SubscriptOutOfRange);
    return failure(SolveOutcome::Unreliable, problem, WiderCellsReason::None);
  }

  SimplexTableau<float> single;
  const MethodRun first = simplex::runTwoPhase(problem, single, RoundOffPolicy::Report);
  switch (first.end) {
    case MethodEnd::Optimal:
      if (answerHolds(problem, answerOf(single))) return optimalResult(problem, single, first.pass, WiderCellsReason::None);
      break;
    case MethodEnd::Infeasible: return failure(SolveOutcome::Infeasible, problem, WiderCellsReason::None);
    case MethodEnd::Unbounded: return unbounded(problem, WiderCellsReason::None);
    default: break;
  }

  // Single precision lost the thread somewhere; the same method in double
  // cells, from scratch, decides.
  const WiderCellsReason reason = reasonFor(first.end);
  SimplexTableau<double> wide;
  const MethodRun second = simplex::runTwoPhase(problem, wide, RoundOffPolicy::Tolerate);
  if (second.end == MethodEnd::Optimal && answerHolds(problem, answerOf(wide)))
    return optimalResult(problem, wide, second.pass, reason);
  if (second.end == MethodEnd::Infeasible) return failure(SolveOutcome::Infeasible, problem, reason);
  if (second.end == MethodEnd::Unbounded) return unbounded(problem, reason);
  return failure(SolveOutcome::Unreliable, problem, reason);
}
