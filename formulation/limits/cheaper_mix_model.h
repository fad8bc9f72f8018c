// The model of a quick entry-price trial: the answer's pass with one
// candidate re-priced and only the mixes that cost less than a ceiling
// (just under the answer's total).  Every mix without that candidate costs
// at least the answer's total whatever its price, so each mix left uses it:
// its switch can be on from the start, which leaves the search one
// fertiliser fewer to choose.  A model without an answer proves that at
// this price no cheapest mix needs the candidate.
#pragma once

#include "formulation/limits/bounded_model.h"

// `j` re-priced at `cents` (as the catalogue holds a price: a float of
// cents / 100), `ceiling` the most a mix may cost.
BoundedModel cheaperMixModel(const FormulationProblem& problem, const CandidatePositions& numbers,
                             const MixLimits& limits, int pass, int j, long cents, double ceiling);
