/*
 * Edits a copy of the problem before boundedModel runs, then tightens the bounds of the model it
 * returns.
 */
#include "formulation/limits/cheaper_mix_model.h"

#include <algorithm>

BoundedModel cheaperMixModel(const FormulationProblem& problem, const CandidatePositions& numbers,
                             const MixLimits& limits, int pass, int j, long cents, double ceiling) {
  FormulationProblem repriced = problem;
  repriced.candidates[size_t(j)].costPerQuintal = float(double(cents) / 100.0);
  BoundedModel model = boundedModel(repriced, numbers, limits, pass);
  CandidateBounds& candidate = model.bounds[size_t(j)];
  if (candidate.upper <= 0.0) model.empty = true;
  // The ceiling and the forced switch only have rows to act on in a mixed-integer model.
  if (!model.mixedInteger || model.empty) return model;
  model.costCeiling = ceiling;
  if (candidate.switched && !candidate.forcedIn) {
    candidate.forcedIn = true;
    // With whenUsed 0.5 a lower of 0 becomes 0.5; an upper of 0.4 would then empty the model.
    candidate.lower = std::max(candidate.lower, candidate.whenUsed);
    if (candidate.upper < candidate.lower) model.empty = true;
  }
  return model;
}
