// solveLeastCost: the cheapest quintals per hectare of each candidate that
// give every nutrient form its target units, exactly if possible, otherwise
// at least.  A pure computation: no screen, no file, nothing allocated.
#pragma once

#include <array>

#include "formulation/formulation_problem.h"
#include "formulation/optimality_certificate.h"
#include "formulation/simplex_tableau.h"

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

// What the results report reads of the final tableau.  For an answer of the
// single-precision method these are its float cells bit for bit; for an
// answer of the double-cell method they are its cells rounded to float.
struct SolveResult {
  SolveOutcome outcome = SolveOutcome::Unreliable;
  int candidateCount = 0;  // N
  int rhsColumn = 0;       // RC of the final pass
  int pass = 0;            // Optimal: 1 when the targets are met exactly, 2 as minimums
  WiderCellsReason widerCells = WiderCellsReason::None;
  bool costUnbounded = false;  // Unreliable because a negative cost lets the cost fall without limit
  std::array<int, nutrientFormCount + 1> basisColumn{};  // rows 1..7
  std::array<float, nutrientFormCount + 1> rowRhs{};     // rows 1..7
  float costRhs = 0.0f;
  // Optimal: the duals and reduced costs of the final basis, from the
  // original data in double.
  OptimalityCertificate certificate{};
  // Optimal, positions 1..N: each candidate's catalogue number and quantity
  // as the report shows it (its float digits); the certified double
  // quantities and total are the certificate's.
  std::array<int, maxCandidateCount + 1> catalogueNumber{};
  std::array<float, maxCandidateCount + 1> shownQuantity{};

  // Whether candidate c gets a line: held above 0.01 quintal per hectare.
  bool shown(int c) const { return shownQuantity[size_t(c)] > simplex::minimumShownQuantity; }

  // Column of the basic variable of constraint row 1..7 (a candidate when 1..N).
  int basis(int row) const { return basisColumn[row]; }
  // T(row, RC): the quantity of the row's basic variable.
  float rhs(int row) const { return rowRhs[row]; }
  // T(9, RC): minus the total cost.
  float costRowRhs() const { return costRhs; }
};

// Never fails on a problem within its sizes; a candidateCount outside
// 0..100 raises SubscriptOutOfRange and gives back Unreliable.
SolveResult solveLeastCost(const FormulationProblem& problem);
