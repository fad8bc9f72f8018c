/*
 * Proves a simplex answer independently by rebuilding its basis matrix from the problem's own
 * contents and costs and solving it afresh. certifyBasis reads a column for each row's basic
 * variable, solves the transposed system for the duals, prices each candidate with them, and keeps
 * the elimination of the untransposed matrix. certifyTargets must follow with that result: it
 * replays the elimination on one set of targets and compares the quantities with the tableau's. It
 * only reads the basis certificate, so one can serve many sets of targets.
 */
#include "formulation/basis_certificate.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <optional>

namespace {

// The tolerances of certifyOptimality, which this file must give bit for bit.
constexpr int m = nutrientFormCount;
using Vector = std::array<double, m>;
using Matrix = std::array<Vector, m>;  // [row][column], rows and columns in NutrientForm order

// Relative to the largest entry of the basis: with a largest entry of 46, a pivot below 4.6e-8
// counts as none.
constexpr double singularRatio = 1e-9;
constexpr double relativeCostNoise = 1e-6;
constexpr double dualNoise = 1e-9;
constexpr double quantityAgreement = 1e-4;
constexpr double degenerateShare = 1e-6;

std::size_t indexOf(NutrientForm form) { return static_cast<std::size_t>(form); }
std::size_t indexOfRow(int row) { return indexOf(simplex::formOfRow(row)); }

// The column of basic variable `column` in the original orientation of the
// rows, or nothing for a column that is no variable of the pass.
std::optional<Vector> basisColumnOf(const FormulationProblem& problem, const TableauAnswer& answer, int column) {
  const int n = problem.candidateCount;
  // Equality rows have no surplus, which shifts the artificials. With 10 candidates and no
  // equality row, surpluses are columns 11 to 17 and artificials 18 to 24; with 7 equality rows
  // the artificials start at 11.
  const int surplusCount = nutrientFormCount - answer.equalityRows;
  Vector entries{};
  if (column >= 1 && column <= n) {
    for (NutrientForm form : nutrientForms) entries[indexOf(form)] = problem.candidates[column].content[form];
    return entries;
  }
  if (column > n && column <= n + surplusCount) {  // the surplus of row r is column N + r - E
    // With 10 candidates and 2 equality rows, column 11 is the surplus of row 3. It is -1 because
    // contents less surplus equal the target.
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

Matrix transposed(const Matrix& a) {
  Matrix t{};
  for (int i = 0; i < m; ++i)
    for (int j = 0; j < m; ++j) t[j][i] = a[i][j];
  return t;
}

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
    // Written as a negation so that a NaN pivot is refused too. The test for zero matters when the
    // whole matrix is zero, since the threshold is then zero as well. After a refusal `kept` is
    // only partly filled and must not be solved with.
    if (!(std::fabs(pivot) >= singularBelow) || pivot == 0.0) return false;
    std::swap(a[k], a[pivotRow]);
    kept.swapRow[k] = pivotRow;
    int& count = kept.eliminatedCount[k];
    count = 0;
    for (int i = k + 1; i < m; ++i) {
      if (a[i][k] == 0.0) continue;
      const double factor = a[i][k] / pivot;
      for (int j = k; j < m; ++j) a[i][j] -= factor * a[k][j];
      // The row number is the position at step k. Later swaps do not update it, so the swaps
      // cannot all be applied to a right-hand side beforehand.
      kept.eliminated[k][std::size_t(count++)] = {i, factor};
    }
  }
  kept.upper = a;
  return true;
}

// a x = b for the `a` of `kept`.
Vector solved(const KeptElimination& kept, Vector b) {
  // Swaps and subtractions alternate column by column, exactly as they were recorded.
  for (int k = 0; k < m; ++k) {
    std::swap(b[k], b[kept.swapRow[k]]);
    for (int e = 0; e < kept.eliminatedCount[k]; ++e) {
      const auto& [row, factor] = kept.eliminated[k][std::size_t(e)];
      b[row] -= factor * b[k];
    }
  }
  Vector x{};
  // Runs upwards from the last unknown, since each row needs the ones after it. Entries of `upper`
  // below the diagonal may hold round-off and are never read.
  for (int k = m - 1; k >= 0; --k) {
    double sum = b[k];
    for (int j = k + 1; j < m; ++j) sum -= kept.upper[k][j] * x[j];
    x[k] = sum / kept.upper[k][k];
  }
  return x;
}

// Fills the reduced costs; true when none is below minus its allowance: the
// relative round-off of its terms plus a floor for noise in the duals.
bool reducedCostsHold(const FormulationProblem& problem, const PerNutrientForm<double>& y,
                      OptimalityCertificate& certificate) {
  // Starting at 1 keeps the noise floor from vanishing when all duals are small.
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
      // Magnitudes are summed separately, so large terms that cancel in `worth` still widen the
      // allowance for their round-off.
      worthMagnitude += std::fabs(term);
    }
    int contentMagnitude = 0;
    for (int16_t content : candidate.content) contentMagnitude += std::abs(int(content));
    const double d = cost - worth + 0.0;
    certificate.reducedCost[std::size_t(c)] = d;
    const double allowance =
        relativeCostNoise * (std::fabs(cost) + worthMagnitude) + dualNoise * largestDual * contentMagnitude;
    // Cost 30 against worth 30.00001 gives about -0.00001, within an allowance of at least
    // 0.00006. A NaN fails, and the loop goes on so that every candidate gets its reduced cost.
    if (!(d >= -allowance)) holds = false;
  }
  return holds;
}

bool dualsHoldAsMinimums(const PerNutrientForm<double>& y) {
  double largestDual = 1.0;
  for (double dual : y) largestDual = std::max(largestDual, std::fabs(dual));
  const double floor = -(double(simplex::zeroTolerance) + dualNoise * largestDual);
  return std::all_of(y.begin(), y.end(), [floor](double dual) { return dual >= floor; });
}

// The cost row carries the total negated. The gap is relative to the worth, but to no less than 1:
// a total of 500.05 against a worth of 500 gives 0.0001.
double dualityGap(const FormulationProblem& problem, const TableauAnswer& answer, const PerNutrientForm<double>& y) {
  double worth = 0.0;
  for (int r = 1; r <= nutrientFormCount; ++r) {
    const NutrientForm form = simplex::formOfRow(r);
    worth += y[form] * double(problem.target[form]);
  }
  return std::fabs(-answer.costRowRhs - worth) / std::max(1.0, std::fabs(worth));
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
    // Surpluses and artificials keep a basic cost of 0.
    if (column <= problem.candidateCount) basicCost[indexOf(form)] = double(problem.candidates[column].costPerQuintal);
  }
  const double singularBelow = singularRatio * largestMagnitude(basis);

  KeptElimination transpose;
  // The duals must price each basic column at exactly its cost, which is the basis transposed
  // times y.
  if (!eliminated(transposed(basis), singularBelow, transpose)) return proof;
  const Vector y = solved(transpose, basicCost);
  for (NutrientForm form : nutrientForms) proof.start.duals[form] = y[indexOf(form)] + 0.0;  // never a -0

  proof.dualsHold = reducedCostsHold(problem, proof.start.duals, proof.start);
  // An equality row lets its dual take either sign, so signs are tested only when there is none.
  if (answer.equalityRows == 0) proof.dualsHold = proof.dualsHold && dualsHoldAsMinimums(proof.start.duals);
  // Pivots differ from those of the transpose, so this can fail although the duals were found.
  proof.factored = eliminated(basis, singularBelow, proof.basis);
  return proof;
}

void certifyTargets(const BasisCertificate& basis, const FormulationProblem& problem, const TableauAnswer& answer,
                    OptimalityCertificate& certificate) {
  // Overwrites whatever an earlier set of targets left, which the summing into `total` below
  // relies on.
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
    // With a largest quantity of 250, one of 0.00025 or less ends uniqueness; so does a negative
    // one, or an artificial at any level.
    if (artificial || !(x > degenerateShare * largestQuantity)) certificate.dualsUnique = false;
    const double shown = answer.rhs[std::size_t(simplex::rowOf(form))];
    // The solved quantity sets the scale: at 250 the tableau may differ by 0.025, at 0.2 by
    // 0.0001.
    if (!(std::fabs(shown - x) <= quantityAgreement * std::max(1.0, std::fabs(x)))) holds = false;
    if (column >= 1 && column <= problem.candidateCount) certificate.quantity[std::size_t(column)] = x;
  }
  for (int c = 1; c <= problem.candidateCount; ++c)
    certificate.total += double(problem.candidates[c].costPerQuintal) * certificate.quantity[std::size_t(c)];
  certificate.dualityGap = dualityGap(problem, answer, certificate.duals);
  // The size of the gap is recorded but does not decide; only a NaN gap fails the certificate.
  certificate.holds = holds && !std::isnan(certificate.dualityGap);
}
