// certifyOptimality in two halves, for many sets of targets that end on the
// same basis: what the basis alone decides (its matrix and the factors that
// solve it, the duals, the reduced costs and their test) once, and what the
// targets decide (the quantities solved again, their agreement with the
// tableau, the total and the duality gap) for each set.  Every step is the
// one certifyOptimality takes, in the same order on the same numbers, so the
// halves give its certificate bit for bit.
#pragma once

#include <array>
#include <utility>

#include "formulation/formulation_problem.h"
#include "formulation/optimality_certificate.h"
#include "formulation/solution_check.h"

// Gaussian elimination with partial pivoting of a 7 x 7 matrix, kept to be
// run on any right-hand side: in column k the swap with row swapRow[k], then
// for each of the first eliminatedCount[k] pairs of eliminated[k] b[row] -=
// factor x b[k]; then the back-substitution on `upper`.
struct KeptElimination {
  static constexpr int m = nutrientFormCount;
  std::array<int, m> swapRow{};
  std::array<int, m> eliminatedCount{};
  std::array<std::array<std::pair<int, double>, m>, m> eliminated{};  // (row, factor)
  std::array<std::array<double, m>, m> upper{};
};

// What a basis proves before any target is read.
struct BasisCertificate {
  // The duals and reduced costs, the other fields as certifyOptimality leaves
  // them before it solves for the quantities.
  OptimalityCertificate start{};
  bool dualsHold = false;  // every reduced cost (and after the minimums every dual) within its allowance
  bool factored = false;   // the quantities can be solved: false ends the certificate at `start`
  KeptElimination basis;   // of the basis matrix, rows and columns in NutrientForm order
};

// The first half, for `problem`'s candidates, the signs of its targets (a
// negated row holds its artificial with -1) and `answer`'s basis and
// equality rows.  Never fails: a singular basis or a column that is no
// variable of the pass gives a certificate that does not hold.
BasisCertificate certifyBasis(const FormulationProblem& problem, const TableauAnswer& answer);

// The second half, written into `certificate`: certifyOptimality(problem,
// answer) for a problem with the candidates and target signs, and an answer
// with the basis and equality rows, that `basis` was made from.
void certifyTargets(const BasisCertificate& basis, const FormulationProblem& problem, const TableauAnswer& answer,
                    OptimalityCertificate& certificate);
