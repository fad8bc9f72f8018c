// How cheap an unused fertiliser would have to be before the cheapest mix
// within the limits took it: the least worth of its contents over every
// optimal dual of the limited linear programme (row duals and bound
// multipliers alike), found by a small linear programme over that dual
// face, not read off one basis.  Below that price every cheapest mix uses
// it; at or above it the mix shown stays a cheapest one.
#pragma once

#include <optional>
#include <vector>

#include "formulation/limits/bounded_model.h"
#include "formulation/limits/limited_solver.h"

struct LimitedEntryPrice {
  int candidate = 0;            // 1..N
  std::optional<double> price;  // nothing: no price makes it enter (unbounded below)
  // False when the program could not establish the price (a trial answer
  // it cannot vouch for, a face the library gave no least worth of): then
  // nothing is told of it, not even that no price makes it enter.
  bool known = true;
};

// For a linear answer (`answer` Optimal, not mixed-integer): every candidate
// at dose 0 that the limits allow a dose above 0, in candidate order; not
// known where the library gave no least worth (after a failure inside it,
// neither those after it).
// Empty for a mixed-integer answer, whose duals mean nothing.
std::vector<LimitedEntryPrice> limitedEntryPrices(const FormulationProblem& problem, const CandidatePositions& numbers,
                                                  const MixLimits& limits, const LimitedAnswer& answer);

// A price the dual face gave, on the cent when it is within the face's
// round-off of one (a relative 1e-7), else as it is.
double onTheCent(double price);
