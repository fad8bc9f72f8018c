// The least-cost question as the targets screen hands it to the solver: the
// fertilisers that take part and the units per hectare each nutrient form is
// to receive.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "catalogue/per_nutrient_form.h"

constexpr int maxCandidateCount = 100;

// Each target is asked in a Number field of 3 characters, no decimals.
constexpr int targetFieldWidth = 3;

struct CandidateFertiliser {
  std::string name;                    // the record's 20-character name, trailing blanks kept
  PerNutrientForm<int16_t> content{};  // units per quintal
  float costPerQuintal = 0.0f;
  int catalogueNumber = 0;  // the record it was read from, 1..100
};

struct FormulationProblem {
  int candidateCount = 0;  // N, 0..maxCandidateCount
  // Positions 1..N in record-number order; the position is the candidate's
  // number everywhere in the formulation (tableau column, results line order).
  // Position 0 is never used.
  std::array<CandidateFertiliser, maxCandidateCount + 1> candidates{};
  PerNutrientForm<std::string> targetText{};  // "0" for an empty answer
  PerNutrientForm<int16_t> target{};          // units per hectare
};
