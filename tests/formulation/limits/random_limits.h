// Seeded random limits for the generated problems of the solver tests:
// doses, exclusions, caps and an allowance (a linear programme), and with
// `mixedInteger` a least dose when used and a most number of fertilisers.
#pragma once

#include <cstdint>

#include "formulation/limits/bounded_model.h"
#include "formulation/limits/mix_limits.h"
#include "tests/formulation/random_problems.h"

inline MixLimits randomLimits(random_problems::Draw& draw, const FormulationProblem& problem, bool mixedInteger) {
  MixLimits limits;
  const int n = problem.candidateCount;
  auto add = [&](MixLimit limit) {
    MixLimits tried = limits;
    tried.items.push_back(limit);
    if (whyInconsistent(tried).empty()) limits = tried;
  };
  const int wanted = draw.between(1, 4);
  for (int k = 0; k < wanted; ++k) {
    const int c = n > 0 ? draw.between(1, n) : 1;
    const NutrientForm form = nutrientForms[size_t(draw.between(0, 6))];
    const double target = problem.target[form];
    switch (draw.between(0, 4)) {
      case 0: add({LimitKind::DoseMaximum, c, form, double(draw.between(0, 600)) / 100.0}); break;
      case 1: add({LimitKind::DoseMinimum, c, form, double(draw.between(0, 300)) / 100.0}); break;
      case 2: add({LimitKind::Exclusion, c, form, 0.0}); break;
      case 3: add({LimitKind::FormCap, 0, form, target > 0 ? target * draw.between(100, 150) / 100.0 : 0.0}); break;
      default: add({LimitKind::Overrun, 0, form, double(draw.between(0, 40))}); break;
    }
  }
  if (mixedInteger) {
    if (draw.chance(60)) add({LimitKind::MaxFertilisers, 0, NutrientForm::nQuick, double(draw.between(1, 4))});
    if (draw.chance(60) || limits.empty() || limits.items.back().kind != LimitKind::MaxFertilisers)
      add({LimitKind::MinimumWhenUsed, draw.chance(50) ? 0 : (n > 0 ? draw.between(1, n) : 1), NutrientForm::nQuick,
           double(draw.between(20, 300)) / 100.0});
  }
  return limits;
}

// Each candidate's catalogue number is its position.
inline CandidatePositions identityPositions() {
  CandidatePositions numbers{};
  for (int c = 0; c <= maxCandidateCount; ++c) numbers[size_t(c)] = c;
  return numbers;
}
