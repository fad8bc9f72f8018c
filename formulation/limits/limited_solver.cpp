#include "formulation/limits/limited_solver.h"

#include "formulation/limits/answer_checks.h"

namespace {

// One pass; Optimal only with its check passed.
LimitedAnswer solvePass(const FormulationProblem& problem, const CandidatePositions& numbers, const MixLimits& limits,
                        int pass) {
  LimitedAnswer answer;
  const BoundedModel model = boundedModel(problem, numbers, limits, pass);
  answer.mixedInteger = model.mixedInteger;
  const ModelAnswer solved = solveBoundedModel(model);
  if (solved.status == ModelStatus::Infeasible) {
    answer.outcome = SolveOutcome::Infeasible;
    return answer;
  }
  const bool holds = model.mixedInteger ? mixedAnswerFeasible(model, solved) : linearAnswerCertified(model, solved);
  if (solved.status != ModelStatus::Optimal || !holds) return answer;
  answer.outcome = SolveOutcome::Optimal;
  answer.pass = pass;
  answer.total = solved.cost;
  answer.dose = solved.dose;
  if (!model.mixedInteger) answer.formDual = solved.rowDual;
  return answer;
}

}  // namespace

LimitedAnswer solveWithLimits(const FormulationProblem& problem, const CandidatePositions& numbers,
                              const MixLimits& limits) {
  if (problem.candidateCount < 0 || problem.candidateCount > maxCandidateCount) return {};
  const LimitedAnswer exact = solvePass(problem, numbers, limits, 1);
  if (exact.outcome != SolveOutcome::Infeasible) return exact;
  return solvePass(problem, numbers, limits, 2);
}
