/*
 * Narrows clashing limits down by repeated solves and words the result; conflictLine must get the
 * same limits, since the set holds indexes into them.
 */
#include "formulation/limits/conflict_set.h"

#include "formulation/limits/limit_words.h"

std::vector<size_t> conflictSet(const FormulationProblem& problem, const CandidatePositions& numbers,
                                const MixLimits& limits) {
  std::vector<size_t> kept;
  for (size_t i = 0; i < limits.items.size(); ++i) kept.push_back(i);
  for (size_t i = 0; i < limits.items.size(); ++i) {
    MixLimits rest;
    std::vector<size_t> restItems;
    for (size_t k : kept) {
      if (k == i) continue;
      rest.items.push_back(limits.items[k]);
      restItems.push_back(k);
    }
    if (restItems.size() == kept.size()) continue;
    // One pass is enough. Where limits 0 and 2 clash: without 0 there is an answer, so it stays; 1
    // is dropped; 2 is tried against 0 alone and stays.
    if (solveWithLimits(problem, numbers, rest).outcome == SolveOutcome::Infeasible) kept = restItems;
  }
  return kept;
}

std::string conflictLine(const std::vector<size_t>& conflict, const MixLimits& limits,
                         const FormulationProblem& problem, const CandidatePositions& numbers) {
  std::string line = "Vincoli incompatibili: ";
  for (size_t n = 0; n < conflict.size(); ++n)
    line += (n == 0 ? "" : ", ") + limitWords(limits.items[conflict[n]], problem, numbers);
  return line;
}
