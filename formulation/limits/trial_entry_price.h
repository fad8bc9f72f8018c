// The entry price of one unused fertiliser of a mixed-integer answer found
// trial by trial: its price set to whole cents and the question answered
// again each time as the program answers it (both passes, the same limits),
// tried at 0 first, then a search to the cent that jumps to where the last
// trial's mix would cost the answer's total.  Every step is a whole answer,
// so it needs nothing but the program itself: the quicker search in
// resolved_entry_prices.h is proven against it.
#pragma once

#include <optional>

#include "formulation/limits/limited_solver.h"

// The most answers asked for one fertiliser: a price of up to 99,999.99
// takes 24 halvings of its cents, one more tries it at 0.
constexpr int mostEntryPriceSolves = 26;

// A mix is cheaper than the answer's `total` when it costs less than this:
// one within a tie's share of it is one of the cheapest alike, and a
// cheapest mix may leave the fertiliser out.
double cheaperThan(double total);

// Whether a trial answer counts `j` as used: with a dose above 0 and
// cheaper than every mix without it (the answer's `total`, unchanged by
// j's price).
bool usedAndCheaper(double dose, double trialTotal, double total);

// For candidate `j` at dose 0 in `answer` (Optimal): the cent X at which
// the program's answer does not use it while at X - 0.01 it does (X its own
// price when a cent less already makes it enter); nothing when even at
// price 0 it is not used, when its price is 0, or when a trial answer fails
// its check.
std::optional<double> trialEntryPrice(const FormulationProblem& problem, const CandidatePositions& numbers,
                                      const MixLimits& limits, const LimitedAnswer& answer, int j);
