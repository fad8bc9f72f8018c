// The price below which an unused candidate enters every cheapest mix: the
// least worth of its contents over all optimal duals.  Above it the mix shown
// stays a cheapest one, whatever basis the method ended on.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "formulation/answer_explanation.h"
#include "formulation/dual_face.h"
#include "formulation/formulation_problem.h"

// The face of the least-cost problem itself at an optimal answer of
// `quantity` (positions 1..N): seven duals, free after the exact pass; after
// the minimums pass at least 0, and 0 for a form supplied beyond its target;
// one column per candidate, held at its cost when the answer uses it.  A
// quantity or an excess within 1e-9 of the largest is round-off, not use.
DualFaceProblem targetsDualFace(const FormulationProblem& problem, int pass,
                                const std::array<double, maxCandidateCount + 1>& quantity);

// The same face for an answer that may sit a hair off the optimum: the duals
// of greatest worth of the targets.
DualFaceProblem targetsWorthFace(const FormulationProblem& problem, int pass);

// A candidate's contents, one entry per dual of that face.
std::vector<double> contentsOf(const CandidateFertiliser& candidate);

// The least worth of candidate c's contents over the optimal duals.
using LeastWorth = std::function<FaceMinimum(int candidate)>;

// Each of `unused` (candidate positions) with its entry price, told in
// order: smallest share of the price to go first (shares within 1e-9 tie),
// then those with no price; ties by catalogue number.  A price of 0 or less,
// or none at all, is "at no price", except after the exact pass when the
// candidate brings a form asked at 0 that no candidate can offset (none has
// a content below 0 there).  A candidate whose least worth the library could
// not find is left out rather than told wrong.
std::vector<EntryPrice> entryPrices(const FormulationProblem& problem, int pass, const std::vector<int>& unused,
                                    const LeastWorth& leastWorth);

// The order of the entry lines, as entryPrices gives them.
void orderEntries(const FormulationProblem& problem, std::vector<EntryPrice>& entries);
