// The least-cost question answered by a general-purpose LP library, as the
// reference for the solver: the exact-targets LP first, and only when it is
// infeasible the minimums LP.
#pragma once

#include <array>

#include "formulation/formulation_problem.h"

struct ReferenceAnswer {
  enum Status { Optimal, Infeasible, Unbounded, Failed } status = Failed;
  int pass = 0;       // 1 exact targets, 2 minimums
  double cost = 0.0;  // the optimal total cost
  // Optimal, with at least one candidate: the library's dual of each form's
  // row (the cost of one more unit of its target) and the reduced cost of
  // each candidate, positions 1..N.
  PerNutrientForm<double> rowDual{};
  std::array<double, maxCandidateCount + 1> columnDual{};
};

// Floating: glp_simplex at its defaults.  Rational: then glp_exact from its
// basis, so that the cost is the exact optimum rounded once to double.
enum class GlpkArithmetic { Floating, Rational };

ReferenceAnswer solveWithGlpk(const FormulationProblem& problem, GlpkArithmetic arithmetic = GlpkArithmetic::Floating);
