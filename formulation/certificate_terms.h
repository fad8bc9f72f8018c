// The terms the optimality certificate is made of, shared by its whole
// form and by its two halves (what a basis decides, what the targets
// decide), so that both take the same steps on the same numbers and give
// the same certificate bit for bit.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <optional>

#include "formulation/optimality_certificate.h"

namespace certificate_terms {

constexpr int m = nutrientFormCount;
using Vector = std::array<double, m>;
using Matrix = std::array<Vector, m>;  // [row][column], rows and columns in NutrientForm order

constexpr double singularRatio = 1e-9;
constexpr double relativeCostNoise = 1e-6;
constexpr double dualNoise = 1e-9;
constexpr double quantityAgreement = 1e-4;
// A basic quantity at or below this share of the largest is taken as 0: the
// answer is degenerate and other duals may be optimal as well.
constexpr double degenerateShare = 1e-6;

inline std::size_t indexOf(NutrientForm form) { return static_cast<std::size_t>(form); }
inline std::size_t indexOfRow(int row) { return indexOf(simplex::formOfRow(row)); }

// The column of basic variable `column` in the original orientation of the
// rows, or nothing for a column that is no variable of the pass.
inline std::optional<Vector> basisColumnOf(const FormulationProblem& problem, const TableauAnswer& answer, int column) {
  const int n = problem.candidateCount;
  const int surplusCount = nutrientFormCount - answer.equalityRows;
  Vector entries{};
  if (column >= 1 && column <= n) {
    for (NutrientForm form : nutrientForms) entries[indexOf(form)] = problem.candidates[column].content[form];
    return entries;
  }
  if (column > n && column <= n + surplusCount) {  // the surplus of row r is column N + r - E
    entries[indexOfRow(column - n + answer.equalityRows)] = -1.0;
    return entries;
  }
  if (column > n + surplusCount && column <= n + surplusCount + nutrientFormCount) {
    const int row = column - n - surplusCount;  // a negated row holds its artificial with -1
    entries[indexOfRow(row)] = problem.target[simplex::formOfRow(row)] < 0 ? -1.0 : 1.0;
    return entries;
  }
  return std::nullopt;
}

inline double largestMagnitude(const Matrix& a) {
  double largest = 0.0;
  for (const Vector& row : a)
    for (double entry : row) largest = std::max(largest, std::fabs(entry));
  return largest;
}

inline Matrix transposed(const Matrix& a) {
  Matrix t{};
  for (int i = 0; i < m; ++i)
    for (int j = 0; j < m; ++j) t[j][i] = a[i][j];
  return t;
}

// Fills the reduced costs; true when none is below minus its allowance: the
// relative round-off of its terms plus a floor for noise in the duals.
// The terms of a zero dual are zeros, which change no sum, so only the forms
// with a dual are visited.
inline bool reducedCostsHold(const FormulationProblem& problem, const PerNutrientForm<double>& y,
                             OptimalityCertificate& certificate) {
  double largestDual = 1.0;
  std::array<NutrientForm, nutrientFormCount> priced{};
  int pricedCount = 0;
  for (NutrientForm form : nutrientForms) {
    largestDual = std::max(largestDual, std::fabs(y[form]));
    if (y[form] != 0.0) priced[std::size_t(pricedCount++)] = form;
  }
  bool holds = true;
  for (int c = 1; c <= problem.candidateCount; ++c) {
    const CandidateFertiliser& candidate = problem.candidates[c];
    const double cost = double(candidate.costPerQuintal);
    double worth = 0.0, worthMagnitude = 0.0;
    for (int k = 0; k < pricedCount; ++k) {
      const NutrientForm form = priced[std::size_t(k)];
      const double term = y[form] * double(candidate.content[form]);
      worth += term;
      worthMagnitude += std::fabs(term);
    }
    int contentMagnitude = 0;  // whole numbers: exact in any order
    for (int16_t content : candidate.content) contentMagnitude += std::abs(int(content));
    const double d = cost - worth + 0.0;  // + 0.0: never a -0 to show
    certificate.reducedCost[std::size_t(c)] = d;
    const double allowance =
        relativeCostNoise * (std::fabs(cost) + worthMagnitude) + dualNoise * largestDual * contentMagnitude;
    if (!(d >= -allowance)) holds = false;
  }
  return holds;
}

// After the minimums pass a dual is the reduced cost of its row's surplus.
// The method stops with such an entry up to -1E-5, its own tolerance.
inline bool dualsHoldAsMinimums(const PerNutrientForm<double>& y) {
  double largestDual = 1.0;
  for (double dual : y) largestDual = std::max(largestDual, std::fabs(dual));
  const double floor = -(double(simplex::zeroTolerance) + dualNoise * largestDual);
  return std::all_of(y.begin(), y.end(), [floor](double dual) { return dual >= floor; });
}

// Strong duality: at an optimum the total equals the worth of the targets at
// the duals, y.t summed in row order.
inline double dualityGap(const FormulationProblem& problem, const TableauAnswer& answer,
                         const PerNutrientForm<double>& y) {
  double worth = 0.0;
  for (int r = 1; r <= nutrientFormCount; ++r) {
    const NutrientForm form = simplex::formOfRow(r);
    worth += y[form] * double(problem.target[form]);
  }
  return std::fabs(-answer.costRowRhs - worth) / std::max(1.0, std::fabs(worth));
}

}  // namespace certificate_terms
