// solveLeastCost: the cheapest quintals per hectare of each candidate that
// give every nutrient form its target units, exactly if possible, otherwise
// at least.  A pure computation: no screen, no file, nothing allocated.
#pragma once

#include <array>

#include "formulation/formulation_problem.h"
#include "formulation/optimality_certificate.h"
#include "formulation/simplex_tableau.h"
#include "formulation/solve_outcome.h"

// Why a problem was solved a second time in double cells: a float phase met
// a column without a leaving row, its answer failed the check against the
// problem, it found the pass infeasible by a near miss, a phase reached the
// pivot limit, its answer passed the check but not the certificate, or its
// total was not the worth of the targets at its duals.
enum class WiderCellsReason {
  None,
  BlockedColumn,
  FailedCheck,
  NearMissInfeasible,
  PivotLimit,
  FailedCertificate,
  DualityGap
};

// What the method's final tableau held, for an answer of the single-precision
// method its float cells bit for bit, for one of the double-cell method its
// cells rounded to float.  The solver's own tests pin it; nothing outside
// the solver reads it: the answer is in the rest of SolveResult.
struct FinalTableau {
  int rhsColumn = 0;                                     // RC of the final pass
  std::array<int, nutrientFormCount + 1> basisColumn{};  // rows 1..7
  std::array<float, nutrientFormCount + 1> rowRhs{};     // rows 1..7
  float costRhs = 0.0f;

  // Column of the basic variable of constraint row 1..7 (a candidate when 1..N).
  int basis(int row) const { return basisColumn[row]; }
  // T(row, RC): the quantity of the row's basic variable.
  float rhs(int row) const { return rowRhs[row]; }
  // T(9, RC): minus the total cost.
  float costRowRhs() const { return costRhs; }
};

// The answer: the outcome and pass, and for an Optimal one each candidate's
// catalogue number and quantity, the totals and the certificate.
struct SolveResult {
  SolveOutcome outcome = SolveOutcome::Unreliable;
  int candidateCount = 0;  // N
  int pass = 0;            // Optimal: 1 when the targets are met exactly, 2 as minimums
  WiderCellsReason widerCells = WiderCellsReason::None;
  bool costUnbounded = false;  // Unreliable because a negative cost lets the cost fall without limit
  // Optimal: the duals and reduced costs of the final basis, from the
  // original data in double, and the certified quantities and total.
  OptimalityCertificate certificate{};
  // Optimal, positions 1..N: each candidate's catalogue number and quantity
  // as the report shows it (its float digits).
  std::array<int, maxCandidateCount + 1> catalogueNumber{};
  std::array<float, maxCandidateCount + 1> shownQuantity{};
  float shownTotal = 0.0f;  // -T(9, RC) as the report shows it
  FinalTableau tableau{};

  // Whether candidate c gets a line: held above 0.01 quintal per hectare.
  bool shown(int c) const { return shownQuantity[size_t(c)] > simplex::minimumShownQuantity; }
};

// Never fails on a problem within its sizes; a candidateCount outside
// 0..100 raises SubscriptOutOfRange and gives back Unreliable.
SolveResult solveLeastCost(const FormulationProblem& problem);
