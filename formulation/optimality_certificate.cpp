#include "formulation/optimality_certificate.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <optional>
#include <utility>

#include "formulation/certificate_terms.h"

namespace {

using namespace certificate_terms;  // the terms both forms of the certificate share

// Solves a x = b by Gaussian elimination with partial pivoting: in column k
// the first row at or below k with the largest magnitude is swapped up and
// eliminates the rows below; then back-substitution.  Nothing when a pivot's
// magnitude is below `singularBelow` (or zero).  Several systems are solved
// step by step side by side, each by exactly the operations it would take
// alone, so that the chains of one (each step waits on a division) overlap
// those of the others.
template <std::size_t Count>
std::array<std::optional<Vector>, Count> solveDense(std::array<Matrix, Count> a, std::array<Vector, Count> b,
                                                    double singularBelow) {
  std::array<bool, Count> singular{};
  for (int k = 0; k < m; ++k) {
    for (std::size_t s = 0; s < Count; ++s) {
      if (singular[s]) continue;
      int pivotRow = k;
      for (int i = k + 1; i < m; ++i)
        if (std::fabs(a[s][i][k]) > std::fabs(a[s][pivotRow][k])) pivotRow = i;
      const double pivot = a[s][pivotRow][k];
      if (!(std::fabs(pivot) >= singularBelow) || pivot == 0.0) {
        singular[s] = true;
        continue;
      }
      std::swap(a[s][k], a[s][pivotRow]);
      std::swap(b[s][k], b[s][pivotRow]);
      for (int i = k + 1; i < m; ++i) {
        if (a[s][i][k] == 0.0) continue;  // it would subtract zeros only (a basis is mostly unit columns)
        const double factor = a[s][i][k] / pivot;
        for (int j = k; j < m; ++j) a[s][i][j] -= factor * a[s][k][j];
        b[s][i] -= factor * b[s][k];
      }
    }
  }
  std::array<Vector, Count> x{};
  for (int k = m - 1; k >= 0; --k) {
    for (std::size_t s = 0; s < Count; ++s) {
      double sum = b[s][k];
      for (int j = k + 1; j < m; ++j) sum -= a[s][k][j] * x[s][j];
      x[s][k] = sum / a[s][k][k];
    }
  }
  std::array<std::optional<Vector>, Count> solutions;
  for (std::size_t s = 0; s < Count; ++s)
    if (!singular[s]) solutions[s] = x[s];
  return solutions;
}

}  // namespace

OptimalityCertificate certifyOptimality(const FormulationProblem& problem, const TableauAnswer& answer) {
  OptimalityCertificate certificate;
  certifyOptimality(problem, answer, certificate);
  return certificate;
}

void certifyOptimality(const FormulationProblem& problem, const TableauAnswer& answer,
                       OptimalityCertificate& certificate) {
  certificate = OptimalityCertificate{};
  Matrix basis{};  // column i: the basic variable of the row of form i
  Vector basicCost{};
  Vector targets{};
  for (NutrientForm form : nutrientForms) {
    const int column = answer.basis[std::size_t(simplex::rowOf(form))];
    const std::optional<Vector> entries = basisColumnOf(problem, answer, column);
    if (!entries) return;
    for (int i = 0; i < m; ++i) basis[i][indexOf(form)] = (*entries)[i];
    if (column <= problem.candidateCount) basicCost[indexOf(form)] = double(problem.candidates[column].costPerQuintal);
    targets[indexOf(form)] = double(problem.target[form]);
  }
  const double singularBelow = singularRatio * largestMagnitude(basis);

  // The duals (from the transposed basis and the basic costs) and the
  // quantities (from the basis and the targets), solved side by side.
  const std::array<std::optional<Vector>, 2> solved =
      solveDense<2>({transposed(basis), basis}, {basicCost, targets}, singularBelow);
  const std::optional<Vector>& y = solved[0];
  if (!y) return;
  for (NutrientForm form : nutrientForms) certificate.duals[form] = (*y)[indexOf(form)] + 0.0;  // never a -0

  bool holds = reducedCostsHold(problem, certificate.duals, certificate);
  if (answer.equalityRows == 0) holds = holds && dualsHoldAsMinimums(certificate.duals);

  const std::optional<Vector>& quantities = solved[1];
  if (!quantities) return;
  double largestQuantity = 1.0;
  for (double x : *quantities) largestQuantity = std::max(largestQuantity, std::fabs(x));
  certificate.dualsUnique = true;
  for (NutrientForm form : nutrientForms) {
    const double x = (*quantities)[indexOf(form)];
    const bool artificial = answer.basis[std::size_t(simplex::rowOf(form))] >
                            problem.candidateCount + nutrientFormCount - answer.equalityRows;
    if (artificial || !(x > degenerateShare * largestQuantity)) certificate.dualsUnique = false;
    const double shown = answer.rhs[std::size_t(simplex::rowOf(form))];
    if (!(std::fabs(shown - x) <= quantityAgreement * std::max(1.0, std::fabs(x)))) holds = false;
    const int column = answer.basis[std::size_t(simplex::rowOf(form))];
    if (column >= 1 && column <= problem.candidateCount) certificate.quantity[std::size_t(column)] = x;
  }
  for (int c = 1; c <= problem.candidateCount; ++c)
    certificate.total += double(problem.candidates[c].costPerQuintal) * certificate.quantity[std::size_t(c)];
  certificate.dualityGap = dualityGap(problem, answer, certificate.duals);
  certificate.holds = holds && !std::isnan(certificate.dualityGap);
}
