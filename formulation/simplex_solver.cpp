#include "formulation/simplex_solver.h"

#include "console/run_time_error.h"
#include "formulation/float_run_answer.h"
#include "formulation/simplex_method.h"
#include "formulation/solution_check.h"

namespace {

using simplex::MethodEnd;
using simplex::MethodRun;
using simplex::RoundOffPolicy;

// An optimal tableau is shown only when its quantities bear out the problem
// (the check) and its basis is proven the cheapest (the certificate).  Fills
// `result` and gives back None when both hold; otherwise the one that failed.
template <typename Cell>
WiderCellsReason proveOptimal(const FormulationProblem& problem, const SimplexTableau<Cell>& t, int pass,
                              SolveResult& result) {
  const TableauAnswer answer = answerOf(t);
  if (!answerHolds(problem, answer)) return WiderCellsReason::FailedCheck;
  certifyOptimality(problem, answer, result.certificate);
  if (!result.certificate.holds) return WiderCellsReason::FailedCertificate;
  result.outcome = SolveOutcome::Optimal;
  result.candidateCount = t.candidateCount;
  result.rhsColumn = t.rhsColumn;
  result.pass = pass;
  for (int r = 1; r <= nutrientFormCount; ++r) {
    result.basisColumn[r] = t.basis[r];
    result.rowRhs[r] = static_cast<float>(t.at(r, t.rhsColumn));
  }
  result.costRhs = static_cast<float>(t.at(simplex::costRow, t.rhsColumn));
  return WiderCellsReason::None;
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
  return answerOfFloatRun(problem, single, first);
}

SolveResult answerOfFloatRun(const FormulationProblem& problem, const SimplexTableau<float>& single,
                             const simplex::MethodRun& first) {
  WiderCellsReason reason = reasonFor(first.end);
  switch (first.end) {
    case MethodEnd::Optimal: {
      SolveResult result;
      reason = proveOptimal(problem, single, first.pass, result);
      if (reason == WiderCellsReason::None) return result;
      break;
    }
    case MethodEnd::Infeasible: return failure(SolveOutcome::Infeasible, problem, WiderCellsReason::None);
    case MethodEnd::Unbounded: return unbounded(problem, WiderCellsReason::None);
    default: break;
  }

  // Single precision lost the thread somewhere; the same method in double
  // cells, from scratch, decides.  Its answer too must be proven.
  SimplexTableau<double> wide;
  const MethodRun second = simplex::runTwoPhase(problem, wide, RoundOffPolicy::Tolerate);
  if (second.end == MethodEnd::Optimal) {
    SolveResult result;
    result.widerCells = reason;
    if (proveOptimal(problem, wide, second.pass, result) == WiderCellsReason::None) return result;
  }
  if (second.end == MethodEnd::Infeasible) return failure(SolveOutcome::Infeasible, problem, reason);
  if (second.end == MethodEnd::Unbounded) return unbounded(problem, reason);
  return failure(SolveOutcome::Unreliable, problem, reason);
}
