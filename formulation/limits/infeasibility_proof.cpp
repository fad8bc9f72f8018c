#include "formulation/limits/infeasibility_proof.h"

#include <algorithm>
#include <cmath>

namespace {

// The library accepts a bound as kept within 1e-7 x (1 + |bound|).
constexpr double kMargin = 1e-6;

// sign x y.(A x) stays at least `least` over the doses, sign x y.(row
// values) at most `most`; each with the margin its bounds take.
bool provesOneWay(const BoundedModel& model, const RowMultipliers& y, double sign) {
  double most = 0.0, least = 0.0, margin = 0.0;
  for (NutrientForm form : nutrientForms) {
    const double multiplier = sign * y[form];
    if (multiplier == 0.0) continue;
    const double bound = multiplier > 0.0 ? model.rowUpper[form] : model.rowLower[form];
    if (!std::isfinite(bound)) return false;
    most += multiplier * bound;
    margin += std::fabs(multiplier) * (1.0 + std::fabs(bound));
  }
  for (int c = 1; c <= model.candidateCount; ++c) {
    double worth = 0.0;
    for (NutrientForm form : nutrientForms) worth += sign * y[form] * model.content[size_t(c)][form];
    if (worth == 0.0) continue;
    const CandidateBounds& bounds = model.bounds[size_t(c)];
    const double bound = worth > 0.0 ? bounds.lower : bounds.upper;
    if (!std::isfinite(bound)) return false;
    least += worth * bound;
    margin += std::fabs(worth) * (1.0 + std::fabs(bound));
  }
  return std::isfinite(margin) && least > most + kMargin * margin;
}

}  // namespace

bool provesNoAnswer(const BoundedModel& model, const RowMultipliers& y) {
  return provesOneWay(model, y, 1.0) || provesOneWay(model, y, -1.0);
}
