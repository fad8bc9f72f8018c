#include "formulation/limits/cheaper_mix_model.h"

#include <algorithm>

namespace {

// The library keeps the ceiling row to its tolerance: bounds drawn from it
// are left that much looser, lest a mix at the ceiling pass the row but
// not the bounds.
constexpr double kLooseShare = 1e-6;

bool costsNonNegative(const BoundedModel& model) {
  for (int c = 1; c <= model.candidateCount; ++c)
    if (model.cost[size_t(c)] < 0.0) return false;
  return true;
}

// With no cost below 0, the money a mix may spend above its doses' least
// cost bounds each dose; a switched candidate that cannot reach its dose
// when used within it is out.  The tighter a switch's bound, the closer the
// relaxation the library starts from is to the mixes themselves.
void boundDosesByCeiling(BoundedModel& model) {
  double spare = model.costCeiling;
  for (int c = 1; c <= model.candidateCount; ++c) spare -= model.cost[size_t(c)] * model.bounds[size_t(c)].lower;
  if (spare < 0.0) {
    model.empty = true;
    return;
  }
  for (int c = 1; c <= model.candidateCount; ++c) {
    CandidateBounds& bounds = model.bounds[size_t(c)];
    const double cost = model.cost[size_t(c)];
    if (cost <= 0.0) continue;
    bounds.upper = std::min(bounds.upper, bounds.lower + spare / cost * (1.0 + kLooseShare));
    if (bounds.switched && !bounds.forcedIn && bounds.upper < bounds.whenUsed) bounds.upper = 0.0;
    if (bounds.upper < bounds.lower) model.empty = true;
  }
}

}  // namespace

BoundedModel cheaperMixModel(const FormulationProblem& problem, const CandidatePositions& numbers,
                             const MixLimits& limits, int pass, int j, long cents, double ceiling) {
  FormulationProblem repriced = problem;
  repriced.candidates[size_t(j)].costPerQuintal = float(double(cents) / 100.0);
  BoundedModel model = boundedModel(repriced, numbers, limits, pass);
  CandidateBounds& candidate = model.bounds[size_t(j)];
  if (candidate.upper <= 0.0) model.empty = true;
  if (!model.mixedInteger || model.empty) return model;
  model.costCeiling = ceiling;
  if (candidate.switched && !candidate.forcedIn) {
    candidate.forcedIn = true;
    candidate.lower = std::max(candidate.lower, candidate.whenUsed);
    if (candidate.upper < candidate.lower) model.empty = true;
  }
  if (costsNonNegative(model)) boundDosesByCeiling(model);
  return model;
}
