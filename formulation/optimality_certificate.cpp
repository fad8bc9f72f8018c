#include "formulation/optimality_certificate.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <optional>
#include <utility>

namespace {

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

std::size_t indexOf(NutrientForm form) { return static_cast<std::size_t>(form); }
std::size_t indexOfRow(int row) { return indexOf(simplex::formOfRow(row)); }

// The column of basic variable `column` in the original orientation of the
// rows, or nothing for a column that is no variable of the pass.
std::optional<Vector> basisColumnOf(const FormulationProblem& problem, const TableauAnswer& answer, int column) {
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

double largestMagnitude(const Matrix& a) {
  double largest = 0.0;
  for (const Vector& row : a)
    for (double entry : row) largest = std::max(largest, std::fabs(entry));
  return largest;
}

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

Matrix transposed(const Matrix& a) {
  Matrix t{};
  for (int i = 0; i < m; ++i)
    for (int j = 0; j < m; ++j) t[j][i] = a[i][j];
  return t;
}

// Fills the reduced costs; true when none is below minus its allowance: the
// relative round-off of its terms plus a floor for noise in the duals.
// The terms of a zero dual are zeros, which change no sum, so only the forms
// with a dual are visited.
bool reducedCostsHold(const FormulationProblem& problem, const PerNutrientForm<double>& y,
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
bool dualsHoldAsMinimums(const PerNutrientForm<double>& y) {
  double largestDual = 1.0;
  for (double dual : y) largestDual = std::max(largestDual, std::fabs(dual));
  const double floor = -(double(simplex::zeroTolerance) + dualNoise * largestDual);
  return std::all_of(y.begin(), y.end(), [floor](double dual) { return dual >= floor; });
}

// Strong duality: at an optimum the total equals the worth of the targets at
// the duals, y.t summed in row order.
double dualityGap(const FormulationProblem& problem, const TableauAnswer& answer, const PerNutrientForm<double>& y) {
  double worth = 0.0;
  for (int r = 1; r <= nutrientFormCount; ++r) {
    const NutrientForm form = simplex::formOfRow(r);
    worth += y[form] * double(problem.target[form]);
  }
  return std::fabs(-answer.costRowRhs - worth) / std::max(1.0, std::fabs(worth));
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
