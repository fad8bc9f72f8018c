/*
 * Solves the question in up to two passes and gives an answer as Optimal only after its check
 * holds. solvePasses builds each pass's model, checkedAnswer solves and checks it, and solveModel
 * chooses between a loaded resolver and a fresh solve. LoadedPasses carries the resolvers, and the
 * flag that stops further questions, from one call to the next.
 */
#include "formulation/limits/limited_solver.h"

#include "formulation/limits/answer_checks.h"

namespace {

// A mixed-integer answer has no duals to certify it, so it is checked against the model's limits
// alone.
bool holds(const BoundedModel& model, const ModelAnswer& solved) {
  return model.mixedInteger ? mixedAnswerFeasible(model, solved) : linearAnswerCertified(model, solved);
}

// The model's answer, afresh or by `resolver` when there is one; a
// resolver's answer that fails its check is solved afresh.
ModelAnswer solveModel(const BoundedModel& model, LinearResolver* resolver) {
  if (!resolver) return solveBoundedModel(model);
  ModelAnswer solved = resolver->solve(model);
  if (solved.status == ModelStatus::Optimal && !holds(model, solved)) solved = solveBoundedModel(model);
  return solved;
}

LimitedAnswer checkedAnswer(const BoundedModel& model, int pass, LinearResolver* resolver) {
  LimitedAnswer answer;
  // Set before solving, so that even an Unreliable answer tells which kind of model it came from;
  // solveWithLimits reads it to set mixedIntegerUnvouched.
  answer.mixedInteger = model.mixedInteger;
  const ModelAnswer solved = solveModel(model, resolver);
  if (solved.status == ModelStatus::Infeasible) {
    answer.outcome = SolveOutcome::Infeasible;
    return answer;
  }
  // The outcome is still its default, Unreliable. The check runs here again because a fresh solve
  // may have replaced the resolver's answer.
  if (solved.status != ModelStatus::Optimal || !holds(model, solved)) return answer;
  answer.outcome = SolveOutcome::Optimal;
  answer.pass = pass;
  answer.total = solved.cost;
  answer.dose = solved.dose;
  if (model.mixedInteger) return answer;
  answer.formDual = solved.rowDual;
  answer.basis = solved.basis;
  return answer;
}

// Pass 1, and pass 2 when pass 1 has no answer.
LimitedAnswer solvePasses(const FormulationProblem& problem, const CandidatePositions& numbers, const MixLimits& limits,
                          LinearResolver* exactPass, LinearResolver* minimumsPass) {
  if (problem.candidateCount < 0 || problem.candidateCount > maxCandidateCount) return {};
  const LimitedAnswer exact = checkedAnswer(boundedModel(problem, numbers, limits, 1), 1, exactPass);
  // An Unreliable first pass ends the matter too: the exact targets might still have an answer, so
  // falling back to minimums would mislead.
  if (exact.outcome != SolveOutcome::Infeasible) return exact;
  return checkedAnswer(boundedModel(problem, numbers, limits, 2), 2, minimumsPass);
}

}  // namespace

LimitedAnswer checkedAnswerOf(const BoundedModel& model, int pass) { return checkedAnswer(model, pass, nullptr); }

LimitedAnswer solveWithLimits(const FormulationProblem& problem, const CandidatePositions& numbers,
                              const MixLimits& limits) {
  return solvePasses(problem, numbers, limits, nullptr, nullptr);
}

LimitedAnswer solveWithLimits(const FormulationProblem& problem, const CandidatePositions& numbers,
                              const MixLimits& limits, LoadedPasses& loaded) {
  if (loaded.mixedIntegerUnvouched) return {};
  LimitedAnswer answer;
  if (loaded.afresh) {
    answer = solvePasses(problem, numbers, limits, nullptr, nullptr);
  } else {
    // Each pass keeps its own resolver, built on the first call and reused by later ones.
    for (std::unique_ptr<LinearResolver>& resolver : loaded.pass)
      if (!resolver) resolver = linearResolver();
    answer = solvePasses(problem, numbers, limits, loaded.pass[0].get(), loaded.pass[1].get());
  }
  if (answer.mixedInteger && answer.outcome == SolveOutcome::Unreliable) loaded.mixedIntegerUnvouched = true;
  return answer;
}
