// What solving one BoundedModel gave, from the solver library as it is: the
// doses and, for a linear programme, the duals of the rows and columns.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "formulation/limits/bounded_model.h"

// Where the library's last basis left a row's supply or a dose: among the
// basic variables, or held at its lower or its upper bound (a fixed one by
// its dual's sign).
enum class BasisSide : uint8_t { Basic, Lower, Upper };

struct LinearBasis {
  bool known = false;  // a linear programme's optimal basis was read
  PerNutrientForm<BasisSide> row{};
  std::array<BasisSide, maxCandidateCount + 1> column{};  // positions 1..N
};

enum class ModelStatus { Optimal, Infeasible, Failed };  // Failed: unbounded, or the library gave up or failed inside

struct ModelAnswer {
  ModelStatus status = ModelStatus::Failed;
  std::array<double, maxCandidateCount + 1> dose{};  // positions 1..N
  double cost = 0.0;                                 // sum of cost x dose, candidates 1..N in order
  // Linear programmes only: what one unit more of a row's bound or a
  // column's bound changes the cost by (the library's duals).
  PerNutrientForm<double> rowDual{};
  std::array<double, maxCandidateCount + 1> columnDual{};
  LinearBasis basis;  // the optimal basis these duals are of
};

// The cheapest doses of `model`: glp_simplex for a linear programme,
// glp_intopt at a gap of 0 for a mixed-integer one.  Never fails loudly:
// a model the library cannot take is Failed.
ModelAnswer solveBoundedModel(const BoundedModel& model);

// A linear model kept loaded between solves, for asking the same question
// again with bounds moved (a target one higher, a limit relaxed): its first
// solve is solveBoundedModel's own, each later one changes the bounds in
// place and starts the dual simplex from the last basis (still dual
// feasible unless a dropped limit frees a fertiliser the mix wants more
// of; the library then takes the primal).  Only the starting basis differs
// from a solve afresh; a warm start the library does not finish is solved
// afresh.  A model the proof of no answer kept from an earlier one covers
// (see infeasibility_proof.h) is answered Infeasible without a solve.
struct LinearResolver {
  virtual ~LinearResolver() = default;
  // The cheapest doses of `model`, as solveBoundedModel gives them; a
  // mixed-integer model, or one of other contents or costs than the loaded
  // one, is solved afresh (and a linear one loaded in its place).
  virtual ModelAnswer solve(const BoundedModel& model) = 0;
};

std::unique_ptr<LinearResolver> linearResolver();
