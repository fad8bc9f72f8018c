#include "formulation/simplex_solver.h"

#include <optional>

#include "console/run_time_error.h"
#include "formulation/simplex_method.h"
#include "formulation/solution_check.h"

namespace {

using simplex::MethodEnd;
using simplex::MethodRun;
using simplex::RoundOffPolicy;

template <typename Cell>
SolveResult optimalResult(const SimplexTableau<Cell>& t, int pass, WiderCellsReason reason,
                          const OptimalityCertificate& certificate) {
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
  result.certificate = certificate;
  return result;
}

// An optimal tableau is shown only when its quantities bear out the problem
// (the check) and its basis is proven the cheapest (the certificate).  The
// certificate when both hold; otherwise nothing, with `failed` saying which
// of the two did not.
template <typename Cell>
std::optional<OptimalityCertificate> proofOf(const FormulationProblem& problem, const SimplexTableau<Cell>& t,
                                             WiderCellsReason& failed) {
  const TableauAnswer answer = answerOf(t);
  if (!answerHolds(problem, answer)) {
    failed = WiderCellsReason::FailedCheck;
    return std::nullopt;
  }
  OptimalityCertificate certificate = certifyOptimality(problem, answer);
  if (!certificate.holds) {
    failed = WiderCellsReason::FailedCertificate;
    return std::nullopt;
  }
  return certificate;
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
  WiderCellsReason reason = reasonFor(first.end);
  switch (first.end) {
    case MethodEnd::Optimal:
      if (const auto certificate = proofOf(problem, single, reason))
        return optimalResult(single, first.pass, WiderCellsReason::None, *certificate);
      break;
    case MethodEnd::Infeasible: return failure(SolveOutcome::Infeasible, problem, WiderCellsReason::None);
    case MethodEnd::Unbounded: return unbounded(problem, WiderCellsReason::None);
    default: break;
  }

  // Single precision lost the thread somewhere; the same method in double
  // cells, from scratch, decides.  Its answer too must be proven.
  SimplexTableau<double> wide;
  const MethodRun second = simplex::runTwoPhase(problem, wide, RoundOffPolicy::Tolerate);
  if (second.end == MethodEnd::Optimal) {
    WiderCellsReason unused = WiderCellsReason::None;
    if (const auto certificate = proofOf(problem, wide, unused))
      return optimalResult(wide, second.pass, reason, *certificate);
  }
  if (second.end == MethodEnd::Infeasible) return failure(SolveOutcome::Infeasible, problem, reason);
  if (second.end == MethodEnd::Unbounded) return unbounded(problem, reason);
  return failure(SolveOutcome::Unreliable, problem, reason);
}
