/*
 * Checks a solver's answer against the model's own bounds, costs and contents. Both public
 * verdicts on optimal answers start from the feasibility of the doses. The linear one then
 * rebuilds the dual value from the row duals and compares it with the cost, while the mixed one
 * checks the switches and the number of fertilisers used.
 */
#include "formulation/limits/answer_checks.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPrimalTolerance = 1e-7;
constexpr double kDualTolerance = 1e-7;
constexpr double kGapTolerance = 1e-6;
constexpr double kUsedDose = 1e-7;  // a dose above this counts as used

// Relative for large bounds, absolute for small ones: a bound of 200 allows 0.00002, a bound of
// 0.5 allows 0.0000001.
double slack(double bound) { return kPrimalTolerance * std::max(1.0, std::fabs(bound)); }

bool within(double value, double lower, double upper) {
  // Comparisons with NaN are false, so without this line a NaN would pass both bounds.
  if (std::isnan(value)) return false;
  if (std::isfinite(lower) && value < lower - slack(lower)) return false;
  if (std::isfinite(upper) && value > upper + slack(upper)) return false;
  return true;
}

// An infinite bound is never reached, so no dual can lean on it.
bool atBound(double value, double bound) { return std::isfinite(bound) && std::fabs(value - bound) <= slack(bound); }

double supplied(const BoundedModel& model, const ModelAnswer& answer, NutrientForm form) {
  double units = 0.0;
  for (int c = 1; c <= model.candidateCount; ++c) units += model.content[size_t(c)][form] * answer.dose[size_t(c)];
  return units;
}

// A dual's share of the dual value: the bound it prices times itself, or
// nothing for a dual that is 0 within tolerance.  False when the dual
// leans on a bound that is not there or not reached.
bool dualTerm(double dual, double value, double lower, double upper, double scale, double& term) {
  if (std::isnan(dual)) return false;
  // Setting the term to 0 here also avoids multiplying a tiny dual by an infinite bound.
  if (std::fabs(dual) <= kDualTolerance * scale) {
    term = 0.0;
    return true;
  }
  // A positive dual prices the lower bound and a negative one the upper. With bounds 60 and
  // unlimited, a dual of 2 needs the row at 60 and gives 120, while a dual of -2 fails.
  const double bound = dual > 0 ? lower : upper;
  if (!atBound(value, bound)) return false;
  term = dual * bound;
  return true;
}

}  // namespace

bool dosesFeasible(const BoundedModel& model, const ModelAnswer& answer) {
  for (int c = 1; c <= model.candidateCount; ++c) {
    const CandidateBounds& bounds = model.bounds[size_t(c)];
    if (!within(answer.dose[size_t(c)], bounds.lower, bounds.upper)) return false;
  }
  for (NutrientForm form : nutrientForms) {
    if (!within(supplied(model, answer, form), model.rowLower[form], model.rowUpper[form])) return false;
  }
  return true;
}

bool linearAnswerCertified(const BoundedModel& model, const ModelAnswer& answer) {
  if (answer.status != ModelStatus::Optimal || !dosesFeasible(model, answer)) return false;
  // Starts at 1 so that small duals keep an absolute tolerance. A NaN dual does not change the
  // maximum and is refused later by dualTerm.
  double largestDual = 1.0;
  for (double y : answer.rowDual) largestDual = std::max(largestDual, std::fabs(y));
  double dualValue = 0.0;
  double cost = 0.0;
  for (NutrientForm form : nutrientForms) {
    double term = 0.0;
    if (!dualTerm(answer.rowDual[form], supplied(model, answer, form), model.rowLower[form], model.rowUpper[form],
                  largestDual, term))
      return false;
    dualValue += term;
  }
  for (int c = 1; c <= model.candidateCount; ++c) {
    // What is left of the cost after the duals pay for the contents: cost 30, content 10 and dual
    // 2 leave 10, which is above 0, so the dose must sit at its lower bound.
    double reduced = model.cost[size_t(c)];
    for (NutrientForm form : nutrientForms) reduced -= answer.rowDual[form] * model.content[size_t(c)][form];
    const CandidateBounds& bounds = model.bounds[size_t(c)];
    const double scale = std::max(std::fabs(model.cost[size_t(c)]), largestDual);
    double term = 0.0;
    if (!dualTerm(reduced, answer.dose[size_t(c)], bounds.lower, bounds.upper, scale, term)) return false;
    dualValue += term;
    cost += model.cost[size_t(c)] * answer.dose[size_t(c)];
  }
  // For feasible doses and duals of the right sign, equal cost and dual value prove the optimum. A
  // cost of 300 allows a gap of 0.0003.
  return std::fabs(cost - dualValue) <= kGapTolerance * std::max(1.0, std::fabs(cost));
}

bool mixedAnswerFeasible(const BoundedModel& model, const ModelAnswer& answer) {
  if (answer.status != ModelStatus::Optimal || !dosesFeasible(model, answer)) return false;
  int used = 0;
  for (int c = 1; c <= model.candidateCount; ++c) {
    const double dose = answer.dose[size_t(c)];
    // A dose this small counts as 0: it neither takes a place among the used nor has to reach the
    // least dose.
    if (dose <= kUsedDose) continue;
    ++used;
    const CandidateBounds& bounds = model.bounds[size_t(c)];
    if (bounds.switched && dose < bounds.whenUsed - slack(bounds.whenUsed)) return false;
  }
  // A maxUsed of 0 means no limit on the number, not that none may be used.
  return model.maxUsed == 0 || used <= model.maxUsed;
}
