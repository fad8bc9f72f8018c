// One pass of the least-cost question under limits, as a plain linear
// programme with bounds: a column per candidate, a row per nutrient form,
// and, when a least dose when used or a most number of fertilisers is
// present, a use switch per candidate.  Built from the original data only,
// so that the same record serves the solver and the checks of its answer.
#pragma once

#include <array>
#include <limits>

#include "formulation/formulation_problem.h"
#include "formulation/limits/mix_limits.h"

constexpr double unlimited = std::numeric_limits<double>::infinity();

// A candidate's dose can be no larger than this in a mixed-integer answer:
// the switch needs a finite dose to bind.  No hectare takes 10,000 Ql.
// (With contents and its cost at least 0 a much smaller bound holds, that
// of the dose that alone meets every target of the forms it brings.)
constexpr double largestSwitchedDose = 10000.0;

struct CandidateBounds {
  double lower = 0.0;        // Ql/ha
  double upper = unlimited;  // Ql/ha
  double whenUsed = 0.0;     // 0, or the least dose above 0
  bool switched = false;     // has a use switch (mixed-integer)
  bool forcedIn = false;     // switched and always on: its dose minimum is above 0
};

struct BoundedModel {
  int candidateCount = 0;
  std::array<double, maxCandidateCount + 1> cost{};  // positions 1..N
  std::array<PerNutrientForm<double>, maxCandidateCount + 1> content{};
  std::array<CandidateBounds, maxCandidateCount + 1> bounds{};
  PerNutrientForm<double> rowLower{};  // -unlimited for none
  PerNutrientForm<double> rowUpper{};  // unlimited for none
  int maxUsed = 0;                     // 0: no most number
  bool mixedInteger = false;
  // Mixed-integer only: a row keeping the cost at most this, so that a
  // question about mixes cheaper than one in hand is proved to have none
  // far sooner; unlimited for none.  No limit of the user's: an answer's
  // checks leave it to whoever set it, as the library keeps it only to its
  // tolerance.
  double costCeiling = unlimited;
  bool empty = false;  // some bound or row has lower above upper: no answer at all
};

// The catalogue number of each candidate position, 1..N.
using CandidatePositions = std::array<int, maxCandidateCount + 1>;

// The catalogue numbers the candidates of `problem` carry.
CandidatePositions positionsOf(const FormulationProblem& problem);

// The model of `pass` (1 exact targets, 2 minimums) with `limits` applied;
// a limit on a fertiliser that is not a candidate binds nothing.
BoundedModel boundedModel(const FormulationProblem& problem, const CandidatePositions& numbers, const MixLimits& limits,
                          int pass);
