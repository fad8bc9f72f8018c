// The least-cost question as the targets screen hands it to the solver: the
// fertilisers that take part and the units per hectare each nutrient form is
// to receive.
//
// Every list of seven nutrient values here is indexed 1..7 in NutrientForm
// order (N quick, N medium, N slow, P medium, P slow, K chloride,
// K sulphate), the same numbers the solver gives its constraint rows; index 0
// is never used.  For a NutrientForm f the index is int(f) + 1.
#pragma once

#include <array>
#include <cstdint>
#include <string>

constexpr int nutrientRowCount = 7;
constexpr int maxCandidateCount = 100;

struct CandidateFertiliser {
  std::string name;                  // the record's 20-character name, trailing blanks kept
  std::array<int16_t, 8> content{};  // units per quintal, indexed 1..7
  float costPerQuintal = 0.0f;
};

struct FormulationProblem {
  int candidateCount = 0;  // N, 0..maxCandidateCount
  // Positions 1..N in record-number order; the position is the candidate's
  // number everywhere in the formulation (tableau column, results line order).
  std::array<CandidateFertiliser, maxCandidateCount + 1> candidates{};
  std::array<std::string, 8> targetText{};  // indexed 1..7; "0" for an empty answer
  std::array<int16_t, 8> target{};          // units per hectare, indexed 1..7
};
