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
  std::array<double, maxCandidateCount + 1> quantity{};  // the library's optimal mix, positions 1..N
};

// Floating: glp_simplex at its defaults.  Rational: then glp_exact from its
// basis, so that the cost is the exact optimum rounded once to double.
enum class GlpkArithmetic { Floating, Rational };

ReferenceAnswer solveWithGlpk(const FormulationProblem& problem, GlpkArithmetic arithmetic = GlpkArithmetic::Floating);

// The least worth y.a of candidate c's contents over the optimal duals y of
// the library's own answer `reference` of the same pass, by the library: the
// duals that make its optimal mix optimal (complementary slackness): y.a_i
// <= cost_i, held at cost_i where the mix uses i; after the minimums pass y
// >= 0, and 0 where the mix brings more than the target.  Simplex, then
// exact arithmetic from its basis.
struct ReferenceWorth {
  enum Status { Least, UnboundedBelow, Failed } status = Failed;
  double value = 0.0;
};
ReferenceWorth leastWorthWithGlpk(const FormulationProblem& problem, const ReferenceAnswer& reference, int candidate);
