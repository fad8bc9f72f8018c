#include "formulation/limits/bounded_model.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

int positionOf(const CandidatePositions& numbers, int candidateCount, int number) {
  for (int c = 1; c <= candidateCount; ++c)
    if (numbers[size_t(c)] == number) return c;
  return 0;
}

void applyToCandidate(CandidateBounds& bounds, const MixLimit& limit) {
  switch (limit.kind) {
    case LimitKind::DoseMinimum: bounds.lower = std::max(bounds.lower, limit.value); break;
    case LimitKind::DoseMaximum: bounds.upper = std::min(bounds.upper, limit.value); break;
    case LimitKind::Exclusion: bounds.upper = 0.0; break;
    case LimitKind::MinimumWhenUsed: bounds.whenUsed = limit.value; break;
    default: break;
  }
}

// How much of candidate c an optimum ever needs, for its switch to bind.
// With every content at least 0 and c's cost at least 0, a dose of c that
// alone brings every form it contains to its target can be cut back to
// that without breaking a row or a limit and without costing more; the
// smaller the bound, the less a switch's integer tolerance lets through.
double switchedDoseBound(const BoundedModel& model, int c, bool contentsNonNegative) {
  const CandidateBounds& bounds = model.bounds[size_t(c)];
  double most = std::min(bounds.upper, largestSwitchedDose);
  if (!contentsNonNegative || model.cost[size_t(c)] < 0.0) return most;
  double enough = std::max(bounds.lower, bounds.whenUsed);
  for (NutrientForm form : nutrientForms) {
    const double content = model.content[size_t(c)][form];
    if (content > 0.0) enough = std::max(enough, std::max(model.rowLower[form], 0.0) / content);
  }
  return std::min(most, enough);
}

// Catalogues repeat a grade from several makers.  In a mixed-integer model
// a dearer copy of a fertiliser (the same contents, no dose limits of its
// own, a dose when used no lower) is never needed: a mix using it can take
// the cheaper copy instead, or add its dose to the cheaper one's, at no more
// cost and with no more fertilisers.  Leaving it out keeps the optimum and
// spares the search most of a large catalogue.
void leaveOutDearerCopies(BoundedModel& model, const std::vector<bool>& ownDoseLimits) {
  for (int j = 1; j <= model.candidateCount; ++j) {
    CandidateBounds& copy = model.bounds[size_t(j)];
    if (ownDoseLimits[size_t(j)] || !copy.switched) continue;
    for (int i = 1; i <= model.candidateCount; ++i) {
      const CandidateBounds& kept = model.bounds[size_t(i)];
      if (i == j || ownDoseLimits[size_t(i)] || !kept.switched || kept.upper == 0.0) continue;
      const bool cheaper =
          model.cost[size_t(i)] < model.cost[size_t(j)] || (model.cost[size_t(i)] == model.cost[size_t(j)] && i < j);
      if (!cheaper || kept.whenUsed > copy.whenUsed || !(model.content[size_t(i)] == model.content[size_t(j)]))
        continue;
      copy.upper = 0.0;
      break;
    }
  }
}

}  // namespace

CandidatePositions positionsOf(const FormulationProblem& problem) {
  CandidatePositions numbers{};
  for (int c = 1; c <= problem.candidateCount; ++c) numbers[size_t(c)] = problem.candidates[size_t(c)].catalogueNumber;
  return numbers;
}

BoundedModel boundedModel(const FormulationProblem& problem, const CandidatePositions& numbers, const MixLimits& limits,
                          int pass) {
  BoundedModel model;
  model.candidateCount = problem.candidateCount;
  for (int c = 1; c <= problem.candidateCount; ++c) {
    model.cost[size_t(c)] = double(problem.candidates[size_t(c)].costPerQuintal);
    for (NutrientForm form : nutrientForms)
      model.content[size_t(c)][form] = double(problem.candidates[size_t(c)].content[form]);
  }
  double overrun = unlimited;
  double whenUsedForAll = 0.0;
  PerNutrientForm<double> cap{};
  cap.fill(unlimited);
  for (const MixLimit& limit : limits.items) {
    if (limit.kind == LimitKind::FormCap) cap[limit.form] = std::min(cap[limit.form], limit.value);
    if (limit.kind == LimitKind::Overrun) overrun = limit.value;
    if (limit.kind == LimitKind::MaxFertilisers) model.maxUsed = int(limit.value);
    if (limit.kind == LimitKind::MinimumWhenUsed && limit.number == 0) whenUsedForAll = limit.value;
  }
  for (int c = 1; c <= problem.candidateCount; ++c) model.bounds[size_t(c)].whenUsed = whenUsedForAll;
  // A fertiliser's own least dose when used overrides the one for all, whatever the order.
  std::vector<bool> ownDoseLimits(size_t(problem.candidateCount) + 1, false);
  for (const MixLimit& limit : limits.items) {
    if (limit.number == 0 || limit.kind == LimitKind::FormCap) continue;
    const int c = positionOf(numbers, problem.candidateCount, limit.number);
    if (c == 0) continue;
    applyToCandidate(model.bounds[size_t(c)], limit);
    if (limit.kind != LimitKind::MinimumWhenUsed) ownDoseLimits[size_t(c)] = true;
  }

  for (NutrientForm form : nutrientForms) {
    const double target = double(problem.target[form]);
    model.rowLower[form] = target;
    model.rowUpper[form] = target;
    if (pass == 2) model.rowUpper[form] = unlimited;
    if (pass == 2 && target > 0 && std::isfinite(overrun)) model.rowUpper[form] = target * (1.0 + overrun / 100.0);
    model.rowUpper[form] = std::min(model.rowUpper[form], cap[form]);
    if (model.rowUpper[form] < model.rowLower[form]) model.empty = true;
  }

  bool contentsNonNegative = true;
  for (int c = 1; c <= problem.candidateCount; ++c)
    for (NutrientForm form : nutrientForms)
      contentsNonNegative = contentsNonNegative && model.content[size_t(c)][form] >= 0;
  for (int c = 1; c <= problem.candidateCount; ++c) {
    CandidateBounds& bounds = model.bounds[size_t(c)];
    bounds.switched = bounds.whenUsed > 0.0 || model.maxUsed > 0;
    if (bounds.switched) {
      model.mixedInteger = true;
      bounds.forcedIn = bounds.lower > 0.0;
      if (bounds.forcedIn) bounds.lower = std::max(bounds.lower, bounds.whenUsed);
      bounds.upper = switchedDoseBound(model, c, contentsNonNegative);
    }
    if (bounds.upper < bounds.lower) model.empty = true;
  }
  if (model.mixedInteger) leaveOutDearerCopies(model, ownDoseLimits);
  return model;
}
