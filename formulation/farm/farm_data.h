// A farm's question: its fields, each with an area and the units per
// hectare of each nutrient form, the fertilisers of the catalogue, and how
// each is sold (whole bags of a size, or loose) and what of it is already in
// the store.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "formulation/formulation_problem.h"
#include "formulation/limits/mix_limits.h"

// The catalogue number of each candidate position, 1..N.
using FarmCandidateNumbers = std::array<int, maxCandidateCount + 1>;

struct FarmField {
  int line = 0;                       // of the fields file, from 1
  std::string name;                   // UTF-8, at most kLongestFieldName characters
  double hectares = 0.0;              // above 0, two decimals at most
  PerNutrientForm<int16_t> target{};  // units per hectare, 0..999
  std::vector<std::string> kept;      // the user's own columns, as written
  MixLimits limits;                   // on this field's doses, from its own cells and its limits file
  std::string limitsFile;             // the limits file its line names, as written; "" for none
};

constexpr int kLongestFieldName = 40;

// How one catalogue fertiliser is bought.
struct FertiliserPack {
  double bagKg = 0.0;    // 0: sold loose, any quantity at the price per quintal
  double stockKg = 0.0;  // already in the store, costs nothing more
};

// By catalogue number, 1..100; a number without a line is loose with no stock.
using FertiliserPacks = std::array<FertiliserPack, maxCandidateCount + 1>;

struct FarmQuestion {
  FormulationProblem candidates;       // the catalogue's candidates; its targets are not read
  FarmCandidateNumbers numbers{};      // numbers[c]: catalogue number of candidate c
  std::vector<FarmField> fields;       // at least one
  std::vector<std::string> keptNames;  // the names of the user's own columns, in their order
  FertiliserPacks packs{};
};
