// The least-cost question answered by a general-purpose LP library, as the
// reference for the solver: the exact-targets LP first, and only when it is
// infeasible the minimums LP.
#pragma once

#include "formulation/formulation_problem.h"

struct ReferenceAnswer {
  enum Status { Optimal, Infeasible, Unbounded, Failed } status = Failed;
  int pass = 0;       // 1 exact targets, 2 minimums
  double cost = 0.0;  // the optimal total cost
};

// Floating: glp_simplex at its defaults.  Rational: then glp_exact from its
// basis, so that the cost is the exact optimum rounded once to double.
enum class GlpkArithmetic { Floating, Rational };

ReferenceAnswer solveWithGlpk(const FormulationProblem& problem, GlpkArithmetic arithmetic = GlpkArithmetic::Floating);
