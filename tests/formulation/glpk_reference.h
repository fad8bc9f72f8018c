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

ReferenceAnswer solveWithGlpk(const FormulationProblem& problem);
