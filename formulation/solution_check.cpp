/*
 * Sums nutrients and cost over the basic candidates, then judges the nutrients before the cost. A
 * failed quantity or target returns at once with both flags false and cost 0, so cost means
 * something only once quantitiesHold is true.
 */
#include "formulation/solution_check.h"

#include <algorithm>
#include <cmath>

AnswerVerification verifyAnswer(const FormulationProblem& problem, const TableauAnswer& answer) {
  AnswerVerification verification;
  PerNutrientForm<double> supplied{};
  double cost = 0.0;
  for (int r = 1; r <= nutrientFormCount; ++r) {
    const int c = answer.basis[r];
    // Skipped without a check of its own: an artificial left above the slack shows below as a
    // missed target.
    if (c < 1 || c > problem.candidateCount) continue;  // surplus or artificial
    const double quantity = answer.rhs[r];
    // Negated so that a NaN quantity, which compares false, is rejected too.
    if (!(quantity >= -1e-4)) return verification;
    const CandidateFertiliser& candidate = problem.candidates[c];
    for (NutrientForm form : nutrientForms) supplied[form] += double(candidate.content[form]) * quantity;
    cost += double(candidate.costPerQuintal) * quantity;
  }
  for (NutrientForm form : nutrientForms) {
    const double target = double(problem.target[form]);
    // Relative above 1, absolute below: target 200 allows 0.2, target 0 allows 0.001.
    const double slack = 1e-3 * std::max(1.0, std::fabs(target));
    const bool exact = simplex::rowOf(form) <= answer.equalityRows;
    const bool met = exact ? std::fabs(supplied[form] - target) <= slack : supplied[form] >= target - slack;
    if (!met) return verification;
  }
  verification.quantitiesHold = true;
  // Added, since the cost row holds the negative: 250 and -250.01 differ by 0.01, within 0.025.
  verification.costHolds = std::fabs(cost + answer.costRowRhs) <= 1e-4 * std::max(1.0, std::fabs(cost));
  verification.cost = cost;
  if (verification.costHolds) return verification;
  // The mix's own total, in candidate order, for an answer that takes it.
  verification.cost = 0.0;
  for (int c = 1; c <= problem.candidateCount; ++c)
    for (int r = 1; r <= nutrientFormCount; ++r)
      if (answer.basis[r] == c) verification.cost += double(problem.candidates[c].costPerQuintal) * answer.rhs[r];
  return verification;
}

bool answerHolds(const FormulationProblem& problem, const TableauAnswer& answer) {
  const AnswerVerification verification = verifyAnswer(problem, answer);
  return verification.quantitiesHold && verification.costHolds;
}
