#include "formulation/limits/limited_solver.h"

#include "formulation/limits/answer_checks.h"

LimitedAnswer checkedAnswerOf(const BoundedModel& model, int pass) {
  LimitedAnswer answer;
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

namespace {

LimitedAnswer solvePass(const FormulationProblem& problem, const CandidatePositions& numbers, const MixLimits& limits,
                        int pass) {
  return checkedAnswerOf(boundedModel(problem, numbers, limits, pass), pass);
}

}  // namespace

LimitedAnswer solveWithLimits(const FormulationProblem& problem, const CandidatePositions& numbers,
                              const MixLimits& limits) {
  if (problem.candidateCount < 0 || problem.candidateCount > maxCandidateCount) return {};
  const LimitedAnswer exact = solvePass(problem, numbers, limits, 1);
  if (exact.outcome != SolveOutcome::Infeasible) return exact;
  return solvePass(problem, numbers, limits, 2);
}
