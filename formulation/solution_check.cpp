#include "formulation/solution_check.h"

#include <algorithm>
#include <cmath>

bool answerHolds(const FormulationProblem& problem, const TableauAnswer& answer) {
  std::array<double, 8> supplied{};
  double cost = 0.0;
  for (int r = 1; r <= simplex::constraintRowCount; ++r) {
    const int c = answer.basis[r];
    if (c < 1 || c > problem.candidateCount) continue;  // surplus or artificial
    const double quantity = answer.rhs[r];
    if (!(quantity >= -1e-4)) return false;
    const CandidateFertiliser& candidate = problem.candidates[c];
    for (int i = 1; i <= simplex::constraintRowCount; ++i) supplied[i] += double(candidate.content[i]) * quantity;
    cost += double(candidate.costPerQuintal) * quantity;
  }
  for (int i = 1; i <= simplex::constraintRowCount; ++i) {
    const double target = double(problem.target[i]);
    const double slack = 1e-3 * std::max(1.0, std::fabs(target));
    const bool exact = i <= answer.equalityRows;
    const bool met = exact ? std::fabs(supplied[i] - target) <= slack : supplied[i] >= target - slack;
    if (!met) return false;
  }
  return std::fabs(cost + answer.costRowRhs) <= 1e-4 * std::max(1.0, std::fabs(cost));
}
