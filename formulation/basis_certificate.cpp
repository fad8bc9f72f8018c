#include "formulation/basis_certificate.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <optional>

#include "formulation/certificate_terms.h"

namespace {

using namespace certificate_terms;  // the terms both forms of the certificate share

// The elimination of `a`, kept; false when a pivot's magnitude is below
// `singularBelow` (or zero).  In column k the first row at or below k with
// the largest magnitude is swapped up and eliminates the rows below it that
// hold something in column k.
bool eliminated(Matrix a, double singularBelow, KeptElimination& kept) {
  for (int k = 0; k < m; ++k) {
    int pivotRow = k;
    for (int i = k + 1; i < m; ++i)
      if (std::fabs(a[i][k]) > std::fabs(a[pivotRow][k])) pivotRow = i;
    const double pivot = a[pivotRow][k];
    if (!(std::fabs(pivot) >= singularBelow) || pivot == 0.0) return false;
    std::swap(a[k], a[pivotRow]);
    kept.swapRow[k] = pivotRow;
    int& count = kept.eliminatedCount[k];
    count = 0;
    for (int i = k + 1; i < m; ++i) {
      if (a[i][k] == 0.0) continue;
      const double factor = a[i][k] / pivot;
      for (int j = k; j < m; ++j) a[i][j] -= factor * a[k][j];
      kept.eliminated[k][std::size_t(count++)] = {i, factor};
    }
  }
  kept.upper = a;
  return true;
}

// a x = b for the `a` of `kept`.
Vector solved(const KeptElimination& kept, Vector b) {
  for (int k = 0; k < m; ++k) {
    std::swap(b[k], b[kept.swapRow[k]]);
    for (int e = 0; e < kept.eliminatedCount[k]; ++e) {
      const auto& [row, factor] = kept.eliminated[k][std::size_t(e)];
      b[row] -= factor * b[k];
    }
  }
  Vector x{};
  for (int k = m - 1; k >= 0; --k) {
    double sum = b[k];
    for (int j = k + 1; j < m; ++j) sum -= kept.upper[k][j] * x[j];
    x[k] = sum / kept.upper[k][k];
  }
  return x;
}

}  // namespace

BasisCertificate certifyBasis(const FormulationProblem& problem, const TableauAnswer& answer) {
  BasisCertificate proof;
  Matrix basis{};  // column i: the basic variable of the row of form i
  Vector basicCost{};
  for (NutrientForm form : nutrientForms) {
    const int column = answer.basis[std::size_t(simplex::rowOf(form))];
    const std::optional<Vector> entries = basisColumnOf(problem, answer, column);
    if (!entries) return proof;
    for (int i = 0; i < m; ++i) basis[i][indexOf(form)] = (*entries)[i];
    if (column <= problem.candidateCount) basicCost[indexOf(form)] = double(problem.candidates[column].costPerQuintal);
  }
  const double singularBelow = singularRatio * largestMagnitude(basis);

  KeptElimination transpose;
  if (!eliminated(transposed(basis), singularBelow, transpose)) return proof;
  const Vector y = solved(transpose, basicCost);
  for (NutrientForm form : nutrientForms) proof.start.duals[form] = y[indexOf(form)] + 0.0;  // never a -0

  proof.dualsHold = reducedCostsHold(problem, proof.start.duals, proof.start);
  if (answer.equalityRows == 0) proof.dualsHold = proof.dualsHold && dualsHoldAsMinimums(proof.start.duals);
  proof.factored = eliminated(basis, singularBelow, proof.basis);
  return proof;
}

void certifyTargets(const BasisCertificate& basis, const FormulationProblem& problem, const TableauAnswer& answer,
                    OptimalityCertificate& certificate) {
  certificate = basis.start;
  if (!basis.factored) return;
  Vector targets{};
  for (NutrientForm form : nutrientForms) targets[indexOf(form)] = double(problem.target[form]);
  const Vector quantities = solved(basis.basis, targets);
  bool holds = basis.dualsHold;
  double largestQuantity = 1.0;
  for (double x : quantities) largestQuantity = std::max(largestQuantity, std::fabs(x));
  certificate.dualsUnique = true;
  for (NutrientForm form : nutrientForms) {
    const double x = quantities[indexOf(form)];
    const int column = answer.basis[std::size_t(simplex::rowOf(form))];
    const bool artificial = column > problem.candidateCount + nutrientFormCount - answer.equalityRows;
    if (artificial || !(x > degenerateShare * largestQuantity)) certificate.dualsUnique = false;
    const double shown = answer.rhs[std::size_t(simplex::rowOf(form))];
    if (!(std::fabs(shown - x) <= quantityAgreement * std::max(1.0, std::fabs(x)))) holds = false;
    if (column >= 1 && column <= problem.candidateCount) certificate.quantity[std::size_t(column)] = x;
  }
  for (int c = 1; c <= problem.candidateCount; ++c)
    certificate.total += double(problem.candidates[c].costPerQuintal) * certificate.quantity[std::size_t(c)];
  certificate.dualityGap = dualityGap(problem, answer, certificate.duals);
  certificate.holds = holds && !std::isnan(certificate.dualityGap);
}
