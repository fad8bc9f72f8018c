// What solving one BoundedModel gave, from the solver library as it is: the
// doses and, for a linear programme, the duals of the rows and columns.
#pragma once

#include <array>

#include "formulation/limits/bounded_model.h"

enum class ModelStatus { Optimal, Infeasible, Failed };  // Failed: unbounded, or the library gave up

struct ModelAnswer {
  ModelStatus status = ModelStatus::Failed;
  std::array<double, maxCandidateCount + 1> dose{};  // positions 1..N
  double cost = 0.0;                                 // sum of cost x dose, candidates 1..N in order
  // Linear programmes only: what one unit more of a row's bound or a
  // column's bound changes the cost by (the library's duals).
  PerNutrientForm<double> rowDual{};
  std::array<double, maxCandidateCount + 1> columnDual{};
};

// The cheapest doses of `model`: glp_simplex for a linear programme,
// glp_intopt at a gap of 0 for a mixed-integer one.  Never fails loudly:
// a model the library cannot take is Failed.
ModelAnswer solveBoundedModel(const BoundedModel& model);
