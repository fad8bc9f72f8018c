#include "formulation/simplex_solver.h"

#include <type_traits>

#include "console/run_time_error.h"
#include "formulation/float_run_answer.h"
#include "formulation/simplex_method.h"
#include "formulation/solution_check.h"

namespace {

using simplex::MethodEnd;
using simplex::MethodRun;
using simplex::RoundOffPolicy;

// How far a tableau's total may be from the worth of the targets at its
// duals: float cells hold their total to 1e-6 or are solved again in
// double; a double answer further off than 1e-4 is not to be trusted.
template <typename Cell>
constexpr double allowedDualityGap = std::is_same_v<Cell, float> ? 1e-6 : 1e-4;

// A double answer whose quantities, rows and minimums all hold but whose
// cost row alone drifted takes the verification's own sum as its total.
void retotal(const FormulationProblem& problem, SimplexTableau<double>& t) {
  const AnswerVerification verification = verifyAnswer(problem, answerOf(t));
  if (verification.quantitiesHold && !verification.costHolds) t.at(simplex::costRow, t.rhsColumn) = -verification.cost;
}
void retotal(const FormulationProblem&, SimplexTableau<float>&) {}

// What the answer says of each candidate: its quantity as the report shows it
// (the first row that holds it above 0.01 quintal, else the first that holds
// it at all) and as the certificate solved it again.
void fillQuantities(const FormulationProblem& problem, const TableauAnswer& answer, SolveResult& result) {
  for (int c = 1; c <= problem.candidateCount; ++c) {
    result.shownQuantity[size_t(c)] = 0.0f;
    result.catalogueNumber[size_t(c)] = problem.candidates[c].catalogueNumber;
  }
  // The rows read once, in order: a candidate's first row sets its quantity,
  // a later one only while none has held it above the minimum.
  std::array<bool, maxCandidateCount + 1> found{}, aboveMinimum{};
  for (int r = 1; r <= nutrientFormCount; ++r) {
    const int c = answer.basis[r];
    if (c < 1 || c > problem.candidateCount || aboveMinimum[size_t(c)]) continue;
    const auto q = static_cast<float>(answer.rhs[r]);
    aboveMinimum[size_t(c)] = q > simplex::minimumShownQuantity;
    if (aboveMinimum[size_t(c)] || !found[size_t(c)]) result.shownQuantity[size_t(c)] = q;
    found[size_t(c)] = true;
  }
}

// An optimal tableau is shown only when its quantities bear out the problem
// (the check), its basis is proven the cheapest (the certificate) and its
// total is the worth of the targets at the duals (strong duality).  Fills
// `result` and gives back None when all hold; otherwise the one that failed.
template <typename Cell>
WiderCellsReason proveOptimal(const FormulationProblem& problem, SimplexTableau<Cell>& t, int pass, SolveResult& result,
                              const FloatAnswerCertifier* certifier = nullptr) {
  retotal(problem, t);
  const TableauAnswer answer = answerOf(t);
  if (!answerHolds(problem, answer)) return WiderCellsReason::FailedCheck;
  if (certifier) {
    certifier->certify(problem, answer, result.certificate);
  } else {
    certifyOptimality(problem, answer, result.certificate);
  }
  if (!result.certificate.holds) return WiderCellsReason::FailedCertificate;
  if (!(result.certificate.dualityGap <= allowedDualityGap<Cell>)) return WiderCellsReason::DualityGap;
  result.outcome = SolveOutcome::Optimal;
  result.candidateCount = t.candidateCount;
  result.pass = pass;
  result.tableau.rhsColumn = t.rhsColumn;
  for (int r = 1; r <= nutrientFormCount; ++r) {
    result.tableau.basisColumn[r] = t.basis[r];
    result.tableau.rowRhs[r] = static_cast<float>(t.at(r, t.rhsColumn));
  }
  result.tableau.costRhs = static_cast<float>(t.at(simplex::costRow, t.rhsColumn));
  result.shownTotal = -result.tableau.costRhs;
  fillQuantities(problem, answer, result);
  return WiderCellsReason::None;
}

// Basis, quantities and pass keep their zero defaults, so the outcome must be looked at before
// they are used.
SolveResult failure(SolveOutcome outcome, const FormulationProblem& problem, WiderCellsReason reason) {
  SolveResult result;
  result.outcome = outcome;
  result.candidateCount = problem.candidateCount;
  result.widerCells = reason;
  return result;
}

// A cost that falls without limit has no outcome of its own: it is Unreliable with costUnbounded
// set.
SolveResult unbounded(const FormulationProblem& problem, WiderCellsReason reason) {
  SolveResult result = failure(SolveOutcome::Unreliable, problem, reason);
  result.costUnbounded = true;
  return result;
}

// Optimal, Infeasible and Unbounded give None, since none of them alone calls for a second run.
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

SolveResult answerOfFloatRun(const FormulationProblem& problem, SimplexTableau<float>& single,
                             const simplex::MethodRun& first, const FloatAnswerCertifier* certifier) {
  WiderCellsReason reason = reasonFor(first.end);
  switch (first.end) {
    case MethodEnd::Optimal: {
      SolveResult result;
      reason = proveOptimal(problem, single, first.pass, result, certifier);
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
