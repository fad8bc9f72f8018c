// Entry prices of a mixed-integer answer, whose duals mean nothing: each
// unused fertiliser's price is lowered on trial and the question answered
// again as the program answers it (both passes, the same limits), until the
// cent is found below which that answer uses it.
#pragma once

#include <vector>

#include "formulation/limits/entry_prices.h"

// The most answers asked for one fertiliser: a price of up to 99,999.99
// takes 24 halvings of its cents, one more tries it at 0.
constexpr int mostEntryPriceSolves = 26;

// For a mixed-integer answer (`answer` Optimal): every candidate at dose 0
// that the limits allow a dose above 0, in candidate order, its price the
// cent X at which it is not used while at X - 0.01 it is (X its own price
// when a cent less already makes it enter); nothing when even at price 0
// it is not used, or when a trial answer fails its check.  Empty for a
// linear answer.
std::vector<LimitedEntryPrice> resolvedEntryPrices(const FormulationProblem& problem, const CandidatePositions& numbers,
                                                   const MixLimits& limits, const LimitedAnswer& answer);
