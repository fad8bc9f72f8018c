// When no mix keeps the limits, which of them cannot hold together with the
// targets: a minimal set found by a deletion filter (the set alone has no
// answer, dropping any one of its members gives one).
#pragma once

#include <string>
#include <vector>

#include "formulation/limits/limited_solver.h"

// Indexes into the limits' items, in the order given.  Each limit is tried
// once, in order: it is dropped for good when the rest still has no
// answer.  A rest that cannot be decided (Unreliable) keeps the limit.
// Meant for limits under which solveWithLimits is Infeasible while the
// targets alone have an answer; otherwise the set is all the limits.
std::vector<size_t> conflictSet(const FormulationProblem& problem, const CandidatePositions& numbers,
                                const MixLimits& limits);

// "Vincoli incompatibili: N Pronto max 55, Dose max Urea 46 1.00 Ql", code page 437.
std::string conflictLine(const std::vector<size_t>& conflict, const MixLimits& limits,
                         const FormulationProblem& problem, const CandidatePositions& numbers);
