// The proof that an optimal basis is the cheapest, taken again from the
// original data in double precision: the duals of the basis and the reduced
// cost of every candidate.  The same numbers serve the solver, which drops an
// answer whose certificate does not hold, and the results report, which
// explains the answer with them.
//
// Sign convention: the dual of a nutrient form is by how much the total cost
// changes when that form's target grows by one unit (positive: it costs more).
// A candidate's reduced cost is its cost per quintal less the worth of its
// contents at those duals: by how much the total cost would grow per quintal
// of it forced into the mix; 0 (to round-off) for a basic candidate.
#pragma once

#include <array>

#include "catalogue/per_nutrient_form.h"
#include "formulation/formulation_problem.h"
#include "formulation/solution_check.h"

struct OptimalityCertificate {
  PerNutrientForm<double> duals{};  // y: one per target
  // d(c) = cost(c) - sum over forms of y x content; positions 1..N as in the
  // problem's candidate list, basic candidates included; position 0 unused.
  std::array<double, maxCandidateCount + 1> reducedCost{};
  // x_B: the quantity of each basic candidate, solved again in double from
  // the basis and the targets; 0 for the others.  Positions 1..N.
  std::array<double, maxCandidateCount + 1> quantity{};
  double total = 0.0;  // cost x quantity over candidates 1..N in order
  // |(-T(9, RC)) - y.t| / max(1, |y.t|): how far the tableau's total is from
  // the worth of the targets at the duals (0 at a true optimum).
  double dualityGap = 0.0;
  // Every basic variable is a candidate or a surplus well above 0: then the
  // duals of this basis are the only optimal ones.
  bool dualsUnique = false;
  bool holds = false;  // the basis is optimal within the tolerances below
};

// Certifies the basis of an optimal tableau.  It holds when the basis matrix
// is regular (no pivot below 1e-9 x its largest entry), every reduced cost is
// at least minus its round-off allowance, after the minimums pass every dual
// is at least -(1E-5 + noise), and the basis reproduces the tableau's
// quantities within 1e-4 x max(1, |quantity|).  Any NaN fails.
OptimalityCertificate certifyOptimality(const FormulationProblem& problem, const TableauAnswer& answer);
// The same, written into `certificate` (every field) without a copy.
void certifyOptimality(const FormulationProblem& problem, const TableauAnswer& answer,
                       OptimalityCertificate& certificate);
