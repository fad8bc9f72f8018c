// Entry prices of a mixed-integer answer, whose duals mean nothing: the
// cent below which the answer the program gives, both passes and the same
// limits, uses an unused fertiliser.
//
// Re-pricing one fertiliser j changes neither the pass (whether a pass has
// an answer does not depend on prices) nor any mix without j, so the
// cheapest of those still costs the answer's total C, and the program uses
// j at a price p exactly when g(p), the cheapest mix with j at p, is below
// C.  g is the least of the lines a + x p of the mixes with j (x its dose
// there), so it is concave and rising: from a price where a mix undercuts
// C, that mix's own line gives the first cent where it no longer does, and
// a trial there either finds no mix that does (the cent sought) or a new
// mix, whose line reaches further.  Each trial asks only for mixes cheaper
// than C (cheaperMixModel), which the library proves to have none far
// sooner than it finds a cheapest mix.  Every price so found holds as the
// program answers: a cent less, a mix in hand undercuts C; at it, the
// library proves that none does.  A trial whose answer cannot be vouched
// for leaves the fertiliser's price unknown: the trial-by-trial search
// (trial_entry_price.h), which never found a price this search missed in
// tens of thousands of generated ones, asks the whole question again up to
// 26 times, and on data no field has (prices of millions, contents of -9)
// each of those answers can take the library a second.
#pragma once

#include <vector>

#include "formulation/limits/entry_prices.h"

// For a mixed-integer answer (`answer` Optimal): every candidate at dose 0
// that the limits allow a dose above 0, in candidate order, its price the
// cent X at which it is not used while at X - 0.01 it is (X its own price
// when a cent less already makes it enter); nothing when even at price 0
// it is not used; not known when a trial answer fails its check, and then
// neither are those of the candidates after it.  Empty for a linear answer.
std::vector<LimitedEntryPrice> resolvedEntryPrices(const FormulationProblem& problem, const CandidatePositions& numbers,
                                                   const MixLimits& limits, const LimitedAnswer& answer);
