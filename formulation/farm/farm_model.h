// The farm's purchase as one mixed-integer programme: for each field of a
// set its doses (Ql/ha of each candidate), for each bagged fertiliser the
// whole bags bought, for each loose one the kg bought, such that every field
// meets its targets (exactly in pass 1, as minimums in pass 2) and what is
// bought plus the stock covers what all the fields spread, at the least cost
// of what is bought.
#pragma once

#include <array>
#include <vector>

#include "formulation/farm/farm_data.h"

struct FarmModelSettings {
  std::vector<int> fields;  // indexes into the question's fields
  std::vector<int> passes;  // the pass of each, 1 or 2
  bool wholeBags = true;    // false: bags may be bought in fractions
  bool useStock = true;     // false: the store is left aside
};

using CandidateValues = std::array<double, maxCandidateCount + 1>;  // positions 1..N

// Failed: unbounded, or the library gave up or failed inside.
enum class FarmModelStatus { Optimal, Infeasible, Failed };

struct FarmModelAnswer {
  FarmModelStatus status = FarmModelStatus::Failed;
  std::vector<CandidateValues> dose;  // per field of the set: Ql/ha
  CandidateValues bags{};             // bagged candidates: bags bought (whole with wholeBags)
  CandidateValues looseKg{};          // loose candidates: kg bought
  double cost = 0.0;                  // the library's optimum
  double librarySeconds = 0.0;        // time spent inside the library
};

// Solved by GLPK: glp_intopt at a gap of 0 with whole bags, glp_simplex
// otherwise.  Among the cheapest purchases the doses spread the fewest kg,
// so that what the bags hold beyond the need stays in the store.
FarmModelAnswer solveFarmModel(const FarmQuestion& question, const FarmModelSettings& settings);

// What `kg` of candidate c cost at its price per quintal (kg x price / 100:
// whole kg of whole prices give the cents exactly).
double costOfKg(const FormulationProblem& candidates, int c, double kg);
